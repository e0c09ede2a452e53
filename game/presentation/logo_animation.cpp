#include "game/presentation/logo_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void LogoAnimation::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, duration);
  RB_FIELD(v, growTime);
  RB_FIELD(v, startScale);
}

void LogoAnimation::Start() {
  authoredScale_ = transform().localScale;
  transform().localScale = authoredScale_ * startScale;
}

void LogoAnimation::Update() {
  if (completed_) return;
  // Real time: the logo is not part of the game, and must leave even if something paused it.
  elapsed_ += engine::Time::unscaledDeltaTime;
  const float t = growTime > 0 ? std::min(elapsed_ / growTime, 1.f) : 1.f;
  // Ease out with a gentle overshoot ("back" easing), settling on the authored scale.
  constexpr float kOvershoot = 1.7f;
  const float u = t - 1;
  const float eased = 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
  transform().localScale = authoredScale_ * (startScale + (1 - startScale) * eased);
  if (elapsed_ < duration) return;
  completed_ = true;
  // A listener may load a scene; copy first so that nothing it does can disturb the loop.
  const auto listeners = completeListeners_;
  for (const auto& listener : listeners) listener();
}

}  // namespace game
