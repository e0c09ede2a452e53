#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/resource_types.h"
#include "game/workers/worker_status.h"

namespace engine {
class Animator;
class GameObject;
class PathAgent;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Resource;
class Station;
class Track;
class TrackController;
class WorkerPathfinder;
class WorkerSelector;

// A character that belongs to one station: it walks there, works at one of the station's working
// positions and, while the station waits for resources, fetches them one unit per trip from the
// nearest station with a spare unit. Special workers override the virtual operations.
class Worker : public engine::Component {
  RB_COMPONENT(Worker)

 public:
  enum class WorkerState : std::int32_t { idle = 0, walkingToWork = 1, working = 2, carrying = 3 };

  std::string specialID;
  engine::Ref<engine::GameObject> highlight;
  float moveSpeed = 1;
  float rideSpeed = 1;
  float buildingEfficiency = 1;
  float gatheringEfficiency = 1;
  engine::Ref<Resource> carryResource;
  WorkerStatus::StatusType statusResistance = WorkerStatus::StatusType::none;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<WorkerSelector> workerSelector;
  engine::Ref<engine::PathAgent> pathfinder;
  engine::Ref<WorkerPathfinder> workerPathfinder;
  engine::Ref<engine::GameObject> railCart;
  engine::Ref<engine::GameObject> workAnimation;
  float workEfficiency = 1;
  engine::Vec3 oneStepRotation{0, 0, 1};

  // run-time:
  WorkerState currentState = WorkerState::idle;
  engine::Ref<Station> assignedStation;
  engine::RoutineHandle resourceCarryingTask;
  engine::Transform* myTransform = nullptr;  // the worker's own transform
  engine::Ref<WorkerStatus> workerStatus;
  engine::RoutineHandle walkingTask;
  bool finishedWalking = false;
  bool finishedCurrentTask = false;
  bool leaningRight = false;
  bool removedReservedResource = false;
  bool removedToBringResource = false;
  engine::Ref<Station> reservedFrom;
  ResourceTypes reservedType = ResourceTypes::wood;

  // Bool parameters set on the worker's Animator, when it has one, for views that draw the
  // walk and the work.
  static constexpr std::string_view kWalkingParameter = "Walking";
  static constexpr std::string_view kWorkingParameter = "Working";
  // A walk that ends farther than this from its station starts again.
  static constexpr float kRewalkDistance = 3.f;

  void Fields(engine::FieldVisitor& v) override;

  // Spawned workers are sent to their station before their first frame, so the agent links
  // are made on creation.
  void Awake() override;
  void Start() override;
  void Update() override;
  // True when a fetch trip was started.
  virtual bool TryToBringNeededResource();
  virtual void TakeResource(ResourceTypes resourceToTake, Station* takingFrom);
  // (Re)assigns the worker and sends it there; the caller moves it between the stations' lists.
  virtual void SwitchStateToWorking(Station* stationToWorkAt);
  virtual void Fired();
  // Called at the end of every walk: hands a carried unit to the station walked to.
  virtual void DeliverResource(Station* endStation);
  virtual void MoveSpeedChanged();

  float GetBuildingEfficiency() const { return buildingEfficiency * workEfficiency; }
  float GetGatheringEfficiency() const { return gatheringEfficiency * workEfficiency; }
  // The path agent has arrived.
  void FinishedWalking() { finishedWalking = true; }

  // The nearest other station that has a spare unit of the kind; ties go to the earlier station
  // of the station manager's list. Null when none has one.
  Station* FindStationWithNeededResource(ResourceTypes resource) const;
  // The stations to pass through: built track is ridden as far ahead as it reaches, the rest is
  // walked; the list starts with startStation and ends with endStation.
  std::vector<Station*> GetMyRoute(Station* startStation, Station* endStation) const;

 protected:
  void ReserveResource(ResourceCountMap::Entry resource, Station* reserveFrom);
  // Gives back a reservation held at reservedFrom and a to-bring count taken from the station the
  // trip was for, so that neither ledger keeps a count for a trip that will not end in a delivery.
  void UndoReservation(Station* toBringStation);
  engine::Routine CarryResource(engine::Ref<Station> startStation, engine::Ref<Station> destinationStation,
                                ResourceTypes resourceToTake);
  engine::Routine GoToStation(engine::Ref<Station> endStation);
  // The phases of GoToStation.
  void SetOff();
  // The closest station, then the stations GetMyRoute passes through to endStation.
  std::vector<engine::Ref<Station>> PlanRoute(Station* endStation) const;
  static const Track* BuiltTrackBetween(const Station* from, const Station* to);
  static std::vector<engine::Vec2> RidePoints(const Track& track, const Station& from, const Station& to);
  // Sets off for the track's station unless already at its first point; true when walking.
  bool WalkToBoard(const Station& from, engine::Vec2 firstPoint);
  void BoardCart();
  // One frame's ride towards the point; false once there.
  bool RideTowards(engine::Vec2 point);
  void LeaveCart();
  // Only a worker going to work or fetching walks on to a point at the end station.
  bool IsHeadingFor(const Station* endStation) const;
  // Where the worker stands at the end: a working position, or the ledger's resource base.
  engine::Vec3 ArrivalPoint(Station& endStation) const;
  // Starts to work, or walks again when the walk ended too far off; hands over a carried unit.
  void Arrive(engine::Ref<Station> endStation);
  void PerformWalkingAnimation();
  void WorkAnimation();
  void WalkTo(engine::Vec3 point);
  void StopAgent();
  void SetAnimatorBool(std::string_view parameter, bool value);

 private:
  // Appends to route the stations of each ride along path (see GetMyRoute).
  static void AddRides(TrackController& tracks, const std::vector<Station*>& path, std::vector<Station*>& route);
  void HideWorkAnimation();
  engine::Ref<engine::Animator> animator_;  // in the worker's own object tree, found at set-up
};

inline constexpr std::array<std::string_view, 4> kWorkerStateNames = {"idle", "walkingToWork", "working", "carrying"};
inline std::span<const std::string_view> EnumNames(Worker::WorkerState) { return kWorkerStateNames; }

}  // namespace game
