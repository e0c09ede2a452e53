#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

// Background music that outlives scene loads. The level map picks the forest or the desert tune;
// when a scene brings a Soundtrack of its own, a different tune takes over and the same tune
// keeps playing without a restart.
class Soundtrack : public engine::Component {
  RB_COMPONENT(Soundtrack)

 public:
  std::string forestSoundtrack;
  std::string desertSoundtrack;
  engine::Ref<engine::AudioSource> mySource;

  static constexpr const char* kLevelMapScene = "LevelSelection";
  static constexpr const char* kDesertUnlockedKey = "DesertLevelsUnlocked";

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

 private:
  std::string CurrentClip() const;
};

}  // namespace game
