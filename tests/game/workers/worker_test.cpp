/*
 * Follows workers along their trips: choosing a route over built and unbuilt track, riding and
 * walking it, fetching resources for a project, and arriving. The tests lay out stations in code,
 * order a trip or queue a project, and run frames until the worker's state changes. The fetch
 * tests compare the worker's reservation flags with two station ledgers, which have to agree
 * whenever a trip ends, is broken off or fails. The last test drives the path agent in a bare
 * runtime without a level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "engine/nav/path_agent.h"
#include "engine/render/animator.h"
#include "game/workers/worker.h"
#include "game/workers/worker_pathfinder.h"
#include "tests/game/workers/worker_level.h"

namespace game {
namespace {

using testing::WorkerLevel;
using State = Worker::WorkerState;

// A null station becomes "none", so a hole in a route shows up as a failed comparison and not as a
// crash.
std::vector<std::string> Names(const std::vector<Station*>& route) {
  std::vector<std::string> names;
  for (const Station* station : route) names.push_back(station ? station->gameObject()->name() : "none");
  return names;
}

// Four stations in a row, 6 apart; which of the tracks A-B, B-C, C-D are built varies.
class RouteTest : public WorkerLevel {
 protected:
  RouteTest() {
    a = AddStation("A", {0, 0});
    b = AddStation("B", {6, 0});
    c = AddStation("C", {12, 0});
    d = AddStation("D", {18, 0});
  }
  // The three stretches cost 6 each and bend to alternate sides; what differs between tests is
  // which of them are built.
  void Join(bool abBuilt, bool bcBuilt, bool cdBuilt) {
    AddTrack(a, b, 6, abBuilt, {{0, 0}, {3, 1}, {6, 0}});
    AddTrack(b, c, 6, bcBuilt, {{6, 0}, {9, -1}, {12, 0}});
    AddTrack(c, d, 6, cdBuilt, {{12, 0}, {15, 1}, {18, 0}});
  }
  // What the worker is doing each frame until it works: riding (cart shown), walking (moving
  // without the cart) or standing; runs of the same letter are merged and standing is left out.
  std::string Legs(Worker* worker, int frames, const std::function<void()>& perFrame) {
    // The loop ends as soon as the worker works or the frames run out, so a trip that never
    // arrives returns its letters so far and the caller has to check the state itself.
    std::string legs;
    engine::Vec3 last = worker->transform().position();
    for (int i = 0; i < frames && worker->currentState != State::working; ++i) {
      Tick();
      perFrame();
      const engine::Vec3 now = worker->transform().position();
      // The cart is asked first: a frame with the cart shown counts as riding even if the worker
      // did not move in it.
      const char leg = worker->railCart->activeSelf() ? 'R' : (now == last ? '.' : 'W');
      last = now;
      // Since standing frames are dropped before the comparison, a pause within a walk does not
      // split it in two.
      if (leg != '.' && (legs.empty() || legs.back() != leg)) legs += leg;
    }
    return legs;
  }
  Station *a, *b, *c, *d;
};

TEST_F(RouteTest, BuiltStretchesAreRiddenAsFarAheadAsTheyReach) {
  struct Case {
    const char* name;
    // An unbuilt stretch stays in the route when built track follows it: with A-B and C-D built
    // the worker walks B-C to ride again. With A-B alone nothing is left to ride after B, so it
    // heads straight for D and C is missing.
    bool ab, bc, cd;
    bool shortcutAD;
    std::vector<std::string> route;
  };
  const std::vector<Case> cases = {
      {"built, unbuilt, built", true, false, true, false, {"A", "B", "C", "D"}},
      {"all built", true, true, true, false, {"A", "B", "C", "D"}},
      {"nothing built: straight across", false, false, false, false, {"A", "D"}},
      {"one built stretch, then straight on", true, false, false, false, {"A", "B", "D"}},
      {"a shortcut beats a partly built line", true, false, false, true, {"A", "D"}},
      {"built track beats a shortcut", true, true, true, true, {"A", "B", "C", "D"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The level is shared by all cases, so the tracks of the last one are destroyed and both lists
    // emptied; the Tick lets the removal take effect before new tracks are laid.
    for (auto& track : tracks->tracks) engine::Destroy(track->gameObject());
    tracks->tracks.clear();
    shortcuts->shortcuts.clear();
    Tick();
    Join(test.ab, test.bc, test.cd);
    // Entered as D to A while the route is asked from A to D: a shortcut counts in both
    // directions.
    if (test.shortcutAD) shortcuts->shortcuts.push_back({d, a});
    Worker* worker = AddWorker({0, 0, 0});
    EXPECT_EQ(Names(worker->GetMyRoute(a, d)), test.route);
  }
}

TEST_F(RouteTest, WithoutAnyConnectionTheWorkerGoesStraightToTheEnd) {
  Worker* worker = AddWorker({0, 0, 0});
  EXPECT_EQ(Names(worker->GetMyRoute(a, d)), (std::vector<std::string>{"A", "D"}));
  // Start and end being the same gives one entry, not the station twice.
  EXPECT_EQ(Names(worker->GetMyRoute(a, a)), (std::vector<std::string>{"A"}));
}

TEST_F(RouteTest, RidesBuiltTrackWalksTheGapAndRidesAgainWhateverTheCartSpeed) {
  Join(true, false, true);
  // At 150 units per second a single frame covers 150 / 60 = 2.5 of the 6 units between two
  // stations, so a ride lasts just a few frames and must still start and end at the right
  // stations.
  for (float rideSpeed : {4.f, 150.f}) {
    SCOPED_TRACE(rideSpeed);
    Worker* worker = AddWorker({0, 0, 0}, 4, rideSpeed);
    Tick();  // first-frame set-up
    worker->SwitchStateToWorking(d);
    // During a ride the path agent has to be stopped, or it would move the worker as well. One bad
    // frame is enough to turn this false for good.
    bool agentStoppedWhileRiding = true;
    const std::string legs = Legs(worker, 3000, [&] {
      if (worker->railCart->activeSelf()) agentStoppedWhileRiding &= worker->pathfinder->isStopped;
    });
    // Ride A-B, walk the gap B-C, ride C-D, and then walk from D to the working place half a unit
    // below it, which is the last W.
    EXPECT_EQ(legs, "RWRW");
    EXPECT_TRUE(agentStoppedWhileRiding);
    ASSERT_EQ(worker->currentState, State::working);
    const engine::Vec3 at = worker->transform().position();
    EXPECT_NEAR(at.x, 18, 0.16);
    EXPECT_NEAR(at.y, -0.5, 0.16);
    EXPECT_EQ(worker->transform().position().z, 0);
    engine::Destroy(worker->gameObject());
    Tick();
  }
}

// H, N, F, T in a row, 6 apart (north of A to D), joined by a cheap line of which only N-F is built, and a
// built detour H-F curving north. The route follows the line, so from H the worker may ride to
// N or to F: both are reached by finished track. Riding to N would take it round the detour
// past F and back to N, and then on foot past F again; riding as far ahead as the track goes
// gets off at F.
TEST_F(RouteTest, ARideGoesToTheFarthestStationOfThePathThatBuiltTrackReaches) {
  Station* h = AddStation("H", {-6, 12});
  Station* n = AddStation("N", {0, 12});
  Station* f = AddStation("F", {6, 12});
  Station* t = AddStation("T", {12, 12});
  AddTrack(h, n, 6, false);
  AddTrack(n, f, 6, true, {{0, 12}, {6, 12}});
  AddTrack(f, t, 6, false);
  // The direct track costs 14 and the line over N costs 6 + 6 = 12, so the cheapest path runs over
  // N although H-F is the finished track.
  AddTrack(h, f, 14, true, {{-6, 12}, {0, 16}, {6, 12}});
  Worker* worker = AddWorker({-6, 12, 0});
  EXPECT_EQ(Names(worker->GetMyRoute(h, t)), (std::vector<std::string>{"H", "F", "T"}));

  // Read after GetMyRoute has already used the network, so that a first build of the graph is not
  // counted against the trip.
  const auto builds = tracks->RouteGraphOf(TrackNetwork::rail).version();
  Tick();
  worker->SwitchStateToWorking(t);
  float farthest = -6;
  bool cameBack = false;
  const std::string legs = Legs(worker, 3000, [&] {
    const float x = worker->transform().position().x;
    // The margin of 0.2 lets small corrections pass; riding on to N would take the worker back by
    // 6 and be caught.
    cameBack |= x < farthest - 0.2f;
    farthest = std::max(farthest, x);
  });
  EXPECT_EQ(legs, "RW");
  EXPECT_FALSE(cameBack) << "the worker never heads back west";
  EXPECT_EQ(worker->currentState, State::working);
  EXPECT_EQ(tracks->RouteGraphOf(TrackNetwork::rail).version(), builds) << "a trip on an unchanged network builds nothing";
}

// A station S that needs units, sources T and U with spare units, and a third station V.
class FetchTest : public WorkerLevel {
 protected:
  // T, U and V each lie 6 away from S, so distance alone does not choose between them. The order
  // of creation is also the order in the list of stations, which some tests rely on to settle
  // ties.
  FetchTest() {
    s = AddStation("S", {0, 0});
    t = AddStation("T", {6, 0});
    u = AddStation("U", {-6, 0});
    v = AddStation("V", {0, 6});
  }
  // Queues a project on S; its cost becomes S's resources to bring.
  Project* Need(std::vector<ProjectResources> cost, float workTime = 1) {
    // Starting the project makes its cost S's resourcesToBring, which is what sends workers out.
    Project* project = AddProject(s, std::move(cost), workTime);
    s->StartProject(project);
    return project;
  }
  Worker* WorkerAtS() {
    // The worker is already in its working place and state, so the one Tick is enough for it to
    // ask for a resource and leave.
    Worker* worker = AddWorkingWorker(s, {0, -0.5f, 0});
    Tick();  // set-up; the station sends it out at once
    return worker;
  }
  Station *s, *t, *u, *v;
};

TEST_F(FetchTest, AFetchReservesOnBothLedgersAndDeliversTheUnit) {
  Need({{ResourceTypes::wood, 1}});
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 1;
  Worker* worker = WorkerAtS();

  EXPECT_EQ(worker->currentState, State::carrying);
  // Both ledgers change when the worker sets out, not when it arrives: S no longer asks for the
  // unit, so no second worker is sent for it, and T has promised it, so nobody else counts on it.
  EXPECT_EQ(Ledger(s).resourcesToBring[ResourceTypes::wood], 0);
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 1);
  EXPECT_EQ(worker->reservedFrom.get(), t);

  // The carried token appears at the pick-up. Stock and reservation drop together there, and the
  // flag is cleared because there is no longer a reservation to give back.
  ASSERT_TRUE(RunUntil([&] { return worker->carryResource->gameObject()->activeSelf(); }));
  EXPECT_EQ(Ledger(t).resourcesInSite[ResourceTypes::wood], 0);
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 0);
  EXPECT_FALSE(worker->removedReservedResource);

  ASSERT_TRUE(RunUntil([&] { return !worker->carryResource->gameObject()->activeSelf(); }));
  EXPECT_EQ(worker->currentState, State::working);
  EXPECT_TRUE(s->FirstProject()->resourcesPaid);
  EXPECT_EQ(roster->resourcesCarried, 1);
  // Had the flag stayed set, a later give-back would ask again for a unit that has already
  // arrived.
  EXPECT_FALSE(worker->removedToBringResource);
}

TEST_F(FetchTest, ReassigningMidFetchGivesBothCountsBack) {
  Need({{ResourceTypes::wood, 1}});
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 1;
  Worker* worker = WorkerAtS();
  // Long enough to be under way and too short to reach T, so the reservation is still open when
  // the worker is reassigned.
  Tick(20);
  ASSERT_EQ(worker->currentState, State::carrying);

  s->stationWorkerManager->RemoveWorker(worker);
  u->stationWorkerManager->AddWorker(worker);
  worker->SwitchStateToWorking(u);

  // Checked without a Tick in between: SwitchStateToWorking itself restores the counts, 0 back to
  // 1 at S and 1 back to 0 at T.
  EXPECT_EQ(Ledger(s).resourcesToBring[ResourceTypes::wood], 1);
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 0);
  EXPECT_FALSE(worker->removedReservedResource || worker->removedToBringResource);
  EXPECT_EQ(worker->currentState, State::walkingToWork);
  ASSERT_TRUE(RunUntil([&] { return worker->currentState == State::working; }));
  EXPECT_EQ(worker->assignedStation.get(), u);
  EXPECT_EQ(Ledger(t).resourcesInSite[ResourceTypes::wood], 1);  // nobody took it
}

TEST_F(FetchTest, AUnitGoneOnArrivalIsGivenBackAtOnceAndFetchedAgainLater) {
  Need({{ResourceTypes::wood, 1}});
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 1;
  Worker* worker = WorkerAtS();
  // The stock drops to 0 while the worker's reservation of 1 stands, so the worker learns of the
  // loss when it gets there.
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 0;  // used by somebody else meanwhile

  ASSERT_TRUE(RunUntil([&] { return worker->currentState == State::walkingToWork; }));
  EXPECT_FALSE(worker->carryResource->gameObject()->activeSelf());
  // S asks for the unit again from this moment, before the worker is back, so another worker could
  // be sent for it.
  EXPECT_EQ(Ledger(s).resourcesToBring[ResourceTypes::wood], 1);
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 0);
  EXPECT_FALSE(worker->removedReservedResource || worker->removedToBringResource);

  ASSERT_TRUE(RunUntil([&] { return worker->currentState == State::working; }));
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 1;  // a new unit turns up
  // No new order is given: back at its station, the worker finds the need still open and sets out
  // again by itself.
  ASSERT_TRUE(RunUntil([&] { return s->FirstProject()->resourcesPaid; }));
  EXPECT_EQ(Ledger(t).resourcesInSite[ResourceTypes::wood], 0);
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 0);
}

TEST_F(FetchTest, ANewTripFirstGivesBackAReservationLeftFromAnEarlierOne) {
  Need({{ResourceTypes::wood, 2}});
  Worker* worker = AddWorkingWorker(s, {0, -0.5f, 0});
  // What an earlier trip to T left behind: one unit reserved there, one taken off S's count.
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 2;
  // Together with the lines below this describes one open trip: of the 2 units needed, one is
  // reserved at T and taken off S's count, and the worker's flags say that it owes both back.
  Ledger(t).reservedResources[ResourceTypes::wood] = 1;
  Ledger(s).resourcesToBring[ResourceTypes::wood] = 1;
  worker->removedReservedResource = worker->removedToBringResource = true;
  worker->reservedFrom = t;
  worker->reservedType = ResourceTypes::wood;

  ASSERT_TRUE(worker->TryToBringNeededResource());
  // The old trip is given back first, T from 1 to 0 and S from 1 to 2, and then the new one is
  // booked, T from 0 to 1 and S from 2 to 1. Without the first step the counts would read 2 and 0.
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 1);
  EXPECT_EQ(Ledger(s).resourcesToBring[ResourceTypes::wood], 1);
}

TEST_F(FetchTest, TheNearestSourceWinsAndTiesGoToTheEarlierStation) {
  // T, U and V are all 6 from the worker.
  Worker* worker = AddWorkingWorker(s, {0, 0, 0});
  for (Station* source : {t, u, v}) Ledger(source).resourcesInSite[ResourceTypes::wood] = 1;
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), t);
  // Just the order changes, not the distances, so the result shows that the list settles a tie.
  std::swap(stations->allStations[1], stations->allStations[2]);  // S, U, T, V
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), u);
  // The distance is measured from the worker and not from its station: V is now 2 away, T and U
  // about 7.2.
  worker->transform().localPosition = {0, 4, 0};
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), v);
  // Units the source needs itself or has promised are not spare, nor are the worker's own.
  Ledger(v).reservedResources[ResourceTypes::wood] = 1;
  // U has one unit and needs one itself, so none is spare, and V's one unit is promised above. S
  // holds 5 and is nearer than T, but the worker's own station is no source, which leaves T.
  Ledger(u).neededResources[ResourceTypes::wood] = 1;
  Ledger(s).resourcesInSite[ResourceTypes::wood] = 5;
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), t);
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::metal), nullptr);
}

TEST_F(FetchTest, SourcesFollowCountsWrittenInTheSameFrameAndAMissingKindStillFails) {
  Worker* worker = AddWorkingWorker(s, {0, 0, 0});
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), nullptr);
  // No Tick follows the change, so the search has to see the current counts and not those of the
  // last frame.
  Ledger(v).resourcesInSite[ResourceTypes::wood] = 1;
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), v);
  Ledger(u).resourcesInSite[ResourceTypes::wood] = 1;  // as near as V and earlier in the list
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), u);
  // A ledger without the kind is an error when it is asked, but the worker's own is never asked.
  Ledger(s).resourcesInSite.entries().clear();
  EXPECT_EQ(worker->FindStationWithNeededResource(ResourceTypes::wood), u);
  // T is now asked without knowing the kind. The error is thrown even though U and V have spare
  // units: a broken ledger is not passed over as if it were merely empty.
  Ledger(t).resourcesInSite.entries().clear();
  EXPECT_THROW(worker->FindStationWithNeededResource(ResourceTypes::wood), MissingResourceKind);
}

TEST_F(FetchTest, KindsAreFetchedInCatalogueOrderNotBySizeOfNeed) {
  // Metal is listed first and needed in the larger amount, so neither order of entry nor size
  // would explain why wood goes first.
  Need({{ResourceTypes::metal, 2}, {ResourceTypes::wood, 1}});
  Ledger(t).resourcesInSite[ResourceTypes::metal] = 2;
  Ledger(u).resourcesInSite[ResourceTypes::wood] = 1;
  Worker* worker = WorkerAtS();
  EXPECT_EQ(worker->reservedType, ResourceTypes::wood);
  EXPECT_EQ(worker->reservedFrom.get(), u);

  Worker* second = WorkerAtS();  // wood is now on its way: the next worker goes for metal
  EXPECT_EQ(second->reservedType, ResourceTypes::metal);
  EXPECT_EQ(second->reservedFrom.get(), t);
}

TEST_F(FetchTest, NoSpareUnitAnywhereKeepsTheWorkerAskingAtItsStation) {
  Need({{ResourceTypes::sand, 1}});
  Worker* worker = WorkerAtS();
  // Asking without success changes nothing, and the worker stays in the working state.
  Tick(10);
  EXPECT_EQ(worker->currentState, State::working);
  Ledger(v).resourcesInSite[ResourceTypes::sand] = 1;
  // One frame after the unit turns up the worker leaves, so it asks again each frame while it
  // waits.
  Tick();
  EXPECT_EQ(worker->currentState, State::carrying);
  EXPECT_EQ(worker->reservedFrom.get(), v);
}

TEST_F(FetchTest, ACarriedUnitGoesToTheStationWalkedTo) {
  struct Case {
    const char* name;
    // The count at V before and after the delivery. If the worker had been sent for this station,
    // its unit was taken off at departure and must not be taken off twice; otherwise the delivery
    // lowers 2 to 1. A count of 0 stays 0 and does not turn negative.
    std::int32_t toBringBefore;
    bool tripWasForThisStation;
    std::int32_t toBringAfter;
  };
  const std::vector<Case> cases = {
      {"a station that never asked still gets the unit", 0, false, 0},
      {"a unit nobody was sent for lowers the count", 2, false, 1},
      {"a unit somebody was sent for leaves the count", 2, true, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Worker* worker = AddWorker({0, 6, 0});
    Tick();
    Ledger(v).resourcesToBring[ResourceTypes::metal] = test.toBringBefore;
    Ledger(v).resourcesInSite[ResourceTypes::metal] = 0;
    // The unit is put into the worker's hands directly, so the test covers the delivery without a
    // fetch before it.
    worker->TakeResource(ResourceTypes::metal, t);
    worker->removedToBringResource = test.tripWasForThisStation;
    worker->SwitchStateToWorking(v);
    // Set a second time because SwitchStateToWorking may change the flag when it settles an
    // earlier trip; this way the walk starts with the value the case asks for.
    worker->removedToBringResource = test.tripWasForThisStation;
    ASSERT_TRUE(RunUntil([&] { return worker->currentState == State::working; }));
    EXPECT_EQ(Ledger(v).resourcesInSite[ResourceTypes::metal], 1);
    EXPECT_EQ(Ledger(v).resourcesToBring[ResourceTypes::metal], test.toBringAfter);
    EXPECT_FALSE(worker->carryResource->gameObject()->activeSelf());
    EXPECT_FALSE(worker->removedToBringResource);
    engine::Destroy(worker->gameObject());
  }
  // One delivery for each of the three cases; the roster's counter runs on across them, whether or
  // not the station had asked.
  EXPECT_EQ(roster->resourcesCarried, 3);
}

TEST_F(FetchTest, FiringAWorkerMidFetchGivesBothCountsBackAndRemovesIt) {
  Need({{ResourceTypes::wood, 1}});
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 1;
  Worker* worker = WorkerAtS();
  // Fired ends with the worker destroyed, and a Ref can still be asked afterwards where the raw
  // pointer could not.
  engine::Ref<Worker> ref(worker);
  worker->Fired();
  // The ledgers and the station's list are put right within the call; the object itself is gone
  // after the next frame.
  EXPECT_EQ(Ledger(s).resourcesToBring[ResourceTypes::wood], 1);
  EXPECT_EQ(Ledger(t).reservedResources[ResourceTypes::wood], 0);
  EXPECT_TRUE(s->stationWorkerManager->assignedWorkers.empty());
  Tick();
  EXPECT_FALSE(ref);
}

class WalkTest : public WorkerLevel {};

TEST_F(WalkTest, AWalkEndingFarFromTheStationStartsAgain) {
  struct Case {
    engine::Vec2 workingPosition;
    State after;
  };
  // Both workers reach their working place. The first is then 1 from the station's centre and
  // starts to work; the second is 5 away, which counts as not having arrived, so it sets out
  // again.
  for (const Case& test : {Case{{1, 0}, State::working}, Case{{5, 0}, State::walkingToWork}}) {
    SCOPED_TRACE(test.workingPosition.x);
    Station* station = AddStation("S", {0, 0}, {test.workingPosition});
    Worker* worker = AddWorker({-1, 0, 0});
    Tick();
    worker->SwitchStateToWorking(station);
    Tick(240);
    EXPECT_EQ(worker->currentState, test.after);
    // The task and the state have to agree: a task still running would move a worker that is
    // already working, and a walking worker without one would stand still.
    EXPECT_TRUE(worker->walkingTask.IsRunning() == (test.after == State::walkingToWork));
    engine::Destroy(station->gameObject());
    engine::Destroy(worker->gameObject());
    stations->allStations.clear();
    Tick();
  }
}

TEST_F(WalkTest, WalkingRocksSixDegreesEachWayAndTheAnimatorFollowsTheWalk) {
  Station* station = AddStation("S", {0, 0}, {{0, -0.5f}});
  // A start 20 units away makes the walk long enough for the rocking to reach both of its
  // extremes.
  Worker* worker = AddWorker({-20, 0, 0});
  auto* animator = worker->gameObject()->AddComponent<engine::Animator>();
  Tick();
  worker->SwitchStateToWorking(station);
  float lowest = 0, highest = 0;
  bool walkingShown = true;
  for (int i = 0; i < 600 && worker->currentState != State::working; ++i) {
    Tick();
    float z = worker->transform().localEulerAngles.z;
    // Angles are read as 0 to 360, so a tilt of -6 comes back as 354; 354 - 360 gives the signed
    // value needed for the minimum.
    if (z > 90) z -= 360;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
    if (worker->currentState == State::walkingToWork) walkingShown &= animator->GetBool(Worker::kWalkingParameter);
  }
  ASSERT_EQ(worker->currentState, State::working);
  // Compared as exact floats: the tilt reaches 6 degrees on both sides and does not overshoot.
  EXPECT_FLOAT_EQ(lowest, -6);
  EXPECT_FLOAT_EQ(highest, 6);
  EXPECT_TRUE(walkingShown);
  EXPECT_FALSE(animator->GetBool(Worker::kWalkingParameter));
}

TEST(WorkerPathfinderTest, OnlyAnArrivalNearTheDestinationEndsTheWalk) {
  // With 0.1 the agent stops practically at its goal; with 1.5 it reports the end of its path
  // while still well short, and the worker must not take that for an arrival.
  for (float reach : {0.1f, 1.5f}) {
    engine::Runtime runtime;
    auto* object = engine::CreateGameObject("Worker");
    auto* agent = object->AddComponent<WorkerPathfinder>();
    auto* worker = object->AddComponent<Worker>();
    runtime.Tick(1.f / 60);
    agent->endReachedDistance = reach;
    agent->maxSpeed = 3;
    agent->SetDestination({3, 0, 0});
    runtime.Tick(1.f / 60);
    runtime.Tick(1.f / 60);
    // 3 units at speed 3 take 1 s, or 60 frames, so a limit of 120 leaves ample room and still
    // ends the loop if the agent gets stuck.
    for (int i = 0; i < 120 && !agent->reachedEndOfPath(); ++i) runtime.Tick(1.f / 60);
    ASSERT_TRUE(agent->reachedEndOfPath());
    EXPECT_EQ(worker->finishedWalking, reach < 1) << reach;
  }
}

}  // namespace
}  // namespace game
