/*
 * Ticks a station with a special train frame by frame and checks what the train adds: coins to the
 * player's money, or extra work steps on the current project. The fixture supplies the money and
 * one station; each test places its train there, adds workers and projects where work is measured,
 * and then counts frames.
 */
#include "game/projects/special_trains.h"

#include <gtest/gtest.h>

#include "game/projects/project.h"
#include "game/world/player_money.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

class SpecialTrainTest : public ::testing::Test, public testing::CodeLevel {
 protected:
  SpecialTrainTest() {
    engine::CreationBatch batch;
    purse = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
    home = AddStation("Home", {0, 0});
  }
  template <class T>
  T* AddTrain() {
    engine::CreationBatch batch;
    auto* train = engine::CreateGameObject("Train")->AddComponent<T>();
    train->currentStation = home;
    return train;
  }
  // Working workers that do not work themselves (no assigned station), so only the train's steps count.
  void AddIdleHands(int count) {
    for (int i = 0; i < count; ++i) {
      Worker* worker = AddWorker({0, -0.5f, 0});
      worker->currentState = Worker::WorkerState::working;
      home->stationWorkerManager->AddWorker(worker);
    }
  }
  PlayerMoney* purse = nullptr;
  Station* home = nullptr;
};

TEST_F(SpecialTrainTest, GoldenDuckMakesACoinOnlyAfterMoreThanItsInterval) {
  auto* duck = AddTrain<TrainSGoldenDuck>();
  duck->coinGenerateTime = 5;
  // At 60 frames a second this is 4.92 s, just short of 5. Ten more frames make 5.08 s, so small
  // rounding in the summed frame times cannot decide the result.
  Tick(295);
  EXPECT_EQ(purse->playerCurrentMoney, 0);
  Tick(10);
  EXPECT_EQ(purse->playerCurrentMoney, 1);
  Tick(300);
  EXPECT_EQ(purse->playerCurrentMoney, 2);
}

TEST_F(SpecialTrainTest, ToolTrainAddsAStepPerWorkingWorkerAndLoadsTheNextProjectOnCompletion) {
  auto* tool = AddTrain<TrainSTool>();
  // Two workers at efficiency 2 make four steps a frame.
  tool->efficiency = 2;
  AddIdleHands(2);
  home->StartProject(AddProject(home, {}, 0.5f));  // nothing to pay: paid at once
  home->StartProject(AddProject(home, {}, 7));
  Tick();
  EXPECT_NEAR(home->currentWorkTimeLeft, 0.5f - 4 * kFrame, 1e-5);
  Tick(7);  // 0.5 - 32/60 < 0 on the eighth frame's second step
  EXPECT_EQ(home->currentProjects.size(), 1u);
  // The new project still has its full 7 s, so no step of the completing frame was charged to it.
  EXPECT_FLOAT_EQ(home->currentWorkTimeLeft, 7);
}

TEST_F(SpecialTrainTest, ToolTrainAddsNothingWhileTheProjectIsUnpaid) {
  auto* tool = AddTrain<TrainSTool>();
  tool->efficiency = 2;
  AddIdleHands(2);
  home->StartProject(AddProject(home, {{ResourceTypes::wood, 1}}, 1));
  // If the wood had been paid, four steps a frame would use up the 1 s of work in 15 frames.
  Tick(30);
  EXPECT_FLOAT_EQ(home->currentWorkTimeLeft, 1);
}

}  // namespace
}  // namespace game
