#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class LogoAnimation;

// The studio-logo splash: plays its jingle and animation, then opens the level map.
class ZenfigLogo : public engine::Component {
  RB_COMPONENT(ZenfigLogo)

 public:
  // run-time:
  engine::Ref<LogoAnimation> logoAnimation;  // on the same object
  engine::Ref<engine::AudioSource> audioSource;  // on the same object

  static constexpr const char* kNextScene = "LevelSelection";
  // Opened instead when the level map has not shipped; empty: always the level map.
  std::string fallbackScene;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  void AnimationComplete();
};

}  // namespace game
