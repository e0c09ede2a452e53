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

StationResourceManager* LedgerOf(Station* station) {
  return station ? station->stationResourceManager.get() : nullptr;
}

bool Contains(const std::vector<Station*>& route, const Station* station) {
  return std::find(route.begin(), route.end(), station) != route.end();
}

}  // namespace

std::span<const std::string_view> EnumNames(Worker::WorkerState) {
  static constexpr std::array<std::string_view, 4> names = {"idle", "walkingToWork", "working", "carrying"};
  return names;
}

void Worker::Fields(engine::FieldVisitor& v) {
  v.Field("specialID", specialID);
  v.Field("highlight", highlight);
  v.Field("moveSpeed", moveSpeed);
  v.Field("rideSpeed", rideSpeed);
  v.Field("buildingEfficiency", buildingEfficiency);
  v.Field("gatheringEfficiency", gatheringEfficiency);
  v.Field("carryResource", carryResource);
  v.Field("statusResistance", statusResistance);
  v.Field("spriteRenderer", spriteRenderer);
  v.Field("workerSelector", workerSelector);
  v.Field("pathfinder", pathfinder);
  v.Field("workerPathfinder", workerPathfinder);
  v.Field("railCart", railCart);
  v.Field("workAnimation", workAnimation);
  v.Field("currenState", currenState);
  v.Field("assignedStation", assignedStation);
  v.Field("workEfficiency", workEfficiency);
  v.Field("workerStatus", workerStatus);
  v.Field("oneStepRotation", oneStepRotation);
  v.Field("finishedWalking", finishedWalking);
  v.Field("finishedCurrentTask", finishedCurrentTask);
  v.Field("leaningRight", leaningRight);
  v.Field("removedReservedResource", removedReservedResource);
  v.Field("removedToBringResource", removedToBringResource);
  v.Field("reservedFrom", reservedFrom);
  v.Field("reservedType", reservedType);
}

void Worker::Awake() {
  myTransform = &transform();
  // The two agent fields name one component; a template may fill in either.
  if (!workerPathfinder) workerPathfinder = pathfinder.As<WorkerPathfinder>();
  if (!workerPathfinder) workerPathfinder = GetComponent<WorkerPathfinder>();
  if (!pathfinder) pathfinder = engine::Ref<engine::PathAgent>(workerPathfinder.get());
}

