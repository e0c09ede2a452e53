#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace engine {

// The global listener: master volume and pause for every source. One sits on the camera in a
// scene, but the settings are global so that services can drive them without finding it.
class AudioListener : public Component {
  RB_COMPONENT(AudioListener)

 public:
  static inline float volume = 1;
  static inline bool pause = false;
  // The player's own sound switch. Kept apart from `volume`, which services set while they play
  // their own sound (an ad silences the game and gives it back), so that neither undoes the other.
  static inline bool muted = false;
};

// The audio clock. It runs in real time, so sounds play on while the game's time scale is 0
// (a paused game keeps its music), and stands still while AudioListener::pause is set. It also
// hands listener changes to the backend.
class AudioSystem final : public RuntimeSystem {
 public:
  double Now() const { return now_; }
  void BeginFrame() override;

 private:
  double now_ = 0;
  std::optional<float> sentVolume_;
  std::optional<bool> sentPause_;
};

// Plays clips of the clip table by name: one main clip (clip, Play, Stop, isPlaying) and any
// number of one-shots that overlap it and each other. A clip counts as playing for exactly its
// table length, on the audio clock; a looped main clip plays until stopped.
class AudioSource : public Component {
  RB_COMPONENT(AudioSource)

 public:
  std::string clip;  // the main clip's name
  float volume = 1;
  bool loop = false;
  bool mute = false;  // plays on, silently
  bool playOnAwake = false;

  void Fields(FieldVisitor& v) override;

  // Plays `clip` from its start, replacing the main clip. An unknown clip is logged and leaves
  // the source idle.
  void Play();
  // Ends the main clip; one-shots play out.
  void Stop();
  void PlayOneShot(std::string_view clipName, float volumeScale = 1);

  bool isPlaying() const;
  // The main clip now playing; empty when idle.
  std::string playingClip() const;
  // Seconds into the main clip (within the current loop); 0 when idle.
  double time() const;
  std::size_t oneShotsPlaying() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Voice {
    std::string clip;
    double start = 0;
    double length = 0;
    bool loop = false;
    float scale = 1;
    AudioBackend::Voice handle = 0;
  };

  static double Now();
  static bool Playing(const Voice& voice);
  float Level(const Voice& voice) const;
  std::optional<Voice> StartVoice(std::string_view clipName, float scale, bool looped);
  void StopVoice(Voice& voice);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  std::optional<float> sentVolume_;
};

void RegisterAudioComponents();

}  // namespace engine
