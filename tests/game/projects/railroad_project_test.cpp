/*
 * Takes rail and aqueduct projects through the calls a player's clicks cause, then checks what a
 * completed track changes elsewhere: station prompts, built counters, the water connection, worker
 * refills and quest payouts. The base fixture owns the runtime and the level builder, and the
 * derived fixtures add their stations and tracks in their constructors. A test can therefore still
 * alter tracks or add objects before it calls level.Build() and runs a frame. After that,
 * BuildTrack carries a project from selection to completion, and the results are read from the
 * fields of stations, projects and tracks.
 */
#include "game/projects/railroad_project.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/timer.h"
#include "game/flow/tutorial_controller.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_status.h"
#include "game/world/water_station.h"
#include "tests/game/workers/worker_templates.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunFrames;
using testing_support::StationOptions;
using testing_support::StationParts;

class TrackProjectTest : public ::testing::Test {
 protected:
  // Runs before the constructor of a derived fixture, so the resource catalogue is set by the time
  // that one adds stations.
  TrackProjectTest() { level.Catalogue({ResourceTypes::wood}); }

  // Sets the link in both directions, project to station and station to project. The rail project
  // already comes with the station parts; the aqueduct project has to be added this way.
  AqueductProject* AddAqueductProject(const StationParts<>& parts) {
    auto* project = LevelBuilder::Child(parts.object(), "Aqueduct")->AddComponent<AqueductProject>();
    project->myStation = parts.station;
    parts.station->aqueductProject = project;
    return project;
  }

  // Plans and starts the track from `from` to `to` as the player does, then finishes it by hand
  // (the stations have no workers).
  static void BuildTrack(Project* project, const StationParts<>& from, const StationParts<>& to) {
    // The order counts: selecting makes `from` the start of the plan, the first click on `to`
    // chooses it as the far end, and the second click confirms and puts the project at the head of
    // the list of `from`.
    project->ProjectSelected();
    to.station->OnPointerClick({});
    to.station->OnPointerClick({});
    // A failed ASSERT leaves only this helper, so the calling test still runs on to its own
    // checks.
    ASSERT_EQ(from.station->FirstProject(), project);
    // Emptying the list leaves the station free, so a later BuildTrack from it finds its own
    // project first again.
    from.station->currentProjects.clear();
    project->CompleteProject(false);
  }

  // Declared before the level so that it is constructed first and destroyed last.
  engine::Runtime runtime;
  LevelBuilder level;
};

// S plans rail to T and aqueducts to U only.
TEST_F(TrackProjectTest, SwitchingNetworksDropsTheChosenFarEndAndNeverStartsATrackTheNetworkLacks) {
  auto s = level.AddStation("S", {0, 0});
  auto t = level.AddStation("T", {4, 0});
  auto u = level.AddStation("U", {0, 4});
  AqueductProject* sAqueduct = AddAqueductProject(s);
  // The pulsing is read back from an animator parameter, so each of the three stations gets an
  // animator of its own before the level is built.
  for (auto* parts : {&s, &t, &u}) parts->station->pulsateAnimation = parts->object()->AddComponent<engine::Animator>();
  Track* railST = level.AddTrack(s.station, t.station, 4, false);
  level.AddTrack(s.station, u.station, 4, false, /*aqueduct=*/true);
  level.Build();
  RunFrames(runtime, 1);
  auto pulsing = [](const StationParts<>& parts) {
    return parts.station->pulsateAnimation->GetBool(Station::kPulsateParameter);
  };

  // `then` is the project selected second. The flags follow from its network: S has its only
  // aqueduct to U and its only rail to T, so exactly one far end pulses in each case.
  struct Case {
    const char* name;
    Project* then;
    bool tPulses, uPulses;
  };
  for (const Case& c :
       {Case{"rail, then aqueduct", sAqueduct, false, true}, Case{"rail, then rail", s.railroad, true, false}}) {
    SCOPED_TRACE(c.name);
    s.railroad->ProjectSelected();
    t.station->OnPointerClick({});  // T chosen: arrow, preview and confirmation pending
    ASSERT_TRUE(t.station->canStartRailroadProject);
    ASSERT_TRUE(railST->trackSprite->enabled());

    // Selecting again without cancelling has to undo the click on T, with its pending start, arrow
    // and preview, even when the same network is chosen again.
    c.then->ProjectSelected();  // the menu of S opened again and a track button pressed
    EXPECT_FALSE(t.station->canStartRailroadProject);
    EXPECT_FALSE(t.canvas->confirmArrow->activeSelf());
    EXPECT_FALSE(railST->trackSprite->enabled()) << "the preview goes with the choice";
    EXPECT_EQ(pulsing(t), c.tPulses);
    EXPECT_EQ(pulsing(u), c.uPulses);
    // Both cases run on the same level, so the stations are reset before the next one plans from
    // S.
    StationManager::instance()->ReturnStationsToDefault();
  }

  // T is still marked selectable from the rail planning, but the aqueduct network has no S-T track.
  s.railroad->ProjectSelected();
  sAqueduct->ProjectSelected();
  ASSERT_TRUE(t.station->stationSelectableForTracks);
  t.station->OnPointerClick({});
  EXPECT_FALSE(t.station->canStartRailroadProject);
  EXPECT_FALSE(t.canvas->confirmArrow->activeSelf());
  // A second click would confirm a choice. As the first one was refused, it must not start the S-T
  // rail of the other network either.
  t.station->OnPointerClick({});
  EXPECT_TRUE(s.station->currentProjects.empty());
  EXPECT_FALSE(railST->startedBuilding);

  // A choice confirmed after the network changed under it is refused as well.
  u.station->OnPointerClick({});
  ASSERT_TRUE(u.station->canStartRailroadProject);
  // Turns the controller to the rail network between choice and confirmation. There is no S-U
  // rail, so the confirming click has nothing to start.
  TrackController::instance()->scenarioTrack = false;
  u.station->OnPointerClick({});
  EXPECT_TRUE(s.station->currentProjects.empty());
  EXPECT_EQ(s.railroad->currentlyBuildingTrack.get(), nullptr);
}

