#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// A timed stand-in for an authored character animation: from first-frame set-up it grows the
// object from startScale to its authored scale with a small overshoot, holds, and tells its
// listeners once when `duration` seconds of real time have passed.
class LogoAnimation : public engine::Component {
  RB_COMPONENT(LogoAnimation)

 public:
  using Listener = std::function<void()>;

  float duration = 2.5f;
  float growTime = 0.6f;
  float startScale = 0.6f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void AddCompleteListener(Listener listener) { completeListeners_.push_back(std::move(listener)); }
  bool completed() const { return completed_; }

 private:
  std::vector<Listener> completeListeners_;
  engine::Vec3 authoredScale_{1, 1, 1};
  float elapsed_ = 0;
  bool completed_ = false;
};

}  // namespace game
