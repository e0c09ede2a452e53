/*
 * Adds a twist to the ordinary worker's behaviour in each class, by calling the base operation and
 * adjusting numbers or counts around it. Bonuses are written into the same fields the base class
 * uses, such as gatheringEfficiency or the pathfinder's maxSpeed, so each class remembers what it
 * has added and can take exactly that off again. The strongman does the same with station ledgers:
 * flags record which counts its second unit holds, from reservation through pick-up to delivery or
 * cancellation. Overrides that need the station being left read assignedStation before the base
 * call.
 */
#include "game/workers/special_workers.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/path_agent.h"
#include "engine/render/particle_system.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_status.h"
#include "game/world/resource_manager.h"
#include "game/world/resource_site.h"
#include "game/world/station.h"
#include "game/world/station_money.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"

namespace game {

namespace {

StationResourceManager* LedgerOf(Station* station) { return station ? station->stationResourceManager.get() : nullptr; }

// A token that is active stands for a carried unit; the active flag is the only record of it that
// is read here.
bool Shown(const Resource* token) { return token && token->gameObject()->activeSelf(); }

}  // namespace

void SiteBonusWorker::SwitchStateToWorking(Station* stationToWorkAt) {
  // Read first, because the base call may replace assignedStation and the comparison below needs
  // the old one.
  Station* previous = assignedStation.get();
  Worker::SwitchStateToWorking(stationToWorkAt);
  if (stationToWorkAt == previous) return;
  // A null station, or one that is not a resource site, gives null here and so counts as a site
  // without bonus. With an efficiency of 1 and a bonus of 1, moving to a bonus site gives 2, a
  // second bonus site keeps 2, and any other station brings back 1.
  const auto* site = dynamic_cast<const ResourceSite*>(stationToWorkAt);
  const bool bonusSite =
      site && site->stationType == Station::StationType::resourceGathering && IsBonusKind(site->resourceType);
  gatheringEfficiency = bonus_.Moved(bonusSite, gatheringEfficiency, specialWorkEfficiency);
}

void WorkerSDesertLocal::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, specialWorkEfficiency);
  // The flag inside bonus_ is visited under its own field name. It has to travel with the worker:
  // if it were lost while the efficiency still held the bonus, the next bonus site would add it
  // twice.
  v.Field("workingInSandStation", bonus_.applied);
}

void WorkerSMiner::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, specialWorkEfficiency);
  v.Field("workingInMine", bonus_.applied);
}

void WorkerSEntertainer::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, specialWorkEfficiency);
  // Only the boost is visited, not lastWritten or written. A freshly loaded worker therefore has
  // written false, and the first Apply takes the loaded boost off without comparing: 1.66 with a
  // boost of 0.66 goes back to a base of 1.
  v.Field("previouseBoost", boost_.previouseBoost);
}

void WorkerSEntertainer::Update() {
  if (currentState == WorkerState::working)
    workEfficiency = boost_.Apply(workEfficiency, GetWorkingWorkers(), specialWorkEfficiency);
  Worker::Update();
}

int WorkerSEntertainer::GetWorkingWorkers() const {
  const Station* station = assignedStation.get();
  if (!station || !station->stationWorkerManager) return 0;
  const auto& workers = station->stationWorkerManager->assignedWorkers;
  const auto working = std::count_if(workers.begin(), workers.end(), [](const engine::Ref<Worker>& w) {
    return w && w->currentState == WorkerState::working;
  });
  // One is taken off for the entertainer itself, which is in the working state when Update asks.
  // The lower bound covers a roster where nobody is working.
  return std::max(0, static_cast<int>(working) - 1);
}

void WorkerSManager::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, specialWorkEfficiency);
  RB_FIELD(v, timeToAddGold);
}

void WorkerSManager::Update() {
  Worker::Update();
  const Station* station = assignedStation.get();
  // The countdown stands still while the manager is away from work or the station is unbuilt, and
  // resumes where it stopped.
  if (currentState != WorkerState::working || !station || !station->StationProjectCompleted()) return;
  timeToAddGold -= engine::Time::deltaTime;
  if (timeToAddGold >= 0) return;
  // The countdown starts at 0 by default, so the first working frame pays at once. Later payments
  // follow about a second apart; the overshoot of a frame is dropped, not carried over.
  timeToAddGold = 1;
  AddMoney();
}

