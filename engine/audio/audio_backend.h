#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Where sound actually comes out. Sources keep their own clock from the clip table, so a
// backend only follows their orders; the default one is silent (headless runs and tests), and
// the desktop front end installs a device backend.
class AudioBackend {
 public:
  using Voice = std::int64_t;  // 0: nothing is playing

  virtual ~AudioBackend() = default;
  // Starts a sound file at a volume in [0, 1] (before the master volume).
  virtual Voice Play(const std::string& file, float volume, bool loop) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual void SetPaused(bool paused) = 0;

  static AudioBackend& Current();
  // Null puts the silent backend back.
  static void Install(std::unique_ptr<AudioBackend> backend);
};

class SilentAudioBackend final : public AudioBackend {
 public:
  Voice Play(const std::string&, float, bool) override { return 0; }
  void Stop(Voice) override {}
  void SetVolume(Voice, float) override {}
  void SetMasterVolume(float) override {}
  void SetPaused(bool) override {}
};

}  // namespace engine
