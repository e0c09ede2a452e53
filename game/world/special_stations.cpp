/*
 * Gives five kinds of station one extra effect each on top of the shared station behaviour. Each
 * Update runs Station::Update first. The bank and the tool supplier then look for built rail
 * routes at a fixed period, the barracks and the market act at intervals once their own project is
 * completed, and the railroad office waives the cost of one track. The small timer structs work on
 * a copy of a component field, which is written back every frame, so the field holds the timer's
 * state.
 */
#include "game/world/special_stations.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/presentation/sounds_controller.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker_manager.h"
#include "game/world/player_money.h"
#include "game/world/resource_manager.h"
#include "game/world/resource_site.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"

namespace game {

namespace {

// An empty route means not joined. A missing controller or station also gives false, so callers
// need no check for the controller.
bool JoinedByBuiltRail(Station* from, Station* to) {
  auto* tracks = TrackController::instance();
  return tracks && from && to && !tracks->GetShortestRouteBetweenStations(from, to, true, TrackNetwork::rail).empty();
}

}  // namespace

void StationSBank::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, extraCoinAmount);
  RB_FIELD(v, checkTimer);
  RB_FIELD(v, startingMaxGoldStored);
  RB_FIELD(v, startingMoneyPerMinute);
}

void StationSBank::Start() {
  Station::Start();
  if (!stationResourceManager) return;
  // Kept as the fixed base for every recount. Growing the current values instead would compound:
  // 100 with a factor of 1.5 gives 150, and the next recheck would give 225.
  startingMaxGoldStored = stationResourceManager->maxGoldStored;
  startingMoneyPerMinute = stationResourceManager->moneyPerMinute;
}

void StationSBank::Update() {
  Station::Update();
  RecheckCountdown countdown{checkTimer};
  const bool due = countdown.Tick(engine::Time::deltaTime, kRecheckSeconds);
  // Written back before the early return; otherwise the countdown would not advance from frame to
  // frame.
  checkTimer = countdown.left;
  if (!due || !stationResourceManager) return;
  // With extraCoinAmount 0.25 and three joined stations the factor is 1.75, so a capacity of 50
  // becomes 87 (87.5 rounded down) and a rate of 4 becomes 7. Fewer joined stations lower both
  // again.
  const BankBonus bonus =
      BankBonus::Recount(startingMaxGoldStored, startingMoneyPerMinute, extraCoinAmount, GetConnectedStations());
  stationResourceManager->maxGoldStored = bonus.maxGoldStored;
  stationResourceManager->moneyPerMinute = bonus.moneyPerMinute;
}

int StationSBank::GetConnectedStations() const {
  const auto* stations = StationManager::instance();
  if (!stations) return 0;
  int joined = 0;
  auto* self = const_cast<StationSBank*>(this);
  // Runs one route search per other station, so the cost grows with the level; Update asks only
  // when the recheck is due.
  for (const auto& ref : stations->allStations)
    if (Station* other = ref.get(); other && other != this && JoinedByBuiltRail(self, other)) ++joined;
  return joined;
}

void StationSBarracks::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, secondsToSpawnNewWorker);
  RB_FIELD(v, currentlyPassed);
}

void StationSBarracks::Start() {
  Station::Start();
  // No capacity: the money task hides the money display.
  if (stationResourceManager) {
    stationResourceManager->moneyPerMinute = 0;
    stationResourceManager->maxGoldStored = 0;
  }
}

void StationSBarracks::Update() {
  Station::Update();
  // The clock stands still until the project is completed, so from 0 the first worker comes a full
  // interval after that.
  if (!StationProjectCompleted()) return;
  IntervalClock clock{currentlyPassed};
  const bool due = clock.Tick(engine::Time::deltaTime, secondsToSpawnNewWorker);
  currentlyPassed = clock.passed;
  if (!due) return;
  if (auto* roster = WorkerManager::instance())
    roster->SpawnAndAssignWorker(stationWorkerManager.get(), transform().position());
}

void StationSMarket::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, buyResourceTime);
  RB_FIELD(v, coinCost);
  RB_FIELD(v, passedTime);
}

