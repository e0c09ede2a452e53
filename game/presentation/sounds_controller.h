#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays the game's sound cues by name on one main source. Clips are names of the clip table; a
// cue that is not in `allSounds` plays nothing. Reach it through SoundsController::instance(),
// which is none in a scene without one.
class SoundsController : public MonoSingleton<SoundsController> {
  RB_COMPONENT(SoundsController)

 public:
  std::vector<std::string> allSounds;
  engine::Ref<engine::AudioSource> mainSource;
  std::vector<std::string> workerSelectedSounds;

  void Fields(engine::FieldVisitor& v) override;

  // Overlaps whatever the main source plays.
  void PlayOneShot(std::string_view audioSourceName);
  // Plays the clip on the main source unless it is already busy; repeated calls do not restart it.
  void PlayOnce(std::string_view audioSourceName);
  // Stops the main source only while it plays this very clip.
  void StopPlayOnce(std::string_view audioSourceName);
  // One of workerSelectedSounds at random, as a one-shot.
  void PlayWorkerSelected();
  // The first clip of allSounds with exactly this name; null when there is none.
  const std::string* GetAudioClip(std::string_view audioName) const;
};

}  // namespace game
