/*
 * Runs a station frame by frame and checks how workers are picked up from it, how it hands out
 * working positions, and how its queued projects are paid for, built and replaced. A test adds
 * stations, projects and workers to the shared level, calls Build, then moves time on with
 * RunFrames and reads fields and on-screen text. Frame counts are chosen to land just below and
 * just above a time limit. Stock is put straight into the ledger before StartProject, because that
 * call pays for the project.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"
#include "game/world/selection_menu.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunFrames;
using testing_support::StationOptions;
using testing_support::StationParts;

constexpr float kFrame = 0.04f;

class StationTest : public ::testing::Test {
 protected:
  StationTest() { level.Catalogue({ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::sand}); }

  // A project component on the station's object with an authored cost and work time.
  template <class P = Project>
  P* AddProject(const StationParts<>& at, std::vector<ProjectResources> cost, float workTime) {
    // This fills in the component but does not queue it. A project enters the queue through
    // StartProject, or by itself on the first frame if it is an ObjectiveProject.
    auto* project = at.object()->AddComponent<P>();
    project->myStation = at.station;
    project->resourcesForProject = std::move(cost);
    project->projectWorkTime = workTime;
    return project;
  }

  std::vector<Worker*> PlaceWorkers(const StationParts<>& at, int count) {
    std::vector<Worker*> workers;
    for (int i = 0; i < count; ++i) {
      Worker* worker = level.AddWorker("Worker" + std::to_string(i), {0, 0});
      LevelBuilder::PlaceWorker(worker, at);
      workers.push_back(worker);
    }
    return workers;
  }

  // Members are destroyed in reverse order, so the runtime must stay above level: it then still
  // exists while the level is torn down.
  engine::Runtime runtime;
  LevelBuilder level;
};

// Holding the pointer on a station picks its workers in list order, one per pick-up time.
class StationPickUpTest : public StationTest {
 protected:
  // The base class has already built level and its catalogue, so the station can be made here. The
  // workers are placed before Build, and each test starts with three of them assigned.
  StationPickUpTest() : a(level.AddStation("A", {0, 0})) {
    assigner = level.Assigner();
    workers = PlaceWorkers(a, 3);
    level.Build();
    RunFrames(runtime, 1, kFrame);  // first-frame set-up
  }

  std::size_t Dragged() const { return assigner->currentlyAssigningWorkers.size(); }
  void Hold() {
    a.station->OnPointerEnter({});
    a.station->OnPointerDown({});
  }

  StationParts<> a;
  WorkerAssigner* assigner = nullptr;
  std::vector<Worker*> workers;
};

// The first pick comes between 0.28 s and 0.32 s of holding. The count then starts again: 0.16 s
// is too little for the second pick and 0.24 s is enough. Each pick takes the front worker and
// lowers the label, from 3 to 2 to 1.
TEST_F(StationPickUpTest, PicksOneWorkerPerPickUpTimeUpToTheListLength) {
  Hold();
  RunFrames(runtime, 7, kFrame);  // 0.28 s
  EXPECT_EQ(Dragged(), 0u);
  RunFrames(runtime, 1, kFrame);  // 0.32 s
  ASSERT_EQ(Dragged(), 1u);
  EXPECT_EQ(assigner->currentlyAssigningWorkers[0].get(), workers[0]);
  EXPECT_EQ(a.canvas->assignedWorkerCount->text, "2");
  EXPECT_EQ(assigner->startingStation.get(), a.station);

  RunFrames(runtime, 4, kFrame);  // a further 0.16 s
  EXPECT_EQ(Dragged(), 1u);
  RunFrames(runtime, 2, kFrame);  // 0.24 s
  ASSERT_EQ(Dragged(), 2u);
  EXPECT_EQ(assigner->currentlyAssigningWorkers[1].get(), workers[1]);
  EXPECT_EQ(a.canvas->assignedWorkerCount->text, "1");

  // Two more seconds pick nobody although one worker is left. The number of entries in
  // timeToWorkerPickUp limits a drag, not the number of workers present.
  RunFrames(runtime, 50, kFrame);
  EXPECT_EQ(Dragged(), 2u) << "two pick-up times cap the drag at two workers";
  EXPECT_FALSE(StationManager::instance()->multiworkerUsed);
}

// A release stops the count without clearing it. Five frames give 0.2 s, the 20 frames after the
// release add nothing, and three more make 0.32 s, enough for a pick. From zero, those three would
// give only 0.12 s.
TEST_F(StationPickUpTest, ReleasingKeepsTheHoldTimeForTheNextHold) {
  Hold();
  RunFrames(runtime, 5, kFrame);  // 0.2 s
  a.station->OnPointerUp({});
  RunFrames(runtime, 20, kFrame);
  EXPECT_FLOAT_EQ(a.station->timeFromLastWorker, 5 * kFrame);
  EXPECT_EQ(Dragged(), 0u);
  a.station->OnPointerDown({});
  RunFrames(runtime, 3, kFrame);  // 0.32 s in all
  EXPECT_EQ(Dragged(), 1u);
}

TEST_F(StationPickUpTest, AThirdPickInOneDragMarksMultiworkerUse) {
  // Three entries allow three picks. At 0.04 s a frame, a wait of 0.1 s ends on the third frame,
  // so the picks fall on frames 3, 6 and 9, and multiworkerUsed is still false after the second.
  a.workers->timeToWorkerPickUp = {0.1f, 0.1f, 0.1f};
  Hold();
  RunFrames(runtime, 6, kFrame);
  EXPECT_EQ(Dragged(), 2u);
  EXPECT_FALSE(StationManager::instance()->multiworkerUsed);
  RunFrames(runtime, 3, kFrame);
  EXPECT_EQ(Dragged(), 3u);
  EXPECT_TRUE(StationManager::instance()->multiworkerUsed);
}

TEST_F(StationPickUpTest, AStationRefusingDeliveriesIsNeverPickedFrom) {
  a.station->workerDeliveryAllowed = false;
  Hold();
  RunFrames(runtime, 30, kFrame);
  EXPECT_FALSE(a.station->pointerIsOver);
  EXPECT_EQ(Dragged(), 0u);
}

TEST_F(StationPickUpTest, PressingWhileTheMenuIsOpenDoesNotGather) {
  auto* menu = LevelBuilder::Child(a.canvas->gameObject(), "Menu")->AddComponent<SelectionMenu>();
  a.canvas->selectionMenu = menu;
  menu->gameObject()->SetActive(true);
  // The press is ignored while the menu's object is active and works once it is inactive. Leaving
  // the station ends the gathering even without a release.
  a.station->OnPointerDown({});
  EXPECT_FALSE(a.station->gatherWorkers);
  menu->gameObject()->SetActive(false);
  a.station->OnPointerDown({});
  EXPECT_TRUE(a.station->gatherWorkers);
  a.station->OnPointerExit({});
  EXPECT_FALSE(a.station->gatherWorkers);
}

TEST_F(StationTest, WorkingPositionsStartAfterTheFirstAndWrap) {
  StationOptions options;
  options.workingPositions = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  auto a = level.AddStation("A", {10, 20}, options);
  level.Build();
  std::vector<engine::Vec2> handedOut;
  // Each call moves on one entry before it returns, so the indices run 1, 2, 3, 0, 1. Entries are
  // offsets from the station: at (10, 20), entry 1 is (1, 0) and gives (11, 20), on the first call
  // and again on the fifth.
  for (int i = 0; i < 5; ++i) handedOut.push_back(a.workers->GetWorkingPosition());
  const std::vector<engine::Vec2> expected = {{11, 20}, {10, 19}, {9, 20}, {10, 21}, {11, 20}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(handedOut[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(handedOut[i].y, expected[i].y) << i;
  }
}

TEST_F(StationTest, ASinglePositionIsAlwaysHandedOut) {
  auto a = level.AddStation("A", {0, 0});
  level.Build();
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(a.workers->GetWorkingPosition().y, 1);
  EXPECT_EQ(a.workers->lastUsedPos, 0);
}

TEST_F(StationTest, RemovingAWorkerTakesOnlyItsFirstOccurrence) {
  auto a = level.AddStation("A", {0, 0});
  auto workers = PlaceWorkers(a, 2);
  level.Build();
  Worker* stranger = level.AddWorker("Stranger", {0, 0});
  a.workers->RemoveWorker(stranger);
  EXPECT_EQ(a.workers->AssignedCount(), 2u);
  a.workers->RemoveWorker(workers[0]);
  ASSERT_EQ(a.workers->AssignedCount(), 1u);
  EXPECT_EQ(a.workers->assignedWorkers[0].get(), workers[1]);
  EXPECT_EQ(a.canvas->assignedWorkerCount->text, "1");
}

TEST_F(StationTest, AProjectQueuedBehindTheObjectiveGoesFirstAndRestartsTheWorkTime) {
  auto a = level.AddStation("A", {0, 0});
  auto* objective = AddProject<ObjectiveProject>(a, {{ResourceTypes::wood, 12}}, 9);
  a.railroad->resourcesForProject = {{ResourceTypes::metal, 1}};
  a.railroad->projectWorkTime = 4;
  level.Tracks();
  level.Build();
  RunFrames(runtime, 1, kFrame);  // the objective queues itself
  ASSERT_EQ(a.station->FirstProject(), objective);
  // 5 differs from both work times, 9 and 4, so the 4 expected below can only come from the
  // railroad project.
  a.station->currentWorkTimeLeft = 5;  // some work done on the objective

  a.station->StartRailroadProject();
  ASSERT_EQ(a.station->currentProjects.size(), 2u);
  EXPECT_EQ(a.station->currentProjects[0].get(), a.railroad);
  EXPECT_EQ(a.station->currentProjects[1].get(), objective);
  EXPECT_FLOAT_EQ(a.station->currentWorkTimeLeft, 4);
  EXPECT_EQ(a.ledger->neededResources[ResourceTypes::wood], 12);
  EXPECT_EQ(a.ledger->neededResources[ResourceTypes::metal], 1);
}

TEST_F(StationTest, ASecondOrdinaryProjectWaitsBehindTheFirst) {
  auto a = level.AddStation("A", {0, 0});
  auto* first = AddProject(a, {{ResourceTypes::wood, 1}}, 3);
  auto* second = AddProject(a, {{ResourceTypes::metal, 1}}, 7);
  level.Build();
  a.station->StartProject(first);
  a.station->currentWorkTimeLeft = 2;
  a.station->StartProject(second);
  EXPECT_EQ(a.station->FirstProject(), first);
  EXPECT_FLOAT_EQ(a.station->currentWorkTimeLeft, 2);
}

TEST_F(StationTest, PaidWorkFallsByTheSumOfTheWorkersEfficiencies) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = AddProject(a, {{ResourceTypes::wood, 1}}, 10);
  auto workers = PlaceWorkers(a, 2);
  // The two workers do 1 + 1.5 = 2.5 of work per second. After one second 7.5 of the 10 is left,
  // and the bar, which shows work done, stands at 0.25.
  workers[1]->buildingEfficiency = 1.5f;
  level.Build();
  RunFrames(runtime, 1, kFrame);
  // The wood must lie in the site before StartProject. Without it the project would stay unpaid
  // and the workers would not count as working.
  a.ledger->resourcesInSite[ResourceTypes::wood] = 1;
  a.station->StartProject(project);
  ASSERT_TRUE(project->resourcesPaid);
  RunFrames(runtime, 25, kFrame);  // 1 s
  EXPECT_NEAR(a.station->currentWorkTimeLeft, 10 - 2.5f, 1e-3);
  EXPECT_TRUE(a.station->Working(workers[0]));
  EXPECT_NEAR(a.canvas->projectFill->fillAmount(), 2.5f / 10, 0.01);

  RunFrames(runtime, 100, kFrame);  // 4 s more: 12.5 of work
  EXPECT_TRUE(project->projectCompleted);
  EXPECT_TRUE(a.station->currentProjects.empty());
  EXPECT_FALSE(a.station->Working(workers[0]));
  EXPECT_FLOAT_EQ(a.canvas->projectFill->fillAmount(), 0);
}

TEST_F(StationTest, WorkThatEndsOnExactlyZeroCompletesTheProject) {
  // 2 s of work at 0.25 s frames leaves exactly 0 after the eighth frame of building.
  auto a = level.AddStation("A", {0, 0});
  auto* first = AddProject(a, {{ResourceTypes::wood, 1}}, 2);
  auto* second = AddProject(a, {{ResourceTypes::metal, 1}}, 3);
  PlaceWorkers(a, 1);
  level.Build();
  RunFrames(runtime, 1, 0.25f);
  a.ledger->resourcesInSite[ResourceTypes::wood] = 1;
  a.station->StartProject(first);
  a.station->StartProject(second);
  ASSERT_TRUE(first->resourcesPaid);
  // Steps of 0.25 are exact in binary, so seven of them take exactly 1.75 from the 2. A step such
  // as kFrame would leave rounding error and could miss zero.
  RunFrames(runtime, 7, 0.25f);
  EXPECT_FALSE(first->projectCompleted) << "a quarter second of work is left";
  RunFrames(runtime, 1, 0.25f);
  EXPECT_TRUE(first->projectCompleted);
  EXPECT_EQ(a.station->FirstProject(), second);
  EXPECT_FLOAT_EQ(a.station->currentWorkTimeLeft, 3);
}

TEST_F(StationTest, AnUnpaidProjectSendsTheWorkerToFetchAndShowsNoWork) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = AddProject(a, {{ResourceTypes::wood, 1}}, 10);
  auto workers = PlaceWorkers(a, 1);
  level.Build();
  RunFrames(runtime, 1, kFrame);
  a.station->StartProject(project);
  EXPECT_FALSE(a.station->Working(workers[0]));
  EXPECT_FLOAT_EQ(a.station->currentWorkTimeLeft, 10);
  EXPECT_EQ(a.ledger->resourcesToBring[ResourceTypes::wood], 1) << "nowhere to fetch from: nothing reserved";
}

TEST_F(StationTest, TheNextProjectIsPaidAtOnceWhenItsUnitsAlreadyLieInSite) {
  auto a = level.AddStation("A", {0, 0});
  auto* first = AddProject(a, {{ResourceTypes::wood, 1}}, 0.1f);
  auto* second = AddProject(a, {{ResourceTypes::metal, 2}}, 5);
  PlaceWorkers(a, 1);
  level.Build();
  RunFrames(runtime, 1, kFrame);
  // A surplus wood keeps the to-bring sum at -1, so no fill would ever run for the second project.
  a.ledger->resourcesInSite[ResourceTypes::wood] = 2;
  a.ledger->resourcesInSite[ResourceTypes::metal] = 2;
  a.station->StartProject(first);
  a.station->StartProject(second);
  ASSERT_TRUE(first->resourcesPaid);
  EXPECT_FALSE(second->resourcesPaid) << "only the first project is ever paid";
  EXPECT_EQ(a.ledger->GetResourcesToBringCount(), -1);
  // The first project's 0.1 s of work ends on the third frame, at 0.12 s. The second then moves to
  // the front and is paid from the two metal in the site, leaving none.
  RunFrames(runtime, 4, kFrame);
  ASSERT_EQ(a.station->FirstProject(), second);
  EXPECT_TRUE(second->resourcesPaid);
  EXPECT_EQ(a.ledger->resourcesInSite[ResourceTypes::metal], 0);
  RunFrames(runtime, 25, kFrame);
  // The four frames above are one more than the first project needed, so this one may already have
  // lost 0.04 before the second began. The tolerance of 0.05 covers that.
  EXPECT_NEAR(a.station->currentWorkTimeLeft, 4, 0.05) << "the workers build it";
}

}  // namespace
}  // namespace game
