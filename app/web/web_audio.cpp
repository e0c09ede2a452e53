/*
 * Passes each call on to the page's RB.audio object, which knows a voice only by the number handed
 * out here.
 */
#include "app/web/web_audio.h"

#include <emscripten.h>

namespace app {

engine::AudioBackend::Voice WebAudioBackend::Play(const std::string& file, float volume, bool loop) {
  const Voice voice = next_++;
  // The number crosses as a double, JavaScript's number type; UTF8ToString copies the name, so
  // `file` need not outlive the call.
  EM_ASM({ RB.audio.play($0, UTF8ToString($1), $2, $3); }, static_cast<double>(voice), file.c_str(), volume,
         loop ? 1 : 0);
  return voice;
}

void WebAudioBackend::Stop(Voice voice) { EM_ASM({ RB.audio.stop($0); }, static_cast<double>(voice)); }

void WebAudioBackend::SetVolume(Voice voice, float volume) {
  EM_ASM({ RB.audio.volume($0, $1); }, static_cast<double>(voice), volume);
}

void WebAudioBackend::SetMasterVolume(float volume) { EM_ASM({ RB.audio.master($0); }, volume); }

void WebAudioBackend::SetPaused(bool paused) { EM_ASM({ RB.audio.pause($0); }, paused ? 1 : 0); }

}  // namespace app
