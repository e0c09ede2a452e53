/*
 * Counts wood, metal and rails as they are made, and watches the delivery from a routine that
 * checks once a frame and has no end of its own. The counts decide which stations want a worker,
 * so the finger follows the player's progress instead of a fixed order of steps. The routine's own
 * count and the Completed hook both lead to RailsDelivered, whose flag also ends the staffing
 * guide.
 */
#include "engine/ui/text.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/presentation/tween_animator.h"

namespace game {

void Tutorial25Controller::Fields(engine::FieldVisitor& v) {
  TutorialController::Fields(v);
  RB_FIELD(v, objectiveText);
  RB_FIELD(v, objectiveTween);
  RB_FIELD(v, railBuilt);
  RB_FIELD(v, metalGathered);
  RB_FIELD(v, woodGathered);
}

void Tutorial25Controller::CountGathered(std::int32_t& count, std::int32_t goal, std::size_t line,
                                         std::string_view label) const {
  // The count goes up before it is judged. With a goal of 3, the third unit shows the goal and
  // hides the line, while a fourth rewrites the goal and does not hide it again.
  const bool done = StageOf(++count, goal) != GoalStage::Counting;
  SetLine(line, CounterLine(label, done ? goal : count, goal));
  if (count == goal) HideLine(line);
}

void Tutorial25Controller::ResourceGathered(ResourceTypes type) {
  switch (type) {
    case ResourceTypes::wood: CountGathered(woodGathered, kWoodGoal, 1, "Wood gathered"); break;
    case ResourceTypes::metal: CountGathered(metalGathered, kMetalGoal, 0, "Metal gathered"); break;
    case ResourceTypes::rail: {
      ++railBuilt;
      // The first rail opens the delivery line and then still goes through the stage check below,
      // so it is also counted as 1 of 3.
      if (railBuilt == 1) {
        ShowWorkerText(1);
        PlayCue(kPopCue);
        ShowLine(3);
        SendStep(1);
      }
      const auto stage = StageOf(railBuilt, kRailGoal);
      if (stage == GoalStage::Reached) {
        ShowWorkerText(1);
        if (objectiveText) objectiveText->text = Fraction(kRailGoal, kRailGoal);
        if (objectiveTween) objectiveTween->PerformTween(0);
        SetLine(2, CounterLine("Rails made", kRailGoal, kRailGoal));
        HideLine(2);
        SendStep(2);
      } else if (stage == GoalStage::Counting) {
        if (objectiveText) objectiveText->text = Fraction(railBuilt, kRailGoal);
        SetLine(2, CounterLine("Rails made", railBuilt, kRailGoal));
      }
      break;
    }
    default: break;
  }
}

void Tutorial25Controller::RailsDelivered() {
  SetLine(3, CounterLine("Rails delivered", kRailGoal, kRailGoal));
  if (!FirstTime(deliveredSent_, true)) return;
  SendStep(3);
  HideLine(3);
}

void Tutorial25Controller::Completed() { RailsDelivered(); }

std::vector<std::int32_t> Tutorial25Controller::WantedWorkers() const {
  // The sites and the workshop want a worker until the rails are made; the flag wants one to
  // fetch them from the first rail until they are in.
  const std::int32_t making = railBuilt < kRailGoal ? 1 : 0;
  // With five stations, no rails give {1, 1, 1, 0, 0}, one or two give {1, 1, 1, 0, 1}, and three
  // not yet delivered give {0, 0, 0, 0, 1}.
  const std::int32_t fetching = railBuilt > 0 && !deliveredSent_ ? 1 : 0;
  std::vector<std::int32_t> wanted(stations.size(), 0);
  for (std::size_t i : {kSawmill, kMine, kWorkshop})
    if (i < wanted.size()) wanted[i] = making;
  if (kDeliveryStation < wanted.size()) wanted[kDeliveryStation] = fetching;
  return wanted;
}

engine::Routine Tutorial25Controller::Script() {
  co_await engine::WaitSeconds(1);
  PlayCue(kPopCue);
  SendStep(0);
  ShowWorkerText(0);
  StaffingGuide guide;
  for (;;) {
    const auto frame = delivered_.Step(InSite(kDeliveryStation, ResourceTypes::rail));
    if (frame.rose) SetLine(3, CounterLine("Rails delivered", delivered_.recorded, kRailGoal));
    // Comes before the guide is updated, so the finger stops on the same frame that the delivery
    // is noticed.
    if (frame.reachedGoal) RailsDelivered();
    if (deliveredSent_) StopGuide(guide);
    else GuideStaffing(guide, WantedWorkers(), kDrag, false);
    co_await engine::NextFrame();
  }
}

}  // namespace game
