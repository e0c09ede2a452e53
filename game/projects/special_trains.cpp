/*
 * Gives three trains an extra effect that runs every frame: paying coins, gathering resources or
 * adding work to a project. The resource and tool trains also steer towards stations where their
 * effect is useful, and fall back on the ordinary choice of Train when there is no such station to
 * go to.
 */
#include "game/projects/special_trains.h"

#include "engine/core/time.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/project.h"
#include "game/workers/worker.h"
#include "game/world/player_money.h"
#include "game/world/resource_site.h"
#include "game/world/station.h"
#include "game/world/station_worker_manager.h"

namespace game {

void TrainSGoldenDuck::Fields(engine::FieldVisitor& v) {
  TrainFields(v);
  RB_FIELD(v, coinGenerateTime);
  RB_FIELD(v, timePassed);
}

void TrainSGoldenDuck::Update() {
  timePassed += engine::Time::deltaTime;
  // The comparison is strict and the timer restarts from zero, so a frame pays at most once and
  // time beyond the interval is not carried over.
  if (coinGenerateTime < timePassed) {
    AddCoin();
    timePassed = 0;
  }
}

void TrainSGoldenDuck::AddCoin() {
  if (coinAnimation) coinAnimation->PerformTween(0);
  if (auto* money = PlayerMoney::instance()) money->AddMoney(coinCollectionAmount);
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kCoinCue);
}

void TrainSResource::Fields(engine::FieldVisitor& v) {
  TrainFields(v);
  RB_FIELD(v, gatherStrenght);
}

void TrainSResource::Update() {
  auto* site = dynamic_cast<ResourceSite*>(currentStation.get());
  // Gathers only after arrival, at a resource site whose station project is completed; at other
  // stations the cast gives null and nothing happens.
  if (reachedNextStation && site && site->StationProjectCompleted()) site->Gather(gatherStrenght);
}

Station* TrainSResource::GetMyNextStation() {
  Station* here = currentStation.get();
  Station* pick = ChooseRichest(
      [](const Station* c) { return c->stationType == Station::StationType::resourceGathering; });
  // Picking the current station again would leave the train where it is, so that case also goes to
  // the ordinary choice.
  return pick && pick != here ? pick : Train::GetMyNextStation();
}

void TrainSTool::Fields(engine::FieldVisitor& v) {
  TrainFields(v);
  RB_FIELD(v, efficiency);
}

void TrainSTool::Update() {
  Station* station = currentStation.get();
  // Work is added only while some remains and the first project's resources are paid.
  if (!station || station->currentWorkTimeLeft <= 0 || !station->FirstProject() || !station->FirstProject()->resourcesPaid ||
      !station->stationWorkerManager)
    return;
  // Copied: a completed project may change the station's lists.
  const std::vector<engine::Ref<Worker>> workers = station->stationWorkerManager->assignedWorkers;
  for (const auto& ref : workers) {
    const Worker* worker = ref.get();
    if (!worker || worker->currentState != Worker::WorkerState::working) continue;
    // A worker with building efficiency 2 and work efficiency 1.5 adds 3 at train efficiency 1, on
    // each frame. A true result ends the pass, so the remaining workers add nothing in this frame.
    if (station->WorkOnPaidProject(worker->buildingEfficiency * worker->workEfficiency * efficiency)) return;
  }
}

Station* TrainSTool::GetMyNextStation() {
  Station* here = currentStation.get();
  // Any station with a current project qualifies, paid or not, although Update adds work only to
  // paid ones.
  Station* pick = ChooseRichest([](const Station* c) { return !c->currentProjects.empty(); });
  return pick && pick != here ? pick : Train::GetMyNextStation();
}

}  // namespace game
