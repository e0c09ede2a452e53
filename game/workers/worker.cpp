/*
 * Moves a worker between stations and keeps the resource counts of its fetch trips in step.
 * SwitchStateToWorking starts a GoToStation walk that ends in Arrive and the working state; from
 * there TryToBringNeededResource can reserve a unit elsewhere and start CarryResource, which runs
 * two such walks, out and back. Two flags link the routines: finishedWalking ends one stretch on
 * foot, finishedCurrentTask a whole GoToStation. currentState decides where a walk ends and what
 * arriving does, so it is set before the walk starts. The two removed flags record which ledger
 * counts must be given back if the trip is broken off.
 */
#include "game/workers/worker.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/path_agent.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/resource_manager.h"
#include "game/world/shortcut_controller.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_pathfinder.h"
#include "game/workers/worker_selector.h"

namespace game {

namespace {

constexpr float kMinEndReachedDistance = 0.05f;
constexpr float kMaxEndReachedDistance = 0.15f;
// Farther than this from a track's first point, the worker walks to the track's station first.
constexpr float kBoardingDistance = 0.1f;
// A rail-cart ride reaches a point when it is this close.
constexpr float kRidePointDistance = 0.01f;
// Euler angle beyond which the walking rock turns back.
constexpr float kRockLimit = 6.f;

float PlaneDistance(engine::Vec3 a, engine::Vec3 b) { return (engine::Vec2{a.x, a.y} - engine::Vec2{b.x, b.y}).Length(); }
float PlaneDistance(engine::Vec3 a, engine::Vec2 b) { return (engine::Vec2{a.x, a.y} - b).Length(); }

// Treats a missing station and a station without a ledger alike, so callers need one null check.
StationResourceManager* LedgerOf(Station* station) {
  return station ? station->stationResourceManager.get() : nullptr;
}

bool Contains(const std::vector<Station*>& route, const Station* station) {
  return std::find(route.begin(), route.end(), station) != route.end();
}

}  // namespace

void Worker::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, specialID);
  RB_FIELD(v, highlight);
  RB_FIELD(v, moveSpeed);
  RB_FIELD(v, rideSpeed);
  RB_FIELD(v, buildingEfficiency);
  RB_FIELD(v, gatheringEfficiency);
  RB_FIELD(v, carryResource);
  RB_FIELD(v, statusResistance);
  RB_FIELD(v, spriteRenderer);
  RB_FIELD(v, workerSelector);
  RB_FIELD(v, pathfinder);
  RB_FIELD(v, workerPathfinder);
  RB_FIELD(v, railCart);
  RB_FIELD(v, workAnimation);
  v.Field("currenState", currentState);
  RB_FIELD(v, assignedStation);
  RB_FIELD(v, workEfficiency);
  RB_FIELD(v, workerStatus);
  RB_FIELD(v, oneStepRotation);
  RB_FIELD(v, finishedWalking);
  RB_FIELD(v, finishedCurrentTask);
  RB_FIELD(v, leaningRight);
  RB_FIELD(v, removedReservedResource);
  RB_FIELD(v, removedToBringResource);
  RB_FIELD(v, reservedFrom);
  RB_FIELD(v, reservedType);
}

void Worker::Awake() {
  myTransform = &transform();
  // The two agent fields name one component; a template may fill in either.
  if (!workerPathfinder) workerPathfinder = pathfinder.As<WorkerPathfinder>();
  if (!workerPathfinder) workerPathfinder = GetComponent<WorkerPathfinder>();
  // Filled last, from whatever the lookups above found; without a WorkerPathfinder a missing agent
  // stays null, and the movement code checks for that.
  if (!pathfinder) pathfinder = engine::Ref<engine::PathAgent>(workerPathfinder.get());
}

