#pragma once

namespace game {

// A level ends once: the first win or loss settles it and every later end is ignored (two route
// checks in one frame, a money objective passing its target twice, a clock running out during
// the won display).
class FinishLatch {
 public:
  enum class Outcome { Running, Won, Lost };

  // True only for the call that ends the level.
  bool Finish(Outcome outcome) {
    if (outcome_ != Outcome::Running || outcome == Outcome::Running) return false;
    outcome_ = outcome;
    return true;
  }
  Outcome outcome() const { return outcome_; }
  bool finished() const { return outcome_ != Outcome::Running; }

 private:
  Outcome outcome_ = Outcome::Running;
};

}  // namespace game