// S and T in reach of the water station W through aqueducts: W-S starts built, S-T is to build.
class AqueductProjectTest : public TrackProjectTest {
 protected:
  AqueductProjectTest()
      : w(level.AddStation<WaterStation>("W", {0, 4})),
        s(level.AddStation("S", {0, 0})),
        t(level.AddStation("T", {4, 0})) {
    // The aqueduct projects work with half of this, 0.4 / 2 = 0.2 per second, and the refill test
    // computes with that rate.
    w.station->fillPerSecond = 0.4f;
    sAqueduct = AddAqueductProject(s);
    tAqueduct = AddAqueductProject(t);
    level.AddTrack(w.station, s.station, 4, true, /*aqueduct=*/true);
    st = level.AddTrack(s.station, t.station, 4, false, /*aqueduct=*/true);
    // A rail between the same two stations lets a test complete S-T in either network and tell the
    // effects apart.
    level.AddTrack(s.station, t.station, 4, false);
  }

  StationParts<WaterStation> w;
  StationParts<> s, t;
  AqueductProject* sAqueduct = nullptr;
  AqueductProject* tAqueduct = nullptr;
  Track* st = nullptr;
};

TEST_F(AqueductProjectTest, TheConnectionIsTestedOnlyWhenAnAqueductIsCompletedAndCountsTwice) {
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_FLOAT_EQ(sAqueduct->fillAmount, 0.2f);
  EXPECT_FALSE(sAqueduct->connectedToWaterStation) << "joined from the start, but nothing was completed yet";

  BuildTrack(s.railroad, s, t);
  EXPECT_FALSE(sAqueduct->connectedToWaterStation) << "a rail completion tests nothing";
  auto* tracks = TrackController::instance();
  EXPECT_EQ(tracks->railroadsBuilt, 1);
  EXPECT_EQ(tracks->aqueductsBuilt, 0);

  BuildTrack(sAqueduct, s, t);
  EXPECT_EQ(sAqueduct->currentlyBuildingTrack.get(), st);
  EXPECT_TRUE(st->trackBuilt);
  // A completed aqueduct raises both counters: the rail count goes from 1 to 2 while the aqueduct
  // count goes from 0 to 1.
  EXPECT_EQ(tracks->railroadsBuilt, 2);
  EXPECT_EQ(tracks->aqueductsBuilt, 1);
  EXPECT_TRUE(sAqueduct->connectedToWaterStation);
  EXPECT_TRUE(tAqueduct->connectedToWaterStation) << "every station's aqueduct project is tested";

  st->trackBuilt = false;
  sAqueduct->CheckIfConnectedToWaterStation();
  EXPECT_TRUE(sAqueduct->connectedToWaterStation) << "latched";
}

TEST_F(AqueductProjectTest, OnlyWorkingWorkersAreRefilledAndOnlyOnceConnected) {
  level.Build();
  std::vector<WorkerStatus*> needs;
  std::vector<Worker*> workers;
  // Index 0 is the working worker and index 1 the idle one; the checks below rely on this order.
  for (Worker::WorkerState state : {Worker::WorkerState::working, Worker::WorkerState::idle}) {
    Worker* worker = level.AddWorker("W" + std::to_string(workers.size()), {0, 1});
    engine::CreationBatch batch;
    auto* need = LevelBuilder::Child(worker->gameObject(), "Water")->AddComponent<StatusWater>();
    need->currentAmount = 0.1f;
    // Makes the draining negligible over the few seconds of the test, so a change in the amount
    // can only come from a refill.
    need->timeToEmpty = 1e9f;
    LevelBuilder::PlaceWorker(worker, s);
    worker->currentState = state;
    needs.push_back(need);
    workers.push_back(worker);
  }
  RunFrames(runtime, 1);
  // If the worker did not use this need as its current status, the amounts checked later would
  // prove nothing.
  ASSERT_EQ(workers[0]->workerStatus.get(), needs[0]);
  EXPECT_NEAR(needs[0]->currentAmount, 0.1f, 1e-6) << "not connected yet";

  BuildTrack(sAqueduct, s, t);
  ASSERT_TRUE(sAqueduct->connectedToWaterStation);
  // The states are set again just before the measured frames, so whatever the first frame or the
  // building did to them does not decide who is refilled.
  for (Worker* worker : workers)
    worker->currentState = worker == workers[0] ? Worker::WorkerState::working : Worker::WorkerState::idle;
  RunFrames(runtime, 30, 0.1f);
  // 30 frames of 0.1 s are 3 s, which at 0.2 per second add 0.6 and end at 0.7. The tolerance is
  // wider here because the sum builds up over 30 float additions.
  EXPECT_NEAR(needs[0]->currentAmount, 0.1f + 30 * 0.1f * 0.2f, 1e-4);
  EXPECT_NEAR(needs[1]->currentAmount, 0.1f, 1e-6);
}