void Worker::Start() {
  myTransform = &transform();
  if (workerPathfinder) workerPathfinder->worker = this;
  if (pathfinder) {
    pathfinder->endReachedDistance = engine::Random::Range(kMinEndReachedDistance, kMaxEndReachedDistance);
    pathfinder->maxSpeed = moveSpeed;
  }
  animator_ = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void Worker::Update() {
  if (currenState == WorkerState::working) {
    Station* station = assignedStation.get();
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
  workAnimation->transform().localEulerAngles =
      workAnimation->transform().localEulerAngles + oneStepRotation * (engine::Time::deltaTime * 100.f);
}

void Worker::HideWorkAnimation() {
  SetAnimatorBool(kWorkingParameter, false);
  if (workAnimation && workAnimation->activeSelf()) workAnimation->SetActive(false);
}

void Worker::SwitchStateToWorking(Station* stationToWorkAt) {
  walkingTask.Stop();
  resourceCarryingTask.Stop();
  UndoReservation(assignedStation.get());
  currenState = WorkerState::walkingToWork;
  walkingTask = StartRoutine(GoToStation(stationToWorkAt));
  assignedStation = stationToWorkAt;
}

void Worker::UndoReservation(Station* toBringStation) {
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
  if (currenState != WorkerState::working) return false;
  auto* own = LedgerOf(assignedStation.get());
  if (!own) return false;
  for (const auto& entry : own->resourcesToBring) {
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
  for (const auto& ref : stations->allStations) {
    Station* station = ref.get();
    if (!station || station == assignedStation.get()) continue;
    auto* ledger = LedgerOf(station);
    if (!ledger || !ledger->HasUnusedResource(resource)) continue;
    const float distance = PlaneDistance(here, station->transform().position());
    if (!best || distance < bestDistance) {
      best = station;
      bestDistance = distance;
    }
  }
  return best;
}

void Worker::ReserveResource(ResourceCountMap::Entry resource, Station* reserveFrom) {
  // A reservation still held belongs to a trip that is over; give it back before taking a new one.
  UndoReservation(assignedStation.get());
  LedgerOf(assignedStation.get())->WentToBringResource(resource.resourceType);
  LedgerOf(reserveFrom)->reservedResources[resource.resourceType] += 1;
  removedReservedResource = true;
  removedToBringResource = true;
  reservedFrom = reserveFrom;
  reservedType = resource.resourceType;
  resourceCarryingTask = StartRoutine(CarryResource(assignedStation, reservedFrom, resource.resourceType));
}

engine::Routine Worker::CarryResource(engine::Ref<Station> startStation, engine::Ref<Station> destinationStation,
                                      ResourceTypes resourceToTake) {
  walkingTask.Stop();
  currenState = WorkerState::carrying;
  co_await engine::NextFrame();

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

  currenState = WorkerState::walkingToWork;
  finishedCurrentTask = false;
  walkingTask = StartRoutine(GoToStation(startStation));
  while (!finishedCurrentTask) co_await engine::NextFrame();
}

void Worker::TakeResource(ResourceTypes resourceToTake, Station* /*takingFrom*/) {
  if (carryResource) {
    carryResource->gameObject()->SetActive(true);
    carryResource->DisplayResource(resourceToTake, false);
  }
  removedReservedResource = false;
}

void Worker::DeliverResource(Station* endStation) {
  Resource* token = carryResource.get();
  if (!token || !token->gameObject()->activeSelf()) return;
  auto* ledger = LedgerOf(endStation);
  if (!ledger) return;
  const ResourceTypes kind = token->currentlyDisplayed;
  ledger->AddResource(kind);
  if (auto* roster = WorkerManager::instance()) roster->resourcesCarried += 1;
  token->gameObject()->SetActive(false);
  if (!removedToBringResource && ledger->resourcesToBring[kind] > 0) ledger->resourcesToBring[kind] -= 1;
  removedToBringResource = false;
}

void Worker::Fired() {
  Station* station = assignedStation.get();
  if (station && station->stationWorkerManager) station->stationWorkerManager->RemoveWorker(this);
  UndoReservation(station);
  engine::Destroy(gameObject());
}

void Worker::MoveSpeedChanged() {
  if (pathfinder) pathfinder->maxSpeed = moveSpeed;
}

std::vector<Station*> Worker::GetMyRoute(Station* startStation, Station* endStation) const {
  auto* tracks = TrackController::instance();
  auto search = [tracks](Station* from, Station* to, bool onlyBuiltTrack) {
    return tracks ? tracks->GetShortestRouteBetweenStations(from, to, onlyBuiltTrack, false) : std::vector<Station*>{};
  };

  std::vector<Station*> path = search(startStation, endStation, true);
  if (path.empty()) {
    auto* shortcuts = ShortcutController::instance();
    if (shortcuts && shortcuts->IsShortcutAvaiable(startStation, endStation)) return {startStation, endStation};
    path = search(startStation, endStation, false);
  }

  std::vector<Station*> route{startStation};
  std::size_t i = 0;
  while (i < path.size()) {
    bool jumped = false;
    for (std::size_t j = path.size() - 1; j > i; --j) {
      const std::vector<Station*> ride = search(path[i], path[j], true);
      if (ride.empty()) continue;
      for (Station* station : ride)
        if (!Contains(route, station)) route.push_back(station);
      i = j;
      jumped = true;
      break;
    }
    if (!jumped) ++i;
  }
  if (!Contains(route, endStation)) route.push_back(endStation);
  return route;
}

void Worker::WalkTo(engine::Vec3 point) {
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

engine::Routine Worker::GoToStation(engine::Ref<Station> endStation) {
  if (railCart) railCart->SetActive(false);
  myTransform->localEulerAngles = {};

  Station* start = nullptr;
  if (auto* stations = StationManager::instance()) {
    const engine::Vec3 here = myTransform->position();
    start = stations->GetClosestStation({here.x, here.y});
  }
  const std::vector<Station*> startRoute = endStation ? GetMyRoute(start, endStation.get()) : std::vector<Station*>{};
  // Stations may go while the worker is under way; keep references, not pointers.
  const std::vector<engine::Ref<Station>> route(startRoute.begin(), startRoute.end());

  for (std::size_t i = 1; i < route.size(); ++i) {
    Station* a = route[i - 1].get();
    Station* b = route[i].get();
    if (!a || !b) continue;
    auto* tracks = TrackController::instance();
    Track* track = tracks ? tracks->GetTrack(a, b, false) : nullptr;
    if (track && track->trackBuilt) {
      std::vector<engine::Vec2> points = track->GetTrackSteps(a);
      if (points.empty()) {
        // A track without way points is ridden straight from end to end.
        const engine::Vec3 pa = a->transform().position(), pb = b->transform().position();
        points = {{pa.x, pa.y}, {pb.x, pb.y}};
      }
      if (PlaneDistance(myTransform->position(), points.front()) > kBoardingDistance) {
        WalkTo(a->transform().position());
        while (!finishedWalking) co_await engine::NextFixedStep();
      }
      StopAgent();
      if (railCart) railCart->SetActive(true);
      for (const engine::Vec2 point : points) {
        while (PlaneDistance(myTransform->position(), point) > kRidePointDistance) {
          const engine::Vec3 here = myTransform->position();
          // Never past the point: an overshooting step could swing round it for ever.
          engine::Vec3 next = engine::Vec3::MoveTowards({here.x, here.y, 0}, {point.x, point.y, 0},
                                                        rideSpeed * engine::Time::deltaTime);
          next.z = 0;
          myTransform->SetPosition(next);
          co_await engine::NextFrame();
        }
      }
      if (railCart) railCart->SetActive(false);
      if (pathfinder) pathfinder->isStopped = false;
    } else if (i + 1 < route.size()) {
      WalkTo(b->transform().position());
      while (!finishedWalking) {
        co_await engine::NextFixedStep();
        PerformWalkingAnimation();
        co_await engine::NextFrame();
      }
      StopAgent();
    }
  }

  Station* end = endStation.get();
  if (!end || (currenState != WorkerState::walkingToWork && currenState != WorkerState::carrying)) {
    finishedCurrentTask = true;
    co_return;
  }

  engine::Vec3 target;
  if (currenState == WorkerState::walkingToWork) {
    const engine::Vec2 position = end->stationWorkerManager->GetWorkingPosition();
    target = {position.x, position.y, 0};
  } else {
    auto* ledger = LedgerOf(end);
    target = ledger && ledger->resourceBase ? ledger->resourceBase->transform().position() : end->transform().position();
    target.z = 0;
  }
  WalkTo(target);
  while (!finishedWalking) {
    PerformWalkingAnimation();
    co_await engine::NextFixedStep();
  }
  StopAgent();

  end = endStation.get();
  if (!end) {
    finishedCurrentTask = true;
    co_return;
  }
  if (currenState == WorkerState::walkingToWork) {
    if (PlaneDistance(myTransform->position(), end->transform().position()) > kRewalkDistance) {
      walkingTask = StartRoutine(GoToStation(endStation));
    } else {
      currenState = WorkerState::working;
    }
  }
  DeliverResource(end);
  finishedCurrentTask = true;
}

void Worker::PerformWalkingAnimation() {
  engine::Vec3 angles = myTransform->localEulerAngles;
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
  if (animator_ && animator_->GetBool(parameter) != value) animator_->SetBool(parameter, value);
}

}  // namespace game
