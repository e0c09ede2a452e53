#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/core/resource_types.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class MushroomStation;
class Station;
class TweenAnimator;

// One entry of an authored cost.
struct ProjectResources {
  ResourceTypes resourceType = ResourceTypes::wood;
  std::int32_t amount = 0;

  void Fields(engine::FieldVisitor& v);
};

// The cost slots of a button: slot i is the pair (amount[i], resourceImage[i]).
struct ProjectDisplayCost {
  std::vector<engine::Ref<engine::Text>> amount;
  std::vector<engine::Ref<engine::Image>> resourceImage;

  void Fields(engine::FieldVisitor& v);

  void TurnOn(std::size_t index);
  void TurnOff(std::size_t index);
  // "x3" and the kind's interface icon; an index outside either list is ignored.
  void DisplayPrice(std::size_t index, const ProjectResources& projectResource);
  void DisplayPrice(std::size_t index, ResourceTypes type, std::int32_t resourceAmount);

 private:
  void Show(std::size_t index, bool show);
};

// One piece of work a station carries out: a cost its workers deliver, then a work time they
// work off. The station drives it (StartProject, ProgressProject, CompleteProject); the ledger
// marks it requested and paid.
class Project : public engine::Component {
  RB_COMPONENT(Project)

 public:
  std::vector<ProjectResources> resourcesForProject;
  float projectWorkTime = 0;
  engine::Ref<engine::GameObject> projectButtonObj;
  engine::Ref<engine::Button> projectButton;
  ProjectDisplayCost projectDisplayCost;
  engine::Ref<engine::GameObject> inProgressBar;
  engine::Vec3 inProgressOffset{10, 0, 0};

  // run-time:
  engine::Ref<Station> myStation;
  ResourceCountMap resourcesToBuild;
  bool resourcesPaid = false;
  bool projectCompleted = false;
  bool resourcesRequested = false;
  float particleTimer = 0;

  static constexpr const char* kClickCue = "GT-click-general";
  static constexpr const char* kStartCue = "GT-construction-start";
  static constexpr const char* kProcessCue = "GT-construction-process";
  static constexpr const char* kEndCue = "GT-construction-end";

  void Fields(engine::FieldVisitor& v) override;

  // Creation: builds resourcesToBuild and the cost slots from the authored cost.
  void Awake() override;
  virtual void CompleteProject(bool completedAtStart);
  // percentage: the fraction of the work still to do.
  virtual void ProjectProgressed(float percentage);
  virtual void ProjectStarted();
  virtual void ProjectSelected();

 protected:
  void ProjectFields(engine::FieldVisitor& v);
  // resourcesToBuild := the authored cost; a kind listed twice throws.
  void FillResourcesToBuild();
  void ShowInProgressBar(bool show);
};

// Builds the station itself; until it completes the station earns no money.
class StationProject : public Project {
  RB_COMPONENT(StationProject)

 public:
  bool startsBuilt = false;
  engine::Ref<engine::SpriteRenderer> station;
  engine::Ref<engine::ParticleSystem> buildingParticles;
  engine::Ref<engine::SpriteRenderer> stationBase;
  bool startsWithMoneyFull = false;

  // run-time:
  bool projectStarted = false;

  static constexpr float kParticleTime = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void CompleteProject(bool completedAtStart) override;
  void ProjectProgressed(float percentage) override;
  void ProjectStarted() override;
};

// The level's delivery objective at the objective station; finishing it wins the level.
class ObjectiveProject : public Project {
  RB_COMPONENT(ObjectiveProject)

 public:
  engine::Ref<TweenAnimator> objectiveCheckMark;
  engine::Ref<engine::Text> counterText;
  std::int32_t lastValue = 0;

  // The counter stops following deliveries once it has shown this many.
  static constexpr std::int32_t kCounterCap = 12;

  void Fields(engine::FieldVisitor& v) override;
  // Creation: the cost only; the cost slots keep their authored state.
  void Awake() override;
  void Start() override;
  void Update() override;
  void CompleteProject(bool completedAtStart) override;
  void ProjectStarted() override {}

 private:
  std::int32_t Need() const;
  std::int32_t Have() const;
  void ShowCounter(std::int32_t have);
};

// How much one unit of a resource counts towards a mushroom growth step.
struct ResourceValues {
  ResourceTypes resourceType = ResourceTypes::wood;
  float value = 0;

  void Fields(engine::FieldVisitor& v);
};

// Feeds a mushroom station one growth step at a time; every step draws a new random cost.
class MushroomProject : public Project {
  RB_COMPONENT(MushroomProject)

 public:
  std::vector<ResourceValues> resourceValues;
  std::vector<float> minValuesForEachStep;  // by growth step
  engine::Ref<MushroomStation> mushroomStation;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void CompleteProject(bool completedAtStart) override;
  // Draws the cost of the station's current step until its values reach the step's threshold,
  // then queues this project there. A table that can never reach the threshold is refused with
  // an error and nothing is queued.
  void FillRequestedResources();
};

}  // namespace game
