#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorials/tutorial_rules.h"

namespace game {

class Project;

// The common ground of the first levels' lessons: a script started at first-frame set-up, and
// the small moves every script makes on the controller's lists (show a line, point a finger,
// pulse a station's base, report a step). Indices that the level does not provide do nothing, so
// a lesson never stops on a missing picture.
class ScriptedTutorial : public TutorialController {
 public:
  // A help finger's rhythm: the first gesture after `start` seconds, then every start + wait.
  struct Cycle {
    float wait = 0;
    float start = 0;
  };

  static constexpr const char* kPopCue = "GT-ui-pop-01";

  void Start() override;

 protected:
  virtual engine::Routine Script() = 0;
  // The analytics action of this lesson's steps ("Tutorial1").
  virtual std::string_view StepAction() const = 0;

  void ShowLine(std::size_t i) const;
  void HideLine(std::size_t i) const;
  void SetLine(std::size_t i, const std::string& text) const;
  void HideLineObject(std::size_t i) const;
  void ShowWorkerText(std::size_t i) const;
  void ShowCheckMark(std::size_t i) const;

  Station* StationAt(std::size_t i) const;
  engine::Vec2 PositionOf(std::size_t i) const;
  std::int32_t WorkersAt(std::size_t i) const;
  bool StationProjectCompleted(std::size_t i) const;
  bool StationProjectPaid(std::size_t i) const;
  std::int32_t InSite(std::size_t i, ResourceTypes kind) const;
  void Pulse(std::size_t i, bool on) const;
  void SetMenuEnabled(std::size_t i, bool enabled) const;
  // Where a project's button stands (its menu open), or `fallback` without one.
  static engine::Vec2 ButtonAt(const Project* project, engine::Vec2 fallback);
  // Where station i's railroad button stands (its menu open), or `fallback` without one.
  engine::Vec2 RailButtonAt(std::size_t i, engine::Vec2 fallback) const;
  void PulseRailButton(std::size_t i, bool on) const;
  // Gives station i `count` units of `kind` in site, one at a time.
  void AddResources(std::size_t i, ResourceTypes kind, int count) const;
  bool Joined(std::size_t a, std::size_t b) const;
  // The lesson's goal holds: the day clock stops so the closing pause cannot lose the level.
  static void GoalMet();
  // Zooms the level camera out to `width` units and plays its framing tween.
  void ZoomOutTo(float width);

  // Finger 0 drags from one station to another; finger 1 taps a point.
  void DragHint(std::size_t from, std::size_t to, Cycle cycle);
  void TapHint(engine::Vec2 at, Cycle cycle);
  void StopHint(int finger) {
    StopCurrentCheckForHelp(finger);
    shownDrag_.reset();
  }
  // The drag finger 0 is showing, if it is the running help.
  std::optional<StaffingDrag> ShownDrag() const { return helperTask.IsRunning() ? shownDrag_ : std::nullopt; }
  // The staffing hint over every station: `wanted` lists (station, workers it should keep) in the
  // order of need; the other stations keep none.
  std::optional<StaffingDrag> HintFor(const std::vector<std::pair<std::size_t, std::int32_t>>& wanted) const;
  // A worker drag is under way.
  static bool Dragging();

  // Sends "Behaviour", StepAction(), "Step<n>" and plays the step's cheer (none for the opening).
  void SendStep(int step) const;
  static void PlayCue(std::string_view cue);
  static void ZoomingAllowed(bool allowed);
  // Sets the level camera's framing width and applies it at once.
  static void FrameWidth(float unitsSize);
  static void DisplayWon();

  // While a drag step waits: pulse the station to pick workers up at, and while a drag is going
  // on pulse the station to bring them to instead.
  void PickUpHint(std::size_t pickFrom, std::size_t bringTo) const;

  // Keeps the drag finger on the staffing hint: station i should keep wanted[i] workers. A new
  // hint restarts the finger (and, with `allowPickUp`, opens its source for pick-up); none stops
  // it. The hint holds still while a drag is under way, so the bringing-to pulse shows.
  struct StaffingGuide {
    std::optional<StaffingDrag> shown;
  };
  void GuideStaffing(StaffingGuide& guide, const std::vector<std::int32_t>& wanted, Cycle cycle, bool allowPickUp);
  void StopGuide(StaffingGuide& guide);

  // One check of a menu walk-through on station `s`: shows the gesture the walk-through asks for
  // and returns it. `farAt` is none for a project without a far end.
  MenuWalkthrough::Gesture Walkthrough(MenuWalkthrough& walk, std::size_t s, Cycle stationCycle, engine::Vec2 buttonAt,
                                       std::optional<engine::Vec2> farAt, Cycle farCycle);

  // true once, the first time `condition` holds.
  static bool FirstTime(bool& done, bool condition) {
    if (done || !condition) return false;
    done = true;
    return true;
  }

  // Voice-like cues: "look here" with every new gesture, "yay" for every step done.
  static constexpr const char* kLookCue = "GT-tutorial-look";
  static constexpr const char* kStepCue = "GT-tutorial-yay";
  static constexpr Cycle kButtonCycle{2.5f, 1};

 private:
  std::optional<StaffingDrag> shownDrag_;
};

}  // namespace game
