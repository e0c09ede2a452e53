#pragma once

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

// Which tune the level map plays. Nothing in the game writes "DesertLevelsUnlocked", so the
// desert gate's own key turns the map to the desert tune as well.
struct MapTune {
  static bool Desert(int desertLevelsUnlocked, int desertGateOpened) {
    return desertLevelsUnlocked == 1 || desertGateOpened != 0;
  }
};

// A tune that starts softly instead of at full volume the moment a scene appears.
struct MusicFadeIn {
  float seconds = 1;
  // The share of the source's volume after `elapsed` seconds.
  float Level(float elapsed) const { return seconds > 0 ? std::clamp(elapsed / seconds, 0.f, 1.f) : 1.f; }
};

// Background music that outlives scene loads. The level map picks the forest or the desert tune;
// a level brings its own. One tune sounds at a time: a different tune cuts the old one off and
// fades in; the same tune keeps playing without a restart.
class Soundtrack : public engine::Component {
  RB_COMPONENT(Soundtrack)

 public:
  std::string forestSoundtrack;
  std::string desertSoundtrack;
  engine::Ref<engine::AudioSource> mySource;
  float fadeInSeconds = 1;

  static constexpr const char* kLevelMapScene = "LevelSelection";
  static constexpr const char* kDesertUnlockedKey = "DesertLevelsUnlocked";
  static constexpr const char* kDesertGateKey = "DesertUnlocked";

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  std::string CurrentClip() const;
  void StartFadeIn();
  void Silence();

  float fullVolume_ = 1;
  float fadeElapsed_ = 0;
  bool fading_ = false;
};

}  // namespace game
