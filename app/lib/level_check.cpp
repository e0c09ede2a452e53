/*
 * Finds authoring mistakes that keep a level from being won or leave parts of it unusable.
 * CollectLevelFacts copies what matters from the loaded scene into a plain LevelFacts, and
 * CheckLevel judges those facts without touching the scene. The kind, reach and objective checks
 * append to one list, so their order is the order of the report. Stations are matched by path
 * text, so the names in the rails and the objective must be built the same way, which PathOf does.
 */
#include "app/lib/level_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/runtime.h"
#include "engine/serial/reference_resolver.h"
#include "game/flow/game_objective.h"
#include "game/flow/tutorials/scripted_tutorial.h"
#include "game/projects/project.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/projects/train_controller.h"
#include "game/workers/worker_manager.h"
#include "game/world/advanced_resource_site.h"
#include "game/world/mushroom_station.h"
#include "game/world/resource_manager.h"
#include "game/world/resource_site.h"
#include "game/world/station.h"
#include "game/world/station_worker_manager.h"

namespace app {
namespace {

using game::ResourceTypes;

// An empty list reads "none", so a message does not end in empty brackets.
std::string Kinds(const std::vector<ResourceTypes>& kinds) {
  std::string out;
  for (ResourceTypes kind : kinds) out += (out.empty() ? "" : ", ") + std::string(game::ToString(kind));
  return out.empty() ? "none" : out;
}

bool Contains(const std::vector<ResourceTypes>& kinds, ResourceTypes kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Compares what the level makes and what it charges with the catalogue, and then the charges with
// what is made. Without a catalogue the first two tests are skipped, while a cost still needs a
// producer.
void CheckKinds(const LevelFacts& facts, std::vector<std::string>& out) {
  std::vector<ResourceTypes> produced;
  for (const auto& producer : facts.producers) {
    // Kept free of duplicates and in first-seen order, since this list is printed in the message
    // below.
    if (!Contains(produced, producer.kind)) produced.push_back(producer.kind);
    if (facts.catalogue && !Contains(*facts.catalogue, producer.kind))
      out.push_back("station '" + producer.path + "' produces " + std::string(game::ToString(producer.kind)) +
                    ", which is not in the level's catalogue (" + Kinds(*facts.catalogue) + ")");
  }
  for (const auto& cost : facts.costs) {
    const std::string kind(game::ToString(cost.kind));
    // A cost gets at most one line: one outside the catalogue is not also reported as unproduced.
    if (facts.catalogue && !Contains(*facts.catalogue, cost.kind)) {
      out.push_back(cost.owner + ": costs " + kind + ", which is not in the level's catalogue (" +
                    Kinds(*facts.catalogue) + ")");
    } else if (!Contains(produced, cost.kind)) {
      out.push_back(cost.owner + ": costs " + kind +
                    ", which nothing in the level produces (produced: " + Kinds(produced) + ")");
    }
  }
}

// Workers start at some stations and are dragged from a station that lets them go to one that
// takes them; a station outside that reach never gets a worker.
void CheckReach(const LevelFacts& facts, std::vector<std::string>& out) {
  // Both conditions must hold for the same station. Workers starting at A, which keeps them, and a
  // pickup allowed at B, where none start, supply nobody.
  const bool anyCanLeave = std::any_of(facts.stations.begin(), facts.stations.end(),
                                       [](const auto& s) { return s.startsWithWorkers && s.pickupAllowed; });
  const bool anyStart =
      std::any_of(facts.stations.begin(), facts.stations.end(), [](const auto& s) { return s.startsWithWorkers; });
  for (const auto& station : facts.stations) {
    // One hop is enough to test: workers can be dragged straight from a source to any station that
    // takes them, so there is no chain to search.
    const bool reached = station.startsWithWorkers || (anyCanLeave && station.deliveryAllowed);
    if (!reached) {
      // Picks the cause nearest to the station first: its own delivery setting, then a level
      // without starting workers, then starting stations that do not let workers go.
      std::string why = !station.deliveryAllowed ? "workers cannot be brought to it and none start there"
                        : !anyStart              ? "no worker starts anywhere in the level"
                                                 : "no worker starts at a station they can be taken from";
      out.push_back("station '" + station.path + "': no worker can reach it (" + why + ")");
    } else if (!station.hasWorkingPositions) {
      out.push_back("station '" + station.path + "': workers can come but it has no working positions");
    }
  }
}

// Searches outward from one station until the other turns up or no new station is left. With rails
// A-B and C-B, A leads to B and B to C, because each rail is entered in both directions.
bool JoinedByRail(const LevelFacts& facts, const std::string& from, const std::string& to) {
  std::multimap<std::string, std::string> next;
  for (const auto& rail : facts.rails) {
    next.emplace(rail.from, rail.to);
    next.emplace(rail.to, rail.from);
  }
  std::set<std::string> seen{from};
  std::vector<std::string> open{from};
  while (!open.empty()) {
    const std::string at = open.back();
    open.pop_back();
    if (at == to) return true;
    // Only a station not seen before is queued, so a loop of track cannot keep the search running.
    for (auto [it, end] = next.equal_range(at); it != end; ++it)
      if (seen.insert(it->second).second) open.push_back(it->second);
  }
  return false;
}

void CheckObjective(const LevelFacts& facts, std::vector<std::string>& out) {
  if (facts.stations.empty()) return;  // not a level (the engine demo, a menu)
  if (!facts.hasObjective) {
    out.push_back("the level has stations but no GameObjective, so it can never be won");
    return;
  }
  const std::string& a = facts.objectiveStation0;
  const std::string& b = facts.objectiveStation1;
  // Stands apart from the chain below, so a level can get this line and one about its stations.
  if (facts.hasMoneyObjective && !facts.hasTrains)
    out.push_back("MoneyGatheringObjective: the level has no TrainController, so no coins are collected to win it");
  // The cases run from no name, to one name, to the same name twice, to two separate names. At
  // most one of them reports, and the rail search runs only for two different stations. Having no
  // names is accepted when an objective station, a money target or a scripted tutorial offers
  // another way to win.
  if (a.empty() && b.empty()) {
    if (!facts.hasObjectiveStation && !facts.hasMoneyObjective && !facts.hasScriptedTutorial)
      out.push_back(
          "GameObjective names no stations (station0, station1), no station holds an objective and there "
          "is no money target, so the level can never be won");
  } else if (a.empty() || b.empty()) {
    // The quote opened in either branch is closed by the literal that follows.
    out.push_back("GameObjective names only " + std::string(a.empty() ? "station1 '" + b : "station0 '" + a) +
                  "'; a route objective needs both station0 and station1");
  } else if (a == b) {
    out.push_back("GameObjective: station0 and station1 are the same station '" + a + "'");
  } else if (!JoinedByRail(facts, a, b)) {
    out.push_back("GameObjective: no chain of rail tracks joins '" + a + "' and '" + b +
                  "', so the route can never be built");
  }
}

// A null component gives an empty string, which CheckObjective reads as a station that is not set.
std::string PathOf(const engine::Component* component) {
  return component ? engine::ObjectPaths::Of(*component->gameObject()) : std::string();
}

// Cost entries come in two shapes, one counting in `amount` and the other in `value`; the right
// field is chosen at compile time. Entries of zero or less ask for nothing and are left out, so a
// project that lists a kind with amount 0 does not need a producer for it.
template <class Entries>
void AddCosts(LevelFacts& facts, const engine::Component& owner, const Entries& entries) {
  const std::string label = "object '" + PathOf(&owner) + "', " + std::string(owner.TypeName());
  for (const auto& entry : entries) {
    if constexpr (requires { entry.amount; }) {
      if (entry.amount <= 0) continue;
    } else {
      if (entry.value <= 0) continue;
    }
    facts.costs.push_back({label, entry.resourceType});
  }
}

}  // namespace

// A missing ResourceManager is reported only when there are stations, so a menu scene without
// either passes.
std::vector<std::string> CheckLevel(const LevelFacts& facts) {
  std::vector<std::string> problems;
  if (!facts.catalogue && !facts.stations.empty())
    problems.push_back("the level has stations but no ResourceManager, so no resource kind exists");
  CheckKinds(facts, problems);
  CheckReach(facts, problems);
  CheckObjective(facts, problems);
  // A kind can be asked for twice by one owner (a mushroom's values and its drawn cost).
  std::vector<std::string> once;
  // Keeps the first of each repeated line without sorting, so the report stays in check order. The
  // search looks only in `once`, because lines already moved out of `problems` have lost their
  // text.
  for (auto& line : problems)
    if (std::find(once.begin(), once.end(), line) == once.end()) once.push_back(std::move(line));
  return once;
}

// Expects the scene to be loaded. Anything not found keeps the default in LevelFacts, which the
// checks read as absent.
LevelFacts CollectLevelFacts() {
  LevelFacts facts;
  if (auto* resources = engine::FindObjectOfType<game::ResourceManager>(true))
    facts.catalogue = resources->resourcesUsed;

  // Bought workers count as a start only if there is a price list to buy from; otherwise this
  // stays null and matches no station.
  const game::Station* boughtWorkersGoTo = nullptr;
  if (auto* workers = engine::FindObjectOfType<game::WorkerManager>(true); workers && !workers->workerPrices.empty())
    boughtWorkersGoTo = workers->startingStation.get();

  for (auto* station : engine::FindObjectsOfType<game::Station>(true)) {
    LevelFacts::Station s;
    s.path = PathOf(station);
    const game::StationWorkerManager* workers = station->stationWorkerManager.get();
    // A station without a worker manager can neither give nor take workers and has no positions.
    // It is then reported as unreachable, or as lacking positions if bought workers appear there.
    s.startsWithWorkers = (workers && workers->startingWorkers > 0) || station == boughtWorkersGoTo;
    s.pickupAllowed = station->workerPickupAllowed && workers && !workers->timeToWorkerPickUp.empty();
    s.deliveryAllowed = station->workerDeliveryAllowed && workers;
    s.hasWorkingPositions = workers && !workers->workingPositions.empty();
    facts.stations.push_back(std::move(s));
    // These are separate tests, not a chain, so a station that matches several types adds its
    // facts for each one.
    if (auto* site = dynamic_cast<game::ResourceSite*>(station))
      facts.producers.push_back({PathOf(site), site->resourceType});
    if (auto* workshop = dynamic_cast<game::AdvancedResourceSite*>(station)) {
      facts.producers.push_back({PathOf(workshop), workshop->makingResource});
      AddCosts(facts, *workshop, workshop->resourcesForProject);
    }
    if (dynamic_cast<game::MushroomStation*>(station)) facts.hasObjectiveStation = true;
  }
  for (auto* project : engine::FindObjectsOfType<game::Project>(true)) {
    AddCosts(facts, *project, project->resourcesForProject);
    if (auto* mushroom = dynamic_cast<game::MushroomProject*>(project))
      AddCosts(facts, *mushroom, mushroom->resourceValues);
    if (dynamic_cast<game::ObjectiveProject*>(project)) facts.hasObjectiveStation = true;
  }
  // Tracks with an open end are skipped. Their missing station would have an empty path, and two
  // such tracks would then seem to meet at the same place.
  if (auto* tracks = engine::FindObjectOfType<game::TrackController>(true))
    for (const auto& track : tracks->tracks)
      if (track && track->connectedSite0 && track->connectedSite1)
        facts.rails.push_back({PathOf(track->connectedSite0.get()), PathOf(track->connectedSite1.get())});
  facts.hasMoneyObjective = engine::FindObjectOfType<game::MoneyGatheringObjective>(true) != nullptr;
  facts.hasScriptedTutorial = engine::FindObjectOfType<game::ScriptedTutorial>(true) != nullptr;
  facts.hasTrains = engine::FindObjectOfType<game::TrainController>(true) != nullptr;
  if (auto* objective = engine::FindObjectOfType<game::GameObjective>(true)) {
    facts.hasObjective = true;
    facts.objectiveStation0 = PathOf(objective->station0.get());
    facts.objectiveStation1 = PathOf(objective->station1.get());
  }
  return facts;
}

}  // namespace app
