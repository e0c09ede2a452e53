#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"
#include "game/flow/tutorial_controller.h"

namespace engine {
class Text;
}

namespace game {

class Station;
class TweenAnimator;

// The level's objective: in route levels its two stations must be joined by finished rail; every
// objective ends in its won display. It also shows the objective panel briefly at the start.
class GameObjective : public MonoSingleton<GameObjective> {
  RB_COMPONENT(GameObjective)

 public:
  engine::Ref<Station> station0;
  engine::Ref<Station> station1;
  engine::Ref<TweenAnimator> objective;       // the completion animation
  engine::Ref<TweenAnimator> objectiveTable;  // the objective panel: entry 1 opens, 0 closes

  // run-time:
  bool objectiveTableOpen = false;

  static constexpr double kWonDelaySeconds = 3;
  static constexpr double kFirstShowDelay = 1.5;
  static constexpr double kFirstShowLength = 7;
  static constexpr double kRequestedShowLength = 4;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // Buttons: "TurnOnOffObjectiveTable", "TurnOnObjectiveTable".
  void OnMessage(std::string_view method, std::string_view argument) override;

  void CheckIfRouteObjectiveCompleted();
  // Owned by whoever starts it.
  engine::Routine DisplayWonCanvas();
  engine::Routine ShowAndHideObjective(double firstDelay, double secondDelay);
  void TurnOnOffObjectiveTable();
  void TurnOnObjectiveTable();

  // The objective is met: the day clock stops at once, so the delay before the finish screen
  // cannot turn the win into a loss.
  static void ObjectiveMet();

 private:
  // Holds a reference, not `this`, so that a destroyed objective ends the task quietly.
  static engine::Routine DisplayWonCanvasTask(engine::Ref<GameObjective> self);
};

// The money objective of money levels. It is the level's tutorial controller, so that every coin
// added to the player's money reaches it.
class MoneyGatheringObjective : public TutorialController {
  RB_COMPONENT(MoneyGatheringObjective)

 public:
  float neededToWin = 0;
  engine::Ref<engine::Text> objectiveText;
  engine::Ref<TweenAnimator> objectiveCheckMark;
  std::int32_t moneyGathered = 0;

  static constexpr double kWonDelaySeconds = 2;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void AddedMoney(int amount) override;

  // "149 / 150": the target in its shortest decimal form.
  static std::string ProgressText(std::int32_t gathered, float needed);

 private:
  engine::Routine WinAfterCheckMark();
  void ShowProgress();
  bool winStarted_ = false;  // coins past the target start no second win
};

}  // namespace game