void WorkerSManager::AddMoney() {
  StationResourceManager* ledger = LedgerOf(assignedStation.get());
  if (!ledger) return;
  // The bonus scales the rate, not the stored sum: 30 per minute with an efficiency of 2 is handed
  // on as 60 per minute.
  ledger->currentlyGatheredMoney = StationMoney::AfterOneSecond(
      ledger->currentlyGatheredMoney, ledger->moneyPerMinute * specialWorkEfficiency, ledger->maxGoldStored);
  ledger->DisplayMoneyOnStation();
}

void WorkerSRunner::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, extraMoveSpeed);
  RB_FIELD(v, running);
}

// Scales the current speed in place, so calls must alternate between on and off. A speed of 2 with
// a factor of 1.5 becomes 3 and then 2 again; two calls with true in a row would leave it too
// high. Update keeps to this by checking running first.
void WorkerSRunner::SetRunning(bool on) {
  running = on;
  if (!pathfinder) return;
  if (on)
    pathfinder->maxSpeed *= extraMoveSpeed;
  else
    pathfinder->maxSpeed /= extraMoveSpeed;
}

void WorkerSRunner::Update() {
  const bool walking = currentState == WorkerState::walkingToWork || currentState == WorkerState::carrying;
  // The carrying state alone does not mean full hands, so the visible token decides whether the
  // runner may speed up.
  const bool emptyHanded = !Shown(carryResource.get());
  if (walking && emptyHanded && !running)
    SetRunning(true);
  else if (running && (!walking || !emptyHanded))
    SetRunning(false);
  Worker::Update();
}

void WorkerSRunner::MoveSpeedChanged() {
  // The plain speed is written over whatever was there, so the extra factor is gone as well.
  // Clearing the flag lets the next Update apply it to the new speed instead of dividing a speed
  // that was never multiplied.
  running = false;
  if (pathfinder) pathfinder->maxSpeed = moveSpeed;
}

void WorkerSStrongman::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, secondCarryResource);
  RB_FIELD(v, carryingSecondResource);
  RB_FIELD(v, removedReservedResourceSecond);
  RB_FIELD(v, removedToBringResourceSecond);
  RB_FIELD(v, reservedFromSecond);
}

bool WorkerSStrongman::TryToBringNeededResource() {
  // A second count still held belongs to a trip that is over.
  UndoSecondReservation(assignedStation.get());
  carryingSecondResource = false;
  if (!Worker::TryToBringNeededResource()) return false;
  StationResourceManager* own = LedgerOf(assignedStation.get());
  StationResourceManager* source = LedgerOf(reservedFrom.get());
  // Checked after the base call has dealt with the first unit, so the second is booked only if the
  // station still wants one more and the source still has one to spare.
  if (own && source && own->resourcesToBring[reservedType] > 0 && source->HasUnusedResource(reservedType))
    ReserveSecondResource();
  return true;
}

// The caller has checked that both ledgers exist. Two counts are taken, one at each station, and
// each has its own flag because they are settled at different moments: the source's at pick-up,
// the own station's at delivery.
void WorkerSStrongman::ReserveSecondResource() {
  LedgerOf(assignedStation.get())->WentToBringResource(reservedType);
  LedgerOf(reservedFrom.get())->reservedResources[reservedType] += 1;
  removedToBringResourceSecond = true;
  carryingSecondResource = true;
  removedReservedResourceSecond = true;
  reservedFromSecond = reservedFrom;
}

