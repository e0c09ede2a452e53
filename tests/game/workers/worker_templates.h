#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/nav/path_agent.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/interface.h"
#include "game/world/resource_manager.h"
#include "game/workers/worker_components.h"
#include "tests/support/temp_dir.h"

namespace game::testing {

// Worker and need templates in a temporary folder, installed as the runtime's template folder:
// "workers/basic" (an ordinary worker with a carried token, a cart, a tool and a canvas),
// "workers/special" (the same with a special ID, immune to every need) and "needs/water".
class WorkerTemplates {
 public:
  WorkerTemplates() {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterNavComponents();
    RegisterWorldComponents();
    RegisterWorkerComponents();
    Write("workers/basic", R"({
      "name": "Worker",
      "components": [
        {"type": "WorkerPathfinder"},
        {"type": "Worker", "fields": {"moveSpeed": 4, "rideSpeed": 6, "carryResource": "Carry",
                                      "railCart": "Cart", "workAnimation": "Tool"}}
      ],
      "children": [
        {"name": "Carry", "active": false,
         "components": [{"type": "SpriteRenderer"}, {"type": "Resource", "fields": {"spriteRenderer": "."}}]},
        {"name": "Cart", "active": false},
        {"name": "Tool", "active": false},
        {"name": "Signs", "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}]}
      ]
    })");
    Write("workers/special", R"({
      "template": "workers/basic",
      "fields": {"Worker": {"specialID": "worker_strongman", "statusResistance": "all"}}
    })");
    Write("needs/water", R"({"name": "Water", "components": [{"type": "StatusWater"}]})");
    engine::SceneFiles::Current().SetFolders(folder_ / "scenes", folder_ / "templates");
  }

 private:
  void Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder_ / "templates" / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  testing_support::TempDir folder_;
};

}  // namespace game::testing
