#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arithmetic of the first levels' scripted lessons, kept apart from the scene so that each
// rule can be checked with a table.
namespace game {

// "3 / 5", and "Worker needed 3 / 5": one line of a lesson's objective panel.
std::string Fraction(std::int32_t count, std::int32_t goal);
std::string CounterLine(std::string_view label, std::int32_t count, std::int32_t goal);

// Where a count stands against its goal: Reached only for the unit that makes the goal.
enum class GoalStage { Counting, Reached, Beyond };
inline GoalStage StageOf(std::int32_t count, std::int32_t goal) {
  if (count < goal) return GoalStage::Counting;
  return count == goal ? GoalStage::Reached : GoalStage::Beyond;
}

// Rails that arrive at the delivery station are counted at most one a frame, so that every
// arrival gets its own line and the goal is met exactly once even when several arrive together.
struct DeliveredCounter {
  struct Frame {
    bool rose = false;
    bool reachedGoal = false;
  };

  std::int32_t goal = 0;
  std::int32_t recorded = 0;

  Frame Step(std::int32_t inSite) {
    if (inSite <= recorded) return {};
    ++recorded;
    return {true, recorded == goal};
  }
};

// The money lesson's goal: coins count from the start, but the goal holds only once the station
// the lesson builds is finished as well.
inline bool MoneyGoalMet(std::int32_t gathered, std::int32_t goal, bool projectCompleted) {
  return gathered >= goal && projectCompleted;
}

// The railroad lesson marks the third and fourth railroad starts with steps of their own.
// previousStarts: railroad projects started before this one.
std::optional<int> RailroadStartStep(std::int32_t previousStarts);

// Where a lesson wants workers: each post should keep `wanted` of them (0 for a post that only
// gives workers away).
struct StaffingPost {
  std::int32_t workers = 0;
  std::int32_t wanted = 0;
};
struct StaffingDrag {
  std::size_t from = 0;
  std::size_t to = 0;
  bool operator==(const StaffingDrag&) const = default;
};
// The drag that helps most: to the first post short of workers, from the post with the most to
// spare (the first of equals). None when no post is short or nobody can be spared, so a worker
// left at a wrong station is fetched back instead of leaving the lesson stuck.
std::optional<StaffingDrag> StaffingHint(const std::vector<StaffingPost>& posts);

// Leads a player through a station's menu: tap the station, tap a project button, and for a
// railroad tap the far station. `Check` is asked every little while with what is on screen and
// answers with the next gesture to show; it keeps its place in three flags.
struct MenuWalkthrough {
  enum class Gesture { None, TapStation, TapButton, TapFar, StartAgain };

  bool menuOpened = false;
  bool buttonPressed = false;
  bool railroadStarted = false;
  bool watchCover = true;  // false: the cover does not matter (a project without a far end)

  // menuOpen: the station's menu is open, or its railroad is being planned.
  Gesture Check(bool menuOpen, bool coverOn);
};

}  // namespace game
