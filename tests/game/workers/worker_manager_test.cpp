#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/progression/items_manager.h"
#include "game/workers/worker_status.h"
#include "tests/game/workers/worker_level.h"
#include "tests/game/workers/worker_templates.h"

namespace game {
namespace {

using State = Worker::WorkerState;

class RosterTest : public testing::WorkerLevel {
 protected:
  RosterTest() {
    roster->workerTemplate = "workers/basic";
    roster->workerCountText = engine::CreateGameObject("WorkerCount")->AddComponent<engine::Text>();
  }
  testing::WorkerTemplates templates;
};

TEST_F(RosterTest, StartingWorkersTakeTheSelectedSpecialWorkersFirst) {
  auto* items = engine::CreateGameObject("Items")->AddComponent<ItemsManager>();
  items->selectedSpecialWorkers = {"workers/special", "workers/special"};
  roster->statusToAdd = "needs/water";
  Station* station = AddStation("S", {4, 2}, {{0, -0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}});
  station->stationWorkerManager->startingWorkers = 3;

  Tick();  // set-up: the station spawns its workers
  const auto& workers = station->stationWorkerManager->assignedWorkers;
  ASSERT_EQ(workers.size(), 3u);
  EXPECT_EQ(workers[0]->specialID, "worker_strongman");
  EXPECT_EQ(workers[1]->specialID, "worker_strongman");
  EXPECT_EQ(workers[2]->specialID, "");
  EXPECT_TRUE(items->selectedSpecialWorkers.empty());
  EXPECT_EQ(roster->workerCount, 3);
  EXPECT_EQ(roster->workerCountText->text, "3");

  for (const auto& worker : workers) {
    EXPECT_EQ(worker->gameObject()->transform().parent(), &roster->transform());
    EXPECT_EQ(worker->assignedStation.get(), station);
    EXPECT_EQ(worker->currenState, State::walkingToWork);
  }
  const engine::Vec3 spawned = workers[2]->transform().position();
  EXPECT_FLOAT_EQ(spawned.x, 3.5f);

  Tick();  // the needs' own set-up
  EXPECT_FALSE(workers[0]->workerStatus);  // immune: the need is dropped
  ASSERT_TRUE(workers[2]->workerStatus);
  EXPECT_EQ(workers[2]->workerStatus->statusType, WorkerStatus::StatusType::water);
  EXPECT_EQ(workers[2]->workerStatus->myWorker.get(), workers[2].get());

  EXPECT_TRUE(RunUntil([&] {
    for (const auto& worker : workers)
      if (worker->currenState != State::working) return false;
    return true;
  }));
}

TEST_F(RosterTest, AWorkerTemplateThatCannotBeBuiltIsReportedAndCountsNothing) {
  std::vector<std::string> errors;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  roster->workerTemplate = "workers/missing";
  Station* station = AddStation("S", {0, 0});
  EXPECT_EQ(roster->SpawnAndAssignWorker(station->stationWorkerManager.get(), {0, 0, 0}), nullptr);
  engine::Log::ResetSink();
  EXPECT_EQ(roster->workerCount, 0);
  EXPECT_TRUE(station->stationWorkerManager->assignedWorkers.empty());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("workers/missing"), std::string::npos);
}

}  // namespace
}  // namespace game
