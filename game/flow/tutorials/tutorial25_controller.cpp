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

void Tutorial25Controller::ResourceGathered(ResourceTypes type) {
  switch (type) {
    case ResourceTypes::wood:
      if (StageOf(++woodGathered, kWoodGoal) == GoalStage::Counting) {
        SetLine(1, CounterLine("Wood gathered", woodGathered, kWoodGoal));
      } else {
        SetLine(1, CounterLine("Wood gathered", kWoodGoal, kWoodGoal));
        if (woodGathered == kWoodGoal) HideLine(1);
      }
      break;
    case ResourceTypes::metal:
      if (StageOf(++metalGathered, kMetalGoal) == GoalStage::Counting) {
        SetLine(0, CounterLine("Metal gathered", metalGathered, kMetalGoal));
      } else {
        SetLine(0, CounterLine("Metal gathered", kMetalGoal, kMetalGoal));
        if (metalGathered == kMetalGoal) HideLine(0);
      }
      break;
    case ResourceTypes::rail: {
      ++railBuilt;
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

engine::Routine Tutorial25Controller::Script() {
  co_await engine::WaitSeconds(1);
  PlayCue(kPopCue);
  SendStep(0);
  for (;;) {
    const auto frame = delivered_.Step(InSite(kDeliveryStation, ResourceTypes::rail));
    if (frame.rose) SetLine(3, CounterLine("Rails delivered", delivered_.recorded, kRailGoal));
    if (frame.reachedGoal) RailsDelivered();
    co_await engine::NextFrame();
  }
}

}  // namespace game
