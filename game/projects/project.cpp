/*
 * Runs the work a station carries out, from an authored cost to the effects of finishing it. The
 * base class turns the cost into resourcesToBuild and looks after price slots, sounds and the
 * progress bar. The derived classes adapt the start, progress and complete calls to building a
 * station, meeting the level's objective and growing a mushroom. The cost must be in place before
 * a project is handed to its station, and the mushroom kind hands itself over again after each
 * step until its thresholds run out.
 */
#include "game/projects/project.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_objective.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/world/mushroom_station.h"
#include "game/world/resource_manager.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"
#include "game/world/station_resource_manager.h"

namespace game {

namespace {

void PlayOneShot(const char* cue) {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(cue);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void ProjectResources::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, resourceType);
  RB_FIELD(v, amount);
}

void ProjectDisplayCost::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, amount);
  RB_FIELD(v, resourceImage);
}

void ProjectDisplayCost::TurnOn(std::size_t index) { Show(index, true); }
void ProjectDisplayCost::TurnOff(std::size_t index) { Show(index, false); }

// Each list is checked by itself, so a slot with a text but no image, or the reverse, still
// switches the half it has.
void ProjectDisplayCost::Show(std::size_t index, bool show) {
  if (index < amount.size() && amount[index]) amount[index]->gameObject()->SetActive(show);
  if (index < resourceImage.size() && resourceImage[index]) resourceImage[index]->gameObject()->SetActive(show);
}

void ProjectDisplayCost::DisplayPrice(std::size_t index, const ProjectResources& projectResource) {
  DisplayPrice(index, projectResource.resourceType, projectResource.amount);
}

void ProjectDisplayCost::DisplayPrice(std::size_t index, ResourceTypes type, std::int32_t resourceAmount) {
  if (amount.empty() || index >= amount.size() || index >= resourceImage.size()) return;
  if (amount[index]) amount[index]->text = "x" + std::to_string(resourceAmount);
  if (resourceImage[index]) {
    // Without a resource catalogue the sprite name is emptied, so no icon of an earlier resource
    // stays beside the new amount.
    const auto* catalogue = ResourceManager::instance();
    resourceImage[index]->sprite = catalogue ? catalogue->GetResourceByType(type).UISprite : std::string();
  }
}

void Project::ProjectFields(engine::FieldVisitor& v) {
  RB_FIELD(v, resourcesForProject);
  RB_FIELD(v, projectWorkTime);
  RB_FIELD(v, myStation);
  RB_FIELD(v, projectButtonObj);
  RB_FIELD(v, projectButton);
  RB_FIELD(v, projectDisplayCost);
  RB_FIELD(v, inProgressBar);
  v.Field("resourcesToBuild", resourcesToBuild.entries());
  RB_FIELD(v, resourcesPaid);
  RB_FIELD(v, projectCompleted);
  RB_FIELD(v, resourcesRequested);
  RB_FIELD(v, particleTimer);
  RB_FIELD(v, inProgressOffset);
}

void Project::Fields(engine::FieldVisitor& v) { ProjectFields(v); }

void Project::FillResourcesToBuild() {
  // Starting from an empty map lets this run again; adding to the old one would meet kinds that
  // are already there.
  resourcesToBuild = ResourceCountMap();
  for (const auto& entry : resourcesForProject) resourcesToBuild.Add(entry.resourceType, entry.amount);
}

void Project::Awake() {
  resourcesToBuild = ResourceCountMap();
  for (std::size_t i = 0; i < resourcesForProject.size(); ++i) {
    projectDisplayCost.TurnOn(i);
    projectDisplayCost.DisplayPrice(i, resourcesForProject[i]);
    resourcesToBuild.Add(resourcesForProject[i].resourceType, resourcesForProject[i].amount);
  }
  // Only the last slot is switched off; slots in between keep their authored state.
  const std::size_t slots = projectDisplayCost.amount.size();
  if (resourcesForProject.size() < slots) projectDisplayCost.TurnOff(slots - 1);
}

void Project::ShowInProgressBar(bool show) {
  if (!inProgressBar) return;
  // The position is taken from the button on every call, so the bar follows a moved button. Both
  // are local positions, so the offset holds as long as the two objects share a parent's space.
  if (projectButtonObj)
    inProgressBar->transform().localPosition = projectButtonObj->transform().localPosition + inProgressOffset;
  inProgressBar->SetActive(show);
}

void Project::ProjectSelected() { PlayOneShot(kClickCue); }

void Project::ProjectStarted() {
  PlayOneShot(kClickCue);
  PlayOneShot(kStartCue);
  ShowInProgressBar(true);
}

