#include "app/lib/game_setup.h"

#include <cstdlib>

#include "app/lib/demo_components.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/collider_2d.h"
#include "engine/nav/path_agent.h"
#include "engine/platform/platform_pump.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/interface.h"
#include "game/flow/flow_components.h"
#include "game/presentation/presentation_components.h"
#include "game/progression/progression_components.h"
#include "game/projects/project_components.h"
#include "game/workers/worker_components.h"
#include "game/world/station_canvas.h"
#include "game/world/world_components.h"

namespace app {

DataFolders ResolveDataFolders(const std::string& override) {
  if (!override.empty()) return {override};
  if (const char* env = std::getenv("RB_DATA_DIR"); env && *env) return {env};
#ifdef RB_SOURCE_DATA_DIR
  if (std::filesystem::is_directory(RB_SOURCE_DATA_DIR)) return {RB_SOURCE_DATA_DIR};
#endif
  return {"data"};
}

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterRenderComponents();
  engine::RegisterInputComponents();
  engine::RegisterUiComponents();
  engine::RegisterAudioComponents();
  engine::RegisterNavComponents();
  game::RegisterWorldComponents();
  game::RegisterStationCanvasComponents();
  game::RegisterWorkerComponents();
  game::RegisterProjectComponents();
  game::RegisterFlowComponents();
  game::RegisterProgressionComponents();
  game::RegisterPresentationComponents();
  RegisterDemoComponents();
}

void PrepareRuntime(const DataFolders& data) {
  RegisterAllComponents();
  engine::InstallPlatformPump();
  engine::InstallSceneLoader(data.scenes(), data.templates());
  const auto clips = data.audio() / "clips.json";
  if (std::filesystem::exists(clips)) engine::AudioClips::Load(clips);
}

bool LoadSceneArgument(const std::string& scene, std::string* error) {
  const bool isFile = std::filesystem::is_regular_file(scene) || scene.ends_with(".json");
  if (isFile) return engine::LoadSceneFile(scene, error);
  return engine::SceneManager::LoadSceneNow(scene, error);
}

}  // namespace app
