/*
 * Checks that ItemsManager turns saved item ids into worker templates and hands them out one at a
 * time. The test writes two template files carrying the ids, loads a selection from an in-memory
 * store and takes workers until none is left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/serial/scene_files.h"
#include "game/progression/item_list.h"
#include "game/progression/item_store.h"
#include "game/progression/items_manager.h"
#include "game/workers/worker_components.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

// The id sits inside the Worker component, while the file name is what the manager's list refers
// to, so the two can differ.
void WriteWorkerTemplate(const std::filesystem::path& folder, const std::string& name, const std::string& id) {
  std::ofstream(folder / (name + ".json"))
      << R"({"name": ")" << name << R"(", "components": [{"type": "Worker", "fields": {"specialID": ")" << id << R"("}}]})";
}

TEST(ItemsManagerTest, HandsOutTheSelectedItemsFirstThenTheBench) {
  RegisterWorkerComponents();
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "templates" / "specials");
  WriteWorkerTemplate(dir / "templates" / "specials", "a", "workerA");
  WriteWorkerTemplate(dir / "templates" / "specials", "b", "workerB");
  engine::Runtime runtime;
  engine::InstallSceneLoader(dir / "scenes", dir / "templates");

  auto* items = engine::CreateGameObject("Items")->AddComponent<ItemsManager>();
  items->specialWorkers = {"specials/a", "specials/b"};
  items->selectedSpecialWorkers.clear();
  MemoryItemStore store;
  store.strings[ItemList::kSelected] = "workerA,";
  // workerA is already selected and stationUnknown matches neither template, so the bench adds
  // only workerB and the third request below comes back empty.
  store.strings[ItemList::kBench] = "workerB,workerA,stationUnknown,";
  items->LoadSelection(store);

  EXPECT_EQ(items->GetSpecialWorker(), "specials/a");
  EXPECT_EQ(items->GetSpecialWorker(), "specials/b");
  EXPECT_EQ(items->GetSpecialWorker(), std::nullopt);
  EXPECT_TRUE(items->selectedSpecialStations.empty());
}

}  // namespace
}  // namespace game