void StationSMarket::Update() {
  Station::Update();
  if (!StationProjectCompleted()) return;
  IntervalClock clock{passedTime};
  const bool due = clock.Tick(engine::Time::deltaTime, buyResourceTime);
  // The clock has restarted by the time the purchase is tried, so a full store or a refused
  // payment waits for another whole interval.
  passedTime = clock.passed;
  if (due) ProduceResource();
}

void StationSMarket::ProduceResource() {
  StationResourceManager* ledger = stationResourceManager.get();
  const auto* catalogue = ResourceManager::instance();
  auto* money = PlayerMoney::instance();
  // Everything that can stop the purchase is checked before TryPaying, as nothing later gives
  // coins back. An empty resource list would leave no index to draw.
  if (!ledger || !catalogue || catalogue->resourcesUsed.empty() || !money) return;
  if (ledger->AllResourcesCountInSite() >= static_cast<std::int32_t>(ledger->placedResources.size())) return;
  if (!money->TryPaying(coinCost)) return;
  const auto& kinds = catalogue->resourcesUsed;
  // Relies on Range leaving out its upper bound: with three kinds the index must be 0, 1 or 2.
  ledger->AddResource(kinds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))]);
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kBuyCue);
}

void StationSRailroadOffice::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, extraCoinGatherSpeed);
  RB_FIELD(v, freeStationGiven);
  RB_FIELD(v, priceReduced);
  v.Field("resourcesToBuild", resourcesToBuild.entries());
}

void StationSRailroadOffice::Start() {
  Station::Start();
  // Changes the rate in place, so it must run once per station: 4 becomes 6, and a second run
  // would make it 9.
  if (stationResourceManager) stationResourceManager->moneyPerMinute *= extraCoinGatherSpeed;
  resourcesToBuild = ResourceCountMap();
}

// Compares addresses. Update calls it only with a railroad project present, since a null one would
// match an empty entry.
bool StationSRailroadOffice::RailroadProjectQueued() const {
  const Project* railroad = railroadProject.get();
  return std::any_of(currentProjects.begin(), currentProjects.end(),
                     [railroad](const engine::Ref<Project>& p) { return p.get() == railroad; });
}

void StationSRailroadOffice::Update() {
  Station::Update();
  RailroadProject* railroad = railroadProject.get();
  if (!railroad) return;
  // A queued project's cost is already counted as needed and to bring; waiving it then would
  // leave the station asking for units it never uses, so the free track is the next one queued.
  if (StationProjectCompleted() && !freeStationGiven && !RailroadProjectQueued()) {
    resourcesToBuild = std::move(railroad->resourcesToBuild);
    // A moved-from map has no guaranteed content, so the empty cost is assigned explicitly.
    railroad->resourcesToBuild = ResourceCountMap();
    railroad->projectDisplayCost.TurnOff(0);
    railroad->projectDisplayCost.TurnOff(1);
    // Stays true, which limits the waiver to one track; priceReduced lasts only until that track
    // is paid.
    freeStationGiven = true;
    priceReduced = true;
  }
  if (priceReduced && railroad->resourcesPaid) {
    priceReduced = false;
    // The creation step rebuilds the cost and its slots from the authored cost.
    railroad->Awake();
  }
}

void StationSToolSupplier::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, workEfficiency);
  RB_FIELD(v, checkTime);
}

void StationSToolSupplier::Start() {
  Station::Start();
  // A site listed twice would be shortened twice. Sites that appear after Start are not in the
  // list.
  stationsToIncrease.clear();
  for (ResourceSite* site : engine::FindObjectsOfType<ResourceSite>()) stationsToIncrease.emplace_back(site, false);
}

void StationSToolSupplier::Update() {
  Station::Update();
  RecheckCountdown countdown{checkTime};
  const bool due = countdown.Tick(engine::Time::deltaTime, kRecheckSeconds);
  checkTime = countdown.left;
  if (!due) return;
  for (auto& [site, boosted] : stationsToIncrease) {
    // The flag keeps the factor from being applied at every recheck: a work time of 10 becomes 8
    // and stays there instead of falling to 6.4. A site not yet joined is tried again next time.
    if (boosted || !site || !JoinedByBuiltRail(this, site.get())) continue;
    site->workTime *= workEfficiency;
    boosted = true;
  }
}

}  // namespace game