void WorkerSStrongman::TakeResource(ResourceTypes resourceToTake, Station* takingFrom) {
  Worker::TakeResource(resourceToTake, takingFrom);
  // If the base call has moved the reservation to another station, the second unit is not taken
  // there, as its count is held at the first source.
  if (!carryingSecondResource || reservedFrom != reservedFromSecond) return;
  StationResourceManager* source = LedgerOf(takingFrom);
  if (source && source->TakeResource(resourceToTake)) {
    if (secondCarryResource) {
      secondCarryResource->gameObject()->SetActive(true);
      secondCarryResource->DisplayResource(resourceToTake, false);
    }
    // The unit has left the source, so there is no reservation to give back. The to-bring flag
    // stays set until delivery, so that an interrupted trip still returns that count.
    removedReservedResourceSecond = false;
  } else {
    // The second unit went elsewhere: free both counts now, so that the station fetches it
    // again and the unit is not held for nobody.
    UndoSecondReservation(assignedStation.get());
    carryingSecondResource = false;
  }
}

// Each flag is cleared along with its count, so a repeated call changes nothing. The source comes
// from reservedFromSecond, but the station that wanted the unit is a parameter, since
// assignedStation may already have changed.
void WorkerSStrongman::UndoSecondReservation(Station* toBringStation) {
  if (removedReservedResourceSecond) {
    if (auto* source = LedgerOf(reservedFromSecond.get())) source->reservedResources[reservedType] -= 1;
    removedReservedResourceSecond = false;
  }
  if (removedToBringResourceSecond) {
    if (auto* own = LedgerOf(toBringStation)) own->resourcesToBring[reservedType] += 1;
    removedToBringResourceSecond = false;
  }
}

void WorkerSStrongman::SwitchStateToWorking(Station* stationToWorkAt) {
  Station* previous = assignedStation.get();
  Worker::SwitchStateToWorking(stationToWorkAt);
  // The counts go back to the station the trip was for, not to the new one.
  UndoSecondReservation(previous);
  if (secondCarryResource) secondCarryResource->gameObject()->SetActive(false);
}

void WorkerSStrongman::Fired() {
  // Kept before the base call, which may clear the assignment that the undo needs.
  Station* station = assignedStation.get();
  Worker::Fired();
  UndoSecondReservation(station);
}

void WorkerSStrongman::DeliverResource(Station* endStation) {
  Worker::DeliverResource(endStation);
  Resource* second = secondCarryResource.get();
  StationResourceManager* ledger = LedgerOf(endStation);
  if (!Shown(second) || !ledger) return;
  // The kind is read from the token, so the unit delivered is the one shown, whatever reservedType
  // says by now.
  const ResourceTypes kind = second->currentlyDisplayed;
  ledger->AddResource(kind);
  if (auto* roster = WorkerManager::instance()) roster->resourcesCarried += 1;
  second->gameObject()->SetActive(false);
  // A count taken at reservation is already settled, so only the flag is cleared. Without one, the
  // delivery lowers the wanted count here, and the check above zero keeps it from going negative.
  if (!removedToBringResourceSecond && ledger->resourcesToBring[kind] > 0) ledger->resourcesToBring[kind] -= 1;
  removedToBringResourceSecond = false;
}

void WorkerSLazyBrother::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, brotherTemplate);
}

void WorkerSLazyBrother::Start() {
  Worker::Start();
  SpawnAdditionalWorker();
}

void WorkerSLazyBrother::SpawnAdditionalWorker() {
  if (brotherTemplate.empty()) return;
  std::string error;
  engine::GameObject* object = engine::Instantiate(brotherTemplate, transform().position(), transform().parent(), &error);
  Worker* brother = object ? object->GetComponent<Worker>() : nullptr;
  if (!brother) {
    engine::Log::Error("the lazy brother's brother '" + brotherTemplate + "' was not made: " +
                       (object ? std::string("it has no Worker") : error));
    if (object) engine::Destroy(object);
    return;
  }
  Station* station = assignedStation.get();
  // The brother is put to work at the same station before joining its roster below, so it is
  // already in a state when the station first lists it.
  brother->SwitchStateToWorking(station);
  auto* roster = WorkerManager::instance();
  // A status display is added only in levels whose roster names one, and only if the brother has a
  // canvas to hold it.
  if (roster && !roster->statusToAdd.empty())
    if (auto* canvas = object->GetComponentInChildren<engine::Canvas>(true))
      engine::Instantiate(roster->statusToAdd, &canvas->transform(), &error);
  if (station && station->stationWorkerManager) station->stationWorkerManager->AddWorker(brother);
}