void Project::ProjectProgressed(float /*percentage*/) {
  // The process cue runs through PlayOnce rather than PlayOneShot because this is called
  // repeatedly during the work; CompleteProject ends it with the matching StopPlayOnce.
  if (auto* sounds = SoundsController::instance()) sounds->PlayOnce(kProcessCue);
}

void Project::CompleteProject(bool completedAtStart) {
  projectCompleted = true;
  // A project that counts as done from the start never played the process cue, so it neither stops
  // it nor plays the end cue.
  if (!completedAtStart) {
    if (auto* sounds = SoundsController::instance()) {
      sounds->StopPlayOnce(kProcessCue);
      sounds->PlayOneShot(kEndCue);
    }
  }
  ShowInProgressBar(false);
}

void StationProject::Fields(engine::FieldVisitor& v) {
  ProjectFields(v);
  RB_FIELD(v, startsBuilt);
  RB_FIELD(v, station);
  RB_FIELD(v, buildingParticles);
  RB_FIELD(v, stationBase);
  RB_FIELD(v, projectStarted);
  RB_FIELD(v, startsWithMoneyFull);
}

void StationProject::Start() {
  if (stationBase) stationBase->SetEnabled(false);
  if (startsBuilt) {
    resourcesPaid = true;
    // A prebuilt station goes through the same completion as one built in play, which is what
    // starts its money gathering. Passing true leaves out the sounds and the full gold fill.
    CompleteProject(true);
    SetActive(projectButtonObj, false);
  } else if (station) {
    // An unbuilt station stays enabled but fully transparent; ProjectProgressed raises its alpha
    // later.
    station->color = {1, 1, 1, 0};
  }
}

void StationProject::ProjectStarted() {
  Project::ProjectStarted();
  projectStarted = true;
  SetActive(projectButtonObj, false);
  if (stationBase) stationBase->SetEnabled(true);
}

void StationProject::ProjectProgressed(float percentage) {
  Project::ProjectProgressed(percentage);
  // Each progress call renews the half second that Update counts down, so the particles run on
  // while work continues and stop soon after it pauses.
  particleTimer = kParticleTime;
  if (buildingParticles && !buildingParticles->isPlaying()) buildingParticles->Play();
  // The finished station fades in over the second half of the work, the site fades out.
  const float c = std::clamp((0.5f - percentage) * 2.f, 0.f, 1.f);
  if (station) {
    station->gameObject()->SetActive(true);
    station->color = {1, 1, 1, c};
  }
  if (stationBase) stationBase->color = {1, 1, 1, 1 - c};
}

void StationProject::Update() {
  if (particleTimer <= 0) return;
  particleTimer -= engine::Time::deltaTime;
  if (particleTimer < 0 && buildingParticles && buildingParticles->isPlaying()) buildingParticles->Stop();
}

void StationProject::CompleteProject(bool completedAtStart) {
  // The base call comes first, so the project is marked complete and the bar hidden even when a
  // missing station or ledger ends this method early.
  Project::CompleteProject(completedAtStart);
  if (stationBase) stationBase->SetEnabled(false);
  Station* owner = myStation.get();
  if (!owner) return;
  if (StationCanvas* canvas = owner->stationCanvas.get()) SetActive(canvas->moneyAmountObj, true);
  StationResourceManager* ledger = owner->stationResourceManager.get();
  if (!ledger) return;
  // Money gathering begins here and not in Start, which keeps an unfinished station from earning.
  StartRoutine(ledger->MoneyGathering());
  if (!completedAtStart && startsWithMoneyFull) ledger->FillGoldToMax();
}

void ObjectiveProject::Fields(engine::FieldVisitor& v) {
  ProjectFields(v);
  RB_FIELD(v, objectiveCheckMark);
  RB_FIELD(v, counterText);
  RB_FIELD(v, lastValue);
}

void ObjectiveProject::Awake() { FillResourcesToBuild(); }

// Only the first cost entry counts as the objective; Have reads the same entry, so the two sides
// of the counter refer to one resource.
std::int32_t ObjectiveProject::Need() const { return resourcesForProject.empty() ? 0 : resourcesForProject.front().amount; }

std::int32_t ObjectiveProject::Have() const {
  const Station* owner = myStation.get();
  const StationResourceManager* ledger = owner ? owner->stationResourceManager.get() : nullptr;
  if (!ledger || resourcesForProject.empty()) return 0;
  return ledger->resourcesInSite[resourcesForProject.front().resourceType];
}

void ObjectiveProject::ShowCounter(std::int32_t have) {
  if (counterText) counterText->text = std::to_string(have) + " / " + std::to_string(Need());
}

