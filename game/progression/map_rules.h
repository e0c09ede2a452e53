#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Saved-data keys of the level map: a level's or a gate's stem followed by what it records.
struct MapKeys {
  static constexpr std::int32_t kNeverWon = -1;
  static constexpr const char* kDesertUnlocked = "DesertUnlocked";
  static constexpr const char* kSpecialBought = "Special1Unlocked";
  static constexpr const char* kSpecialLevelUnlocked = "LevelS-1Unlocked";

  static std::string Unlocked(std::string_view stem) { return std::string(stem) + "Unlocked"; }
  static std::string Stars(std::string_view stem) { return std::string(stem) + "Stars"; }
};

// How a level button looks, from its saved keys.
struct LevelLook {
  bool unlocked = false;
  std::int32_t stars = MapKeys::kNeverWon;

  // A level with a best result was reached, so it stays open even when its open flag was lost
  // (progress moved to new level names carries stars without it).
  static LevelLook From(bool alwaysUnlocked, std::int32_t savedUnlocked, std::int32_t savedStars) {
    return {alwaysUnlocked || savedUnlocked == 1 || savedStars >= 0, savedStars};
  }
  bool won() const { return stars >= 0; }
  // Mark 0 stands for a won level, marks 1..stars for the stars; never more than there are marks.
  std::size_t MarksShown(std::size_t marks) const {
    if (!won()) return 0;
    return std::min(marks, static_cast<std::size_t>(stars) + 1);
  }
  // What the level adds to the map's star total.
  std::int32_t StarsToTotal() const { return won() ? stars : 0; }
};

// How many more stars or gems a cost needs; 0 when the balance covers it.
inline std::int32_t Shortfall(std::int32_t cost, std::int32_t balance) {
  return cost > balance ? cost - balance : 0;
}

// The copies that move progress one place down a list of level names after a level was inserted
// before them, in the order they must run: the last entry takes its predecessor's values first,
// down to entry 2 taking entry 1's. Entries 0 and 1 keep theirs.
std::vector<std::pair<std::string, std::string>> ProgressMoves(const std::vector<std::string>& pushTo);

// A refused tap: the object shakes sideways, quickly and less and less, then rests where it was.
struct Shake {
  float seconds = 0.45f;
  float amplitude = 0.15f;  // in the object's local units
  float shakesPerSecond = 9;

  float Offset(float elapsed) const;
  bool Done(float elapsed) const { return elapsed >= seconds; }
};

// The number a level button shows when the map does not write one: the name after "Level"
// ("Level3" shows 3), or the whole name when it does not start so.
std::string LevelNumberText(std::string_view levelName);

// The line a refused tap shows: what is still missing.
std::string MissingText(std::int32_t missing);

}  // namespace game