void WorkerSWaterCarrier::Fields(engine::FieldVisitor& v) {
  Worker::Fields(v);
  RB_FIELD(v, extraWaterImage);
  RB_FIELD(v, extraWaterObj);
  RB_FIELD(v, maxExtraWater);
  RB_FIELD(v, fillPerSecond);
  RB_FIELD(v, distributionPerSecond);
  RB_FIELD(v, extraParticles);
  RB_FIELD(v, extraMoveSpeed);
  RB_FIELD(v, extraWater);
  RB_FIELD(v, extraParticleTimer);
}

void WorkerSWaterCarrier::Start() {
  Worker::Start();
  const auto* roster = WorkerManager::instance();
  // No status template means no water need in this level, so the reserve would be useless and
  // speed replaces it. MoveSpeedChanged has to follow, as it passes the new value on.
  if (!roster || roster->statusToAdd.empty()) {
    moveSpeed *= extraMoveSpeed;
    MoveSpeedChanged();
  }
}

void WorkerSWaterCarrier::Update() {
  Worker::Update();
  const float dt = engine::Time::deltaTime;
  if (currentState == WorkerState::working) {
    const Station* station = assignedStation.get();
    if (station && station->stationType == Station::StationType::waterStation)
      FillExtraWater();
    else if (extraWater > 0)
      GiveWaterToOtherWorkers();
    else
      ShowReserve(false);
  }
  // Runs in every state, also right after filling or sharing. With the default rates, filling
  // gains 0.5 and drinking costs 0.05 per second, so an empty reserve of 1 fills in a little over
  // two seconds.
  if (extraWater > 0)
    GiveWaterToMyself();
  else
    ShowReserve(false);
  if (extraParticleTimer > 0) {
    extraParticleTimer -= dt;
    if (extraParticleTimer < 0 && extraParticles && extraParticles->isPlaying()) extraParticles->Stop();
  }
}

void WorkerSWaterCarrier::ShowReserve(bool show) {
  if (extraWaterObj && extraWaterObj->activeSelf() != show) extraWaterObj->SetActive(show);
}

void WorkerSWaterCarrier::ShowGauge() {
  // The size check prevents a division by zero.
  if (extraWaterImage && maxExtraWater > 0) extraWaterImage->SetFillAmount(WaterNeed::Gauge(extraWater / maxExtraWater));
}

void WorkerSWaterCarrier::FillExtraWater() {
  if (extraParticles && !extraParticles->isPlaying()) extraParticles->Play();
  ShowReserve(true);
  extraWater = std::clamp(extraWater + engine::Time::deltaTime * fillPerSecond, 0.f, maxExtraWater);
  ShowGauge();
  // Renewed on each filling frame, so the particles run on for about half a second after the last
  // one instead of stopping at once.
  extraParticleTimer = 0.5f;
}

void WorkerSWaterCarrier::GiveWaterToOtherWorkers() {
  ShowReserve(true);
  const Station* station = assignedStation.get();
  if (!station || !station->stationWorkerManager) return;
  const float share = engine::Time::deltaTime * distributionPerSecond;
  for (const auto& ref : station->stationWorkerManager->assignedWorkers) {
    // Tested per worker, so those late in the roster go without once the reserve is empty. The
    // last share can take it slightly below zero, which the other checks also treat as empty.
    if (extraWater <= 0) break;
    Worker* other = ref.get();
    if (!other || other == this || !other->workerStatus || other->currentState != WorkerState::working) continue;
    other->workerStatus->FillAmount(share, false);
    // Each co-worker costs a full share: three of them plus the carrier use 0.2 per second by
    // default, so a full reserve of 1 lasts about five seconds. The gauge is redrawn by
    // GiveWaterToMyself, which Update calls next while water remains.
    extraWater -= share;
  }
}

void WorkerSWaterCarrier::GiveWaterToMyself() {
  ShowReserve(true);
  const float share = engine::Time::deltaTime * distributionPerSecond;
  if (workerStatus) workerStatus->FillAmount(share, false);
  extraWater -= share;
  ShowGauge();
}

}  // namespace game
