#pragma once

#include "engine/core/component.h"
#include "game/core/mono_singleton.h"

namespace game {

// Placed in the start-up scenes and kept across scene loads: the level map finds it on its first
// visit after the app started, and only then.
class StartedGameCheck : public MonoSingleton<StartedGameCheck> {
  RB_COMPONENT(StartedGameCheck)

 protected:
  void SingletonAwake() override;
};

// The map's welcome: shown on the first visit after start; on a return from a level it stays
// hidden and the camera glides to the last open level.
class IntroCanvas : public engine::Component {
  RB_COMPONENT(IntroCanvas)

 public:
  bool cameFromIntro = false;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
