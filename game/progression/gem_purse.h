#pragma once

#include <cstdint>

namespace game {

// The level map's way to the player's gems. Until the gem counter is on the map this reads and
// writes the saved balance itself; once it is, both calls go through the counter, so its label
// and its own "not enough" feedback follow.
class GemPurse {
 public:
  static constexpr const char* kBalanceKey = "PCAmount";

  static std::int32_t Balance();
  // Pays only when the balance covers the whole price; a refusal changes nothing.
  static bool TryPaying(std::int32_t price);
};

}  // namespace game
