#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "game/flow/tutorials/scripted_tutorial.h"

namespace engine {
class Text;
}

namespace game {

// Level 1: moving workers. Drag one worker, then five, then five more to the station they build.
class Tutorial1Controller : public ScriptedTutorial {
  RB_COMPONENT(Tutorial1Controller)

 public:
  engine::Ref<TweenAnimator> cameraTween;  // 0 frames the first two stations, 1 the third
  engine::Vec3 newWorkerSpawnPos;
  float updateTimer = 1;
  float timePassed = 0;
  bool objectiveSoundPlayed0 = false;
  bool objectiveSoundPlayed1 = false;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 protected:
  engine::Routine Script() override;
  std::string_view StepAction() const override { return "Tutorial1"; }

 private:
  void ForbidPickUpEverywhere() const;
  void RefreshLines() const;
};

// Level 2: gathering and delivering. Wood and metal are gathered and carried to two stations.
class Tutorial2Controller : public ScriptedTutorial {
  RB_COMPONENT(Tutorial2Controller)

 public:
  float updateTimer = 1;
  std::int32_t projectsFinished = 0;
  std::int32_t metalGathered = 0;
  std::int32_t woodGathered = 0;
  float timePassed = 0;
  bool objectiveSoundPlayed = false;
  bool once = false;
  // The camera's framing width once the first wood is in; set for the level's layout.
  float frameWidth = 12.5f;

  static constexpr std::int32_t kGatherGoal = 4;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void ResourceGathered(ResourceTypes type) override;
  void ProjectFinished() override { ++projectsFinished; }

 protected:
  engine::Routine Script() override;
  std::string_view StepAction() const override { return "Tutorial2"; }

 private:
  void StopFingerOnce();
  // A drag that left a station the lesson needs empty (wood to the red house before the sawmill
  // had anyone, say) gets a finger of its own once the lesson's finger has nobody to move.
  void FetchHelpers();
  bool watching_ = false;
  // Line `line` counts `kind` in site at `station` until that station's project is paid.
  void ShowDelivered(std::size_t line, std::size_t station, ResourceTypes kind, bool& hidden) const;
  bool line2Hidden_ = false;
  bool line3Hidden_ = false;
};

// Level 3: rails. Wood and metal make rails at the workshop; three rails are delivered.
class Tutorial25Controller : public ScriptedTutorial {
  RB_COMPONENT(Tutorial25Controller)

 public:
  engine::Ref<engine::Text> objectiveText;
  engine::Ref<TweenAnimator> objectiveTween;
  std::int32_t railBuilt = 0;
  std::int32_t metalGathered = 0;
  std::int32_t woodGathered = 0;

  static constexpr std::int32_t kWoodGoal = 3;
  static constexpr std::int32_t kMetalGoal = 6;
  static constexpr std::int32_t kRailGoal = 3;
  static constexpr std::size_t kSawmill = 0;
  static constexpr std::size_t kMine = 1;
  static constexpr std::size_t kWorkshop = 2;
  static constexpr std::size_t kDeliveryStation = 4;
  static constexpr Cycle kDrag{2, 4};

  void Fields(engine::FieldVisitor& v) override;
  void ResourceGathered(ResourceTypes type) override;
  // The level's delivery objective has completed.
  void Completed();

 protected:
  engine::Routine Script() override;
  std::string_view StepAction() const override { return "Tutorial3"; }

 private:
  // Counts one unit of wood or metal on its line, which stays at the goal once it is met.
  void CountGathered(std::int32_t& count, std::int32_t goal, std::size_t line, std::string_view label) const;
  // The delivery is reported once, whether the count or the objective notices it first.
  void RailsDelivered();
  // How many workers each station should keep at this point of the lesson.
  std::vector<std::int32_t> WantedWorkers() const;
  DeliveredCounter delivered_{kRailGoal, 0};
  bool deliveredSent_ = false;
};

// Level 4: railroads. Join two stations by rail, then a longer line with a side quest.
class Tutorial3Controller : public ScriptedTutorial {
  RB_COMPONENT(Tutorial3Controller)

 public:
  float timePassed = 0;
  bool objectiveSoundPlayed0 = false;
  bool objectiveSoundPlayed1 = false;
  bool objectiveSoundPlayed2 = false;
  std::int32_t railBuilt = 0;
  std::int32_t railroadProjectAmount = 0;
  bool once = false;
  bool questFinished = false;
  // How wide the camera opens once the first railroad stands; set for the level's layout.
  float zoomOutWidth = 13.5f;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void ResourceGathered(ResourceTypes type) override;
  void StartedRailroadProject() override;
  void QuestFinished() override;

 protected:
  engine::Routine Script() override;
  std::string_view StepAction() const override { return "Tutorial4"; }

 private:
  // Pulses `base` while the finger points at the station, and stops when it moves to the button.
  void PulseWhileWalking(MenuWalkthrough::Gesture gesture, std::size_t base) const;
  void FirstRailroadStarted();
  void LongLineCheck(float dt);
  MenuWalkthrough walk_;
  bool firstRailroadNoted_ = false;
  // The long line: the second railroad's start, the workers asked for, the later hints.
  bool secondRailroadNoted_ = false;
  bool mineStaffed_ = false;
  bool workshopStaffed_ = false;
  bool railsHintShown_ = false;
  bool thirdRailroadNoted_ = false;
  float workerTimer_ = 14;
};

// Level 5: money and trains. Build a station, buy a train, and gather 500 coins.
class Tutorial4Controller : public ScriptedTutorial {
  RB_COMPONENT(Tutorial4Controller)

 public:
  std::int32_t moneyGathered = 0;
  float timePassed = 0;
  bool objectiveSoundPlayed0 = false;
  bool objectiveSoundPlayed1 = false;
  bool trainSpawned = false;
  bool projectCompleted = false;
  bool trainBought = false;
  // How wide the camera opens once the shop stands; set for the level's layout.
  float zoomOutWidth = 13.5f;

  static constexpr std::int32_t kMoneyGoal = 500;
  static constexpr float kTrainAfterSeconds = 4;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void AddedMoney(int amount) override;

 protected:
  engine::Routine Script() override;
  std::string_view StepAction() const override { return "Tutorial5"; }

 private:
  void ShowRailroadButton(bool show) const;
  MenuWalkthrough walk_;
};

// The desert levels' tutorial controller: it takes the hooks and does nothing with them.
class TutorialDesertController : public TutorialController {
  RB_COMPONENT(TutorialDesertController)
};

// Doubles the game's speed one second into the level.
class temp : public engine::Component {
  RB_COMPONENT(temp)

 public:
  void Start() override;

 private:
  engine::Routine DoubleSpeed();
};

// Registers the lessons' component types.
void RegisterTutorialComponents();

}  // namespace game
