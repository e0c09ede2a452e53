/*
 * Drives a PathAgent with fixed time steps and checks its position, remaining distance and arrival
 * reports against hand-computed values. The fixture sets a speed of 1 and an arrival distance of
 * 0.5, and counts arrivals through the callback; Run then advances the Runtime by quarter-second
 * ticks.
 */
#include "engine/nav/path_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class PathAgentTest : public ::testing::Test {
 protected:
  // The Runtime member is already constructed when this body runs, so the object has a world to be
  // created in.
  PathAgentTest() {
    agent = CreateGameObject("walker")->AddComponent<PathAgent>();
    agent->maxSpeed = 1;
    agent->endReachedDistance = 0.5f;
    agent->onTargetReached = [this] { ++arrivals; };
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(0.25f);  // steps of a quarter unit at speed 1
  }
  Vec3 Position() const { return agent->transform().position(); }

  Runtime runtime;
  PathAgent* agent = nullptr;
  int arrivals = 0;
};

TEST_F(PathAgentTest, WalksTheStraightLineAtMaxSpeedAndStopsOnTheDestination) {
  agent->maxSpeed = 2;
  agent->SetDestination({3, 4, 0});  // 5 units, 0.5 per frame
  float last = agent->remainingDistance();
  // At 0.5 per frame the 5 units take ten frames. Nine are checked for an even step, and the tenth
  // must land exactly on the point.
  for (int frame = 1; frame <= 9; ++frame) {
    Run(1);
    const float left = agent->remainingDistance();
    EXPECT_NEAR(last - left, 0.5f, 1e-4) << "frame " << frame;
    // On the line from the origin to (3, 4), 4x equals 3y.
    EXPECT_NEAR(Position().x * 4, Position().y * 3, 1e-4) << "stays on the line";
    last = left;
  }
  Run(1);
  EXPECT_EQ(Position(), (Vec3{3, 4, 0}));
  Run(5);
  EXPECT_EQ(Position(), (Vec3{3, 4, 0})) << "no overshoot, no drift";
}

TEST_F(PathAgentTest, ReportsArrivalOnceWhenWithinEndReachedDistance) {
  agent->SetDestination({2, 0, 0});
  // Five frames cover 1.25 and leave 0.75, still too far. The sixth leaves exactly 0.5, which
  // already counts as arrived.
  Run(5);
  EXPECT_EQ(arrivals, 0);
  EXPECT_FALSE(agent->reachedEndOfPath());
  Run(1);  // 0.5 left
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(agent->reachedEndOfPath());
  EXPECT_TRUE(agent->reachedDestination());
  Run(10);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(Position(), (Vec3{2, 0, 0})) << "walks on to the exact point";

  agent->SetDestination({2, 0, 0});  // the same point again is a new destination
  Run(3);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(PathAgentTest, StoppedAgentNeitherMovesNorReports) {
  agent->SetDestination({1, 0, 0});
  Run(1);
  agent->isStopped = true;
  Run(10);
  EXPECT_EQ(Position(), (Vec3{0.25f, 0, 0}));
  EXPECT_EQ(arrivals, 0);
  agent->isStopped = false;
  // The agent stood at 0.25; one more step leaves 0.5, so the report comes at once.
  Run(1);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(PathAgentTest, MovesInGameTime) {
  agent->SetDestination({1, 0, 0});
  Time::timeScale = 0;
  Run(4);
  EXPECT_EQ(Position(), (Vec3{}));
  Time::timeScale = 2;
  // 0.25 seconds at time scale 2 and speed 1 make half a unit.
  Run(1);
  EXPECT_EQ(Position(), (Vec3{0.5f, 0, 0}));
}

TEST_F(PathAgentTest, IdleWithoutADestination) {
  agent->transform().localPosition = {1, 1, 0};
  Run(4);
  EXPECT_EQ(Position(), (Vec3{1, 1, 0}));
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  EXPECT_FALSE(agent->reachedEndOfPath());
  EXPECT_EQ(arrivals, 0);
}

TEST_F(PathAgentTest, DestinationIsInWorldSpaceAndTeleportKeepsIt) {
  auto* parent = CreateGameObject("parent");
  parent->transform().localPosition = {10, 0, 0};
  agent->transform().SetParent(&parent->transform());
  agent->SetDestination({11, 0, 0});
  // World 14 under a parent at 10 is local 4. The destination at 11 is now 3 units away, which is
  // twelve frames.
  agent->Teleport({14, 0, 0});
  EXPECT_EQ(agent->transform().localPosition, (Vec3{4, 0, 0}));
  Run(12);
  EXPECT_NEAR(Position().x, 11, 1e-5);
  EXPECT_EQ(arrivals, 1);
}

class CountingAgent : public PathAgent {
  RB_COMPONENT(CountingAgent)

 public:
  int ownArrivals = 0;

 protected:
  void OnTargetReached() override {
    // The base hook runs the onTargetReached callback, so an override that left this call out
    // would silence it.
    PathAgent::OnTargetReached();
    ++ownArrivals;
  }
};

TEST(PathAgentSubclassTest, ArrivalHookExtendsTheBase) {
  Runtime runtime;
  auto* agent = CreateGameObject("worker")->AddComponent<CountingAgent>();
  int callbacks = 0;
  agent->onTargetReached = [&] { ++callbacks; };
  agent->maxSpeed = 10;
  agent->SetDestination({1, 0, 0});
  // At 10 units a second the first tick covers the whole unit; the others show that nothing is
  // reported twice.
  for (int i = 0; i < 5; ++i) runtime.Tick(0.1f);
  EXPECT_EQ(agent->ownArrivals, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(FindObjectOfType<PathAgent>(), agent);
}

}  // namespace
}  // namespace engine
