#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace app {

// Plays sound files through an SDL audio device. Every file is converted once, on first use, to
// the device's 16-bit mono format and kept; the device's thread mixes the playing voices. The
// game's side only starts, stops and changes voices, under the device lock.
class SdlAudioBackend final : public engine::AudioBackend {
 public:
  // Null, with *error set, when no device can be opened (no sound card, no audio server).
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  Voice Play(const std::string& file, float volume, bool loop) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;

  std::size_t voicesPlaying() const;

 private:
  using Samples = std::vector<std::int16_t>;
  struct PlayingVoice {
    Voice id = 0;
    std::shared_ptr<const Samples> samples;
    std::size_t position = 0;
    float volume = 1;
    bool loop = false;
  };

  SdlAudioBackend() = default;
  static void Callback(void* self, Uint8* stream, int length);
  void Mix(std::int16_t* out, std::size_t count);
  // Null (logged once per file) when the file cannot be read.
  std::shared_ptr<const Samples> Load(const std::string& file);

  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 22050;
  std::map<std::string, std::shared_ptr<const Samples>> loaded_;  // main thread only
  // Shared with the device's thread; touched only under its lock.
  std::vector<PlayingVoice> voices_;
  std::vector<std::int32_t> mixBuffer_;
  float master_ = 1;
  bool paused_ = false;
  Voice nextVoice_ = 1;
};

}  // namespace app