void ObjectiveProject::Start() {
  // The objective has no button to wait for: it hands itself to the station at once, with the cost
  // that Awake has already filled.
  if (Station* owner = myStation.get()) owner->StartProject(this);
  ShowCounter(Have());
}

void ObjectiveProject::Update() {
  const std::int32_t have = Have();
  // The text is redrawn only when the stock rises above the highest count seen, so a falling stock
  // does not lower the counter.
  if (lastValue < have && lastValue != kCounterCap) {
    ShowCounter(have);
    lastValue = have;
  }
}

// The base version is not called, so no construction sounds play and no bar is hidden.
void ObjectiveProject::CompleteProject(bool /*completedAtStart*/) {
  projectCompleted = true;
  if (objectiveCheckMark) objectiveCheckMark->PerformTween(0);
  // The need is written on both sides, such as "5 / 5", whatever the ledger holds at this moment.
  ShowCounter(Need());
  // The cast gives null for any other tutorial, or for none, so only this controller hears of the
  // completion.
  if (auto* rails = dynamic_cast<Tutorial25Controller*>(TutorialController::instance())) rails->Completed();
  if (auto* objective = GameObjective::instance()) StartRoutine(objective->DisplayWonCanvas());
}

void ResourceValues::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, resourceType);
  RB_FIELD(v, value);
}

void MushroomProject::Fields(engine::FieldVisitor& v) {
  ProjectFields(v);
  RB_FIELD(v, resourceValues);
  RB_FIELD(v, minValuesForEachStep);
  RB_FIELD(v, mushroomStation);
}

void MushroomProject::Start() { FillRequestedResources(); }

void MushroomProject::FillRequestedResources() {
  // One component serves every growth step, so the flags and cost of the last step are cleared
  // before anything else. The early returns below then leave an empty cost and a project that is
  // not queued.
  resourcesRequested = false;
  resourcesPaid = false;
  projectCompleted = false;
  resourcesToBuild = ResourceCountMap();

  MushroomStation* target = mushroomStation.get();
  const std::string where = "MushroomProject on '" + gameObject()->name() + "'";
  if (!target) {
    engine::Log::Error(where + " has no mushroomStation; no step is started");
    return;
  }
  const std::int32_t step = target->currentStep;
  if (step < 0 || static_cast<std::size_t>(step) >= minValuesForEachStep.size()) {
    engine::Log::Error(where + ": step " + std::to_string(step) + " has no entry in minValuesForEachStep (" +
                       std::to_string(minValuesForEachStep.size()) + " entries); no step is started");
    return;
  }
  const float threshold = minValuesForEachStep[static_cast<std::size_t>(step)];
  // Without a positive value the sum never grows and the draws would never end.
  const bool reachable = std::any_of(resourceValues.begin(), resourceValues.end(),
                                     [](const ResourceValues& entry) { return entry.value > 0; });
  if (threshold > 0 && !reachable) {
    engine::Log::Error(where + ": resourceValues has no positive value, so step " + std::to_string(step) +
                       " can never reach its threshold " + std::to_string(threshold) + "; no step is started");
    return;
  }

  ResourceCountMap cost;
  float sum = 0;
  // Draws repeat until the summed values reach the threshold, and the last may overshoot: with a
  // threshold of 5 and three draws worth 2 each, the sum is 6 and the cost three units. A
  // threshold of 0 or less draws nothing, and the project is queued with an empty cost.
  while (sum < threshold) {
    // The result is used directly as an index, so the upper bound has to be exclusive.
    const int drawn = engine::Random::Range(0, static_cast<int>(resourceValues.size()));
    const ResourceValues& entry = resourceValues[static_cast<std::size_t>(drawn)];
    if (cost.ContainsKey(entry.resourceType))
      cost[entry.resourceType] += 1;
    else
      cost.Add(entry.resourceType, 1);
    sum += entry.value;
  }
  // The cost is moved in before StartProject, so the station is never handed a half-drawn one.
  resourcesToBuild = std::move(cost);
  target->StartProject(this);
}

void MushroomProject::CompleteProject(bool completedAtStart) {
  // This must run before FillRequestedResources, which clears projectCompleted for the next step;
  // in the reverse order the new step would already be marked as done.
  Project::CompleteProject(completedAtStart);
  MushroomStation* target = mushroomStation.get();
  if (!target) return;
  target->GrowMushroom();  // advances currentStep before its first wait
  // currentStep has moved on by now. With three thresholds the steps are 0, 1 and 2; after the
  // last growth it is 3, equal to the size, and no further cost is drawn.
  if (static_cast<std::size_t>(target->currentStep) != minValuesForEachStep.size()) FillRequestedResources();
}

}  // namespace game