// A is where the workers start; A-Q1 and A-Q2 are quest tracks.
class SideQuestTest : public TrackProjectTest {
 protected:
  SideQuestTest()
      : a(level.AddStation("A", {0, 0})), q1(level.AddStation("Q1", {4, 0})), q2(level.AddStation("Q2", {0, 4})) {
    roster = engine::CreateGameObject("Roster")->AddComponent<WorkerManager>();
    roster->startingStation = a.station;
    roster->workerTemplate = "workers/basic";
    // The two quests promise different numbers of workers, two and one, so a count shows which of
    // them paid.
    aq1 = QuestTrack(a, q1, 2);
    aq2 = QuestTrack(a, q2, 1);
  }

  // The reward belongs to the far end: the quest's workers are expected at `to`, not at the start.
  Track* QuestTrack(const StationParts<>& from, const StationParts<>& to, int workers) {
    Track* track = level.AddTrack(from.station, to.station, 4, false);
    track->questTrack = true;
    track->questWorkers = workers;
    track->questStation = to.station;
    return track;
  }

  testing::WorkerTemplates templates;
  StationParts<> a, q1, q2;
  WorkerManager* roster = nullptr;
  Track* aq1 = nullptr;
  Track* aq2 = nullptr;
};

TEST_F(SideQuestTest, OnlyTheFirstQuestTrackPaysOut) {
  auto* timer = engine::CreateGameObject("Timer")->AddComponent<Timer>();
  level.Build();
  RunFrames(runtime, 1);
  BuildTrack(a.railroad, a, q1);
  EXPECT_TRUE(aq1->questCompleted);
  EXPECT_TRUE(timer->sideQuestDone);
  EXPECT_EQ(q1.workers->assignedWorkers.size(), 2u);

  BuildTrack(a.railroad, a, q2);
  EXPECT_TRUE(aq2->trackBuilt);
  EXPECT_FALSE(aq2->questCompleted);
  EXPECT_TRUE(q2.workers->assignedWorkers.empty());
  // Had A-Q2 paid its one worker as well, this would be 3.
  EXPECT_EQ(roster->workerCount, 2);
}

// Counts the hooks a tutorial gets from railroad projects.
class HookCounter : public TutorialController {
  RB_COMPONENT(HookCounter)

 public:
  int started = 0, quests = 0;
  void StartedRailroadProject() override { ++started; }
  void QuestFinished() override { ++quests; }
};

TEST_F(SideQuestTest, ALevelsTutorialHearsOfEveryStartedTrackAndOfTheOneQuestPaid) {
  // Without a timer no quest pays, and the quest count below would stay at 0.
  engine::CreateGameObject("Timer")->AddComponent<Timer>();
  auto* tutorial = engine::CreateGameObject("Tutorial")->AddComponent<HookCounter>();
  level.Build();
  RunFrames(runtime, 1);
  BuildTrack(a.railroad, a, q1);
  BuildTrack(a.railroad, a, q2);
  EXPECT_EQ(tutorial->started, 2);
  EXPECT_EQ(tutorial->quests, 1);
}

TEST_F(SideQuestTest, ABuiltQuestTrackPaysOnALaterCompletionOnceJoinedToTheStartAndATimerExists) {
  StationParts<> far = level.AddStation("F", {8, 0});
  Track* q1far = QuestTrack(q1, far, 1);
  // This track is built from the first frame, but Q1 has no built track to A yet, so the quest
  // must wait.
  q1far->startsBuilt = true;
  // With the other two turned into plain tracks, only Q1-F is left to pay.
  aq1->questTrack = false;
  aq2->questTrack = false;
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_FALSE(q1far->questCompleted);

  BuildTrack(a.railroad, a, q1);
  EXPECT_FALSE(q1far->questCompleted) << "joined, but the level has no timer";
  EXPECT_TRUE(far.workers->assignedWorkers.empty());

  auto* timer = engine::CreateGameObject("Timer")->AddComponent<Timer>();
  ASSERT_EQ(Timer::instance(), timer);
  // A-Q2 has no part in the quest. Its completion merely gives the waiting track another chance to
  // be paid, now that a timer exists.
  BuildTrack(a.railroad, a, q2);
  EXPECT_TRUE(q1far->questCompleted);
  EXPECT_TRUE(timer->sideQuestDone);
  EXPECT_EQ(far.workers->assignedWorkers.size(), 1u);
}

}  // namespace
}  // namespace game
