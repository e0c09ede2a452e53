#pragma once

#include <cstdint>
#include <optional>

namespace game {

// The star balance of the level map; star gates pay with it.
class StarBalance {
 public:
  std::int32_t starPoints = 0;

  // Negative amounts subtract.
  void Change(std::int32_t amount) { starPoints += amount; }
  // Pays only when the balance covers the whole amount; a refusal changes nothing.
  bool TryPay(std::int32_t starsToPay);
};

// The shown number of a star payment counting down from the old balance to the new one over
// about one second of game time. Every frame's time counts once; the shown number changes every
// second frame and never passes the new balance, so the last number shown is the balance itself.
class StarCountDown {
 public:
  StarCountDown(std::int32_t startingValue, std::int32_t finishValue);

  // One frame of `frameTime` seconds; the number to show when this frame changes it.
  std::optional<std::int32_t> Advance(double frameTime);
  bool Finished() const { return shown_ <= finishValue_; }
  std::int32_t shown() const { return shown_; }

 private:
  std::int32_t startingValue_;
  std::int32_t finishValue_;
  std::int32_t shown_;
  double elapsed_ = 0;
  bool secondFrame_ = false;
};

}  // namespace game