void Worker::Start() {
  myTransform = &transform();
  if (workerPathfinder) workerPathfinder->worker = this;
  if (pathfinder) {
    pathfinder->endReachedDistance = engine::Random::Range(kMinEndReachedDistance, kMaxEndReachedDistance);
    // The agent keeps its own copy of the speed, so a later change of moveSpeed takes effect on
    // foot only through MoveSpeedChanged; rides read rideSpeed afresh on every step.
    pathfinder->maxSpeed = moveSpeed;
  }
  animator_ = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void Worker::Update() {
  if (currentState == WorkerState::working) {
    Station* station = assignedStation.get();
    // The station is asked on each frame spent in the working state, even while time stands still.
    // A time scale of 0 only holds the animation as it is; a false answer hides it.
    if (station && station->Working(this)) {
      if (engine::Time::timeScale > 0) WorkAnimation();
      return;
    }
  }
  HideWorkAnimation();
}

void Worker::WorkAnimation() {
  SetAnimatorBool(kWorkingParameter, true);
  if (!workAnimation) return;
  if (!workAnimation->activeSelf()) workAnimation->SetActive(true);
  // Scaled by time, not by frame: with the default step of 1 degree this turns 100 degrees a
  // second, or 2 degrees in a frame of 0.02 seconds.
  workAnimation->transform().localEulerAngles =
      workAnimation->transform().localEulerAngles + oneStepRotation * (engine::Time::deltaTime * 100.f);
}

void Worker::HideWorkAnimation() {
  SetAnimatorBool(kWorkingParameter, false);
  if (workAnimation && workAnimation->activeSelf()) workAnimation->SetActive(false);
}

void Worker::SwitchStateToWorking(Station* stationToWorkAt) {
  // Both routines stop first, because either one left running would go on changing currentState
  // and the finished flags under the new walk.
  walkingTask.Stop();
  resourceCarryingTask.Stop();
  // Must come before assignedStation changes: the to-bring count belongs to the old station. A
  // unit already in hand stays there and is delivered at the new one.
  UndoReservation(assignedStation.get());
  currentState = WorkerState::walkingToWork;
  walkingTask = StartRoutine(GoToStation(stationToWorkAt));
  assignedStation = stationToWorkAt;
}

void Worker::UndoReservation(Station* toBringStation) {
  // Each flag is cleared along with its count, so a second call changes nothing. If a station has
  // gone, its count is skipped but the flag still drops.
  if (removedReservedResource) {
    if (auto* source = LedgerOf(reservedFrom.get())) source->reservedResources[reservedType] -= 1;
    removedReservedResource = false;
  }
  if (removedToBringResource) {
    if (auto* own = LedgerOf(toBringStation)) own->resourcesToBring[reservedType] += 1;
    removedToBringResource = false;
  }
}

bool Worker::TryToBringNeededResource() {
  if (currentState != WorkerState::working) return false;
  auto* own = LedgerOf(assignedStation.get());
  if (!own) return false;
  const ResourceCountMap& toBring = own->resourcesToBring;  // read only: writes would drop the spare index
  for (const auto& entry : toBring) {
    // A kind that is not needed, or that no other station can spare, is passed over, so one
    // shortage does not block the kinds after it.
    if (entry.count <= 0) continue;
    if (Station* source = FindStationWithNeededResource(entry.resourceType)) {
      ReserveResource(entry, source);
      return true;
    }
  }
  return false;
}

Station* Worker::FindStationWithNeededResource(ResourceTypes resource) const {
  auto* stations = StationManager::instance();
  if (!stations) return nullptr;
  const engine::Vec3 here = transform().position();
  Station* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  // Only stations with a unit to spare can be chosen; they come in list order, so ties still go
  // to the earlier one.
  for (Station* station : stations->StationsWithSpare(resource)) {
    if (station == assignedStation.get()) continue;
    auto* ledger = LedgerOf(station);
    if (!ledger || !ledger->HasUnusedResource(resource)) continue;
    const float distance = PlaneDistance(here, station->transform().position());
    // The strict comparison keeps the earlier station on a tie, and the test for an empty best
    // accepts the first candidate at whatever distance.
    if (!best || distance < bestDistance) {
      best = station;
      bestDistance = distance;
    }
  }
  return best;
}

// Both stations must have a ledger, which TryToBringNeededResource and
// FindStationWithNeededResource have checked. The entry comes by value because giving back an old
// reservation can write to the very map it was read from.
void Worker::ReserveResource(ResourceCountMap::Entry resource, Station* reserveFrom) {
  // A reservation still held belongs to a trip that is over; give it back before taking a new one.
  UndoReservation(assignedStation.get());
  LedgerOf(assignedStation.get())->WentToBringResource(resource.resourceType);
  LedgerOf(reserveFrom)->reservedResources[resource.resourceType] += 1;
  removedReservedResource = true;
  removedToBringResource = true;
  // Source and kind are stored for UndoReservation, which may run long after this call. They
  // describe one reservation only, hence the undo above before they are overwritten.
  reservedFrom = reserveFrom;
  reservedType = resource.resourceType;
  resourceCarryingTask = StartRoutine(CarryResource(assignedStation, reservedFrom, resource.resourceType));
}

engine::Routine Worker::CarryResource(engine::Ref<Station> startStation, engine::Ref<Station> destinationStation,
                                      ResourceTypes resourceToTake) {
  walkingTask.Stop();
  // With this state the walk heads for the source's resource base instead of a working position,
  // and Arrive does not switch to working there.
  currentState = WorkerState::carrying;
  co_await engine::NextFrame();

  // Cleared before the walk starts, since a walk to a station that has gone can finish without
  // covering any ground.
  finishedCurrentTask = false;
  walkingTask = StartRoutine(GoToStation(destinationStation));
  while (!finishedCurrentTask) co_await engine::NextFrame();

  auto* source = LedgerOf(destinationStation.get());
  if (source && source->TakeResource(resourceToTake)) {
    TakeResource(resourceToTake, destinationStation.get());
  } else {
    // The unit went elsewhere meanwhile: free the station's count so the unit is fetched again.
    UndoReservation(startStation.get());
  }

  // The way back is an ordinary walk to work, with or without a unit in hand: Arrive hands over
  // what is carried and sets the working state.
  currentState = WorkerState::walkingToWork;
  finishedCurrentTask = false;
  walkingTask = StartRoutine(GoToStation(startStation));
  while (!finishedCurrentTask) co_await engine::NextFrame();
}

void Worker::TakeResource(ResourceTypes resourceToTake, Station* /*takingFrom*/) {
  if (carryResource) {
    carryResource->gameObject()->SetActive(true);
    carryResource->DisplayResource(resourceToTake, false);
  }
  // The unit has left the source, so the reservation is used up; from here on UndoReservation must
  // not lower the source's reserved count. The to-bring flag stays up until delivery.
  removedReservedResource = false;
}

void Worker::DeliverResource(Station* endStation) {
  Resource* token = carryResource.get();
  // The token's visibility is the record of a full hand. Walks that arrive without a unit, such as
  // the outward half of a fetch trip, end here.
  if (!token || !token->gameObject()->activeSelf()) return;
  auto* ledger = LedgerOf(endStation);
  if (!ledger) return;
  const ResourceTypes kind = token->currentlyDisplayed;
  ledger->AddResource(kind);
  if (auto* roster = WorkerManager::instance()) roster->resourcesCarried += 1;
  token->gameObject()->SetActive(false);
  // A trip that took its count at the start must not lower it again. After a reassignment on the
  // way the flag is already down, so a new station still waiting for 2 of this kind now waits for
  // 1.
  if (!removedToBringResource && ledger->resourcesToBring[kind] > 0) ledger->resourcesToBring[kind] -= 1;
  removedToBringResource = false;
}

void Worker::Fired() {
  Station* station = assignedStation.get();
  if (station && station->stationWorkerManager) station->stationWorkerManager->RemoveWorker(this);
  // The counts go back before the worker is destroyed; otherwise both ledgers would keep them for
  // a trip that cannot end.
  UndoReservation(station);
  engine::Destroy(gameObject());
}

void Worker::MoveSpeedChanged() {
  if (pathfinder) pathfinder->maxSpeed = moveSpeed;
}

std::vector<Station*> Worker::GetMyRoute(Station* startStation, Station* endStation) const {
  auto* tracks = TrackController::instance();
  std::vector<Station*> path;
  if (tracks) path = tracks->GetShortestRouteBetweenStations(startStation, endStation, true, TrackNetwork::rail);
  // Finished track all the way is one ride along that very route.
  if (!path.empty()) return path;
  auto* shortcuts = ShortcutController::instance();
  // A shortcut is tried only when built track does not cover the whole way, and it replaces any
  // mix of riding and walking with one direct leg.
  if (shortcuts && shortcuts->IsShortcutAvaiable(startStation, endStation)) return {startStation, endStation};
  if (tracks) path = tracks->GetShortestRouteBetweenStations(startStation, endStation, false, TrackNetwork::rail);

  std::vector<Station*> route{startStation};
  if (tracks) AddRides(*tracks, path, route);
  if (!Contains(route, endStation)) route.push_back(endStation);
  return route;
}

void Worker::AddRides(TrackController& tracks, const std::vector<Station*>& path, std::vector<Station*>& route) {
  const StationRouteGraph& rail = tracks.RouteGraphOf(TrackNetwork::rail);
  // From each stop, ride to the farthest later station of the path that finished track reaches:
  // a nearer one could lie on a built detour that passes the farther one and comes back.
  const auto farthestRideEnd = [&](std::size_t from) {
    for (std::size_t to = path.size() - 1; to > from; --to)
      if (rail.ConnectedByBuiltTrack(path[from], path[to])) return to;
    return from;
  };
  std::size_t i = 0;
  // Stops outside any ride are left out, so the worker walks past them. For a path A, B, C, D with
  // built track only from C to D, A and B add nothing, then C and D are appended, giving A, C, D
  // once GetMyRoute has put A first. An empty path never enters the loop, so path.size() - 1
  // cannot wrap round.
  while (i < path.size()) {
    const std::size_t j = farthestRideEnd(i);
    if (j == i) {
      ++i;
      continue;
    }
    for (Station* station : tracks.GetShortestRouteBetweenStations(path[i], path[j], true, TrackNetwork::rail))
      if (!Contains(route, station)) route.push_back(station);
    i = j;
  }
}

void Worker::WalkTo(engine::Vec3 point) {
  // Lowered before the new destination is set, so that an arrival reported for an earlier walk
  // does not end this one at once.
  finishedWalking = false;
  if (!pathfinder) return;
  pathfinder->isStopped = false;
  pathfinder->SetDestination(point);
  SetAnimatorBool(kWalkingParameter, true);
}

void Worker::StopAgent() {
  if (pathfinder) pathfinder->isStopped = true;
  SetAnimatorBool(kWalkingParameter, false);
}

// A trip runs in phases: plan the route, then for each leg either board and ride a built track
// or walk on to the next station of the route, then walk to the point of arrival and arrive.
engine::Routine Worker::GoToStation(engine::Ref<Station> endStation) {
  SetOff();
  // Stations may go while the worker is under way; keep references, not pointers.
  const std::vector<engine::Ref<Station>> route = PlanRoute(endStation.get());

  for (std::size_t leg = 1; leg < route.size(); ++leg) {
    // These pointers and the track are used only before the leg's first wait, as any of them may
    // be gone after it. The ride itself runs on its own list of points.
    Station* from = route[leg - 1].get();
    Station* to = route[leg].get();
    if (!from || !to) continue;
    if (const Track* track = BuiltTrackBetween(from, to)) {
      const std::vector<engine::Vec2> points = RidePoints(*track, *from, *to);
      if (WalkToBoard(*from, points.front()))
        while (!finishedWalking) co_await engine::NextFixedStep();
      BoardCart();
      for (const engine::Vec2 point : points)
        while (RideTowards(point)) co_await engine::NextFrame();
      LeaveCart();
    } else if (leg + 1 < route.size()) {
      // The last station needs no walk of its own: the walk to the arrival point goes there.
      WalkTo(to->transform().position());
      while (!finishedWalking) {
        co_await engine::NextFixedStep();
        PerformWalkingAnimation();
        co_await engine::NextFrame();
      }
      StopAgent();
    }
  }

  if (!IsHeadingFor(endStation.get())) {
    // CarryResource waits for this flag, so a walk that is given up has to raise it as well.
    finishedCurrentTask = true;
    co_return;
  }
  WalkTo(ArrivalPoint(*endStation));
  while (!finishedWalking) {
    PerformWalkingAnimation();
    co_await engine::NextFixedStep();
  }
  StopAgent();
  Arrive(endStation);
}

void Worker::SetOff() {
  // A walk stopped in the middle may have left the cart showing or the worker tilted, so each trip
  // starts by clearing both.
  if (railCart) railCart->SetActive(false);
  myTransform->localEulerAngles = {};
}

std::vector<engine::Ref<Station>> Worker::PlanRoute(Station* endStation) const {
  if (!endStation) return {};
  Station* start = nullptr;
  if (auto* stations = StationManager::instance()) {
    const engine::Vec3 here = myTransform->position();
    start = stations->GetClosestStation({here.x, here.y});
  }
  const std::vector<Station*> route = GetMyRoute(start, endStation);
  return {route.begin(), route.end()};
}

const Track* Worker::BuiltTrackBetween(const Station* from, const Station* to) {
  auto* tracks = TrackController::instance();
  const Track* track = tracks ? tracks->GetTrack(from, to, TrackNetwork::rail) : nullptr;
  // Track that is planned but not yet built counts as none, and the leg is walked.
  return track && track->trackBuilt ? track : nullptr;
}

std::vector<engine::Vec2> Worker::RidePoints(const Track& track, const Station& from, const Station& to) {
  std::vector<engine::Vec2> points = track.GetTrackSteps(&from);
  // The result must never be empty, because GoToStation reads its first point to decide on
  // boarding.
  if (points.empty()) {
    // A track without way points is ridden straight from end to end.
    const engine::Vec3 a = from.transform().position(), b = to.transform().position();
    points = {{a.x, a.y}, {b.x, b.y}};
  }
  return points;
}

bool Worker::WalkToBoard(const Station& from, engine::Vec2 firstPoint) {
  if (PlaneDistance(myTransform->position(), firstPoint) <= kBoardingDistance) return false;
  WalkTo(from.transform().position());
  return true;
}

void Worker::BoardCart() {
  StopAgent();
  if (railCart) railCart->SetActive(true);
}

bool Worker::RideTowards(engine::Vec2 point) {
  const engine::Vec3 here = myTransform->position();
  // The step is capped at the point: at speed 1 and 0.02 seconds a frame, a point 0.055 away is
  // reached in three moves (0.035 left, 0.015 left, there), and the fourth call returns false.
  if (PlaneDistance(here, point) <= kRidePointDistance) return false;
  // Never past the point: an overshooting step could swing round it for ever.
  engine::Vec3 next =
      engine::Vec3::MoveTowards({here.x, here.y, 0}, {point.x, point.y, 0}, rideSpeed * engine::Time::deltaTime);
  next.z = 0;
  myTransform->SetPosition(next);
  return true;
}

void Worker::LeaveCart() {
  if (railCart) railCart->SetActive(false);
  // Undoes the stop made by BoardCart, which kept the agent from steering while the ride set the
  // position directly.
  if (pathfinder) pathfinder->isStopped = false;
}

bool Worker::IsHeadingFor(const Station* endStation) const {
  return endStation && (currentState == WorkerState::walkingToWork || currentState == WorkerState::carrying);
}

engine::Vec3 Worker::ArrivalPoint(Station& endStation) const {
  // A worker on its way to work gets a working position. A fetching one goes to the resource base,
  // or to the station itself when there is no base.
  if (currentState == WorkerState::walkingToWork) {
    const engine::Vec2 position = endStation.stationWorkerManager->GetWorkingPosition();
    return {position.x, position.y, 0};
  }
  auto* ledger = LedgerOf(&endStation);
  engine::Vec3 target =
      ledger && ledger->resourceBase ? ledger->resourceBase->transform().position() : endStation.transform().position();
  target.z = 0;
  return target;
}

void Worker::Arrive(engine::Ref<Station> endStation) {
  Station* end = endStation.get();
  if (end && currentState == WorkerState::walkingToWork) {
    // The state stays walkingToWork on a repeat, so the next walk asks for a fresh working
    // position.
    if (PlaneDistance(myTransform->position(), end->transform().position()) > kRewalkDistance) {
      walkingTask = StartRoutine(GoToStation(endStation));
    } else {
      currentState = WorkerState::working;
    }
  }
  // Harmless at the source of a fetch trip: CarryResource shows the token only after this walk has
  // finished, so there is nothing to hand over yet.
  if (end) DeliverResource(end);
  finishedCurrentTask = true;
}

void Worker::PerformWalkingAnimation() {
  engine::Vec3 angles = myTransform->localEulerAngles;
  // Brings the angle into a range around 0, so that 357 counts as -3. Otherwise a lean to the
  // negative side would read as far beyond the upper limit and the rock would not swing evenly
  // between -6 and 6.
  if (angles.z > 90) angles.z -= 360;
  if (leaningRight) {
    angles = angles + oneStepRotation;
    if (angles.z >= kRockLimit) leaningRight = false;
  } else {
    angles = angles - oneStepRotation;
    if (angles.z <= -kRockLimit) leaningRight = true;
  }
  myTransform->localEulerAngles = angles;
}

void Worker::SetAnimatorBool(std::string_view parameter, bool value) {
  // Writes only on a change, as this is called every frame; a worker without an Animator is left
  // alone.
  if (animator_ && animator_->GetBool(parameter) != value) animator_->SetBool(parameter, value);
}

}  // namespace game
