#pragma once

#include <string>

#include "engine/audio/audio_backend.h"

namespace app {

// Sound through the page's Web Audio graph (RB.audio in page.js). The browser lets a page make
// sound only after the first tap; voices started before it are kept, and loops start then.
class WebAudioBackend final : public engine::AudioBackend {
 public:
  Voice Play(const std::string& file, float volume, bool loop) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;

 private:
  Voice next_ = 1;
};

}  // namespace app
