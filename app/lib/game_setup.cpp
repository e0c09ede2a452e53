/*
 * Gets a run of the game ready: picks the data root, registers component types, installs the
 * loaders and sorts out which scene to start in. ResolveDataFolders yields the DataFolders value
 * that PrepareRuntime, SceneFilePath and SceneArgumentExists take, so give them the same one.
 * PrepareRuntime belongs before a scene load by name or StartSdk, since it installs the loader and
 * its folders. Checking, locating and loading a scene argument share IsSceneFile, which keeps
 * their answers consistent.
 */
#include "app/lib/game_setup.h"

#include <cstdlib>

#include "app/lib/demo_components.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/input/collider_2d.h"
#include "engine/nav/path_agent.h"
#include "engine/platform/platform_pump.h"
#include "engine/render/render_components.h"
#include "engine/serial/asset_files.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/interface.h"
#include "game/flow/flow_components.h"
#include "game/presentation/presentation_components.h"
#include "game/progression/progression_components.h"
#include "game/projects/project_components.h"
#include "game/workers/worker_components.h"
#include "game/world/station_canvas.h"
#include "game/world/world_components.h"
#include "sdk/ads/network_wrappers.h"
#include "sdk/ads/sandbox_ads.h"
#include "sdk/analytics/fps_tracker.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/console/debug_console.h"
#include "sdk/core/saved_data.h"
#include "sdk/startup/plumkin.h"

namespace app {

DataFolders ResolveDataFolders(const std::string& override) {
  // An explicit folder or a non-empty RB_DATA_DIR is taken without checking that it exists, so a
  // mistyped one shows up as a load failure rather than silently falling through to another
  // folder.
  if (!override.empty()) return {override};
  if (const char* env = std::getenv("RB_DATA_DIR"); env && *env) return {env};
#ifdef RB_SOURCE_DATA_DIR
  if (std::filesystem::is_directory(RB_SOURCE_DATA_DIR)) return {RB_SOURCE_DATA_DIR};
#endif
  return {"data"};
}

void RegisterAllComponents() {
  // The flag lasts for the whole process, so PrepareRuntime can call this for each runtime it
  // readies and the types still register once.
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
  Plumkin::RegisterStartupComponents();
  Plumkin::RegisterAdsComponents();
  Plumkin::RegisterFpsComponents();
  Plumkin::RegisterConsoleComponents();
  // The outside networks over their stand-ins, and the desktop's sandbox network.
  Plumkin::RegisterNetworkWrappers();
  Plumkin::SandboxAdsWrapper::Register();
}

void PrepareRuntime(const DataFolders& data) {
  RegisterAllComponents();
  engine::InstallPlatformPump();
  engine::InstallSceneLoader(data.scenes(), data.templates());
  const auto clips = data.audio() / "clips.json";
  // Only a regular file: a pipe left at that name must not hang the start.
  if (std::error_code ignored; std::filesystem::is_regular_file(clips, ignored)) engine::AudioClips::Load(clips);
}

void StartSavedData() {
  // Each half has its own guard, so a repeated call leaves a store or queue that is already
  // running as it is.
  if (!Plumkin::SavedData::state().initialized) Plumkin::SavedData::Init();
  // Hits wait in the queue until the configuration decides whether this install reports.
  if (Plumkin::GoogleAnalytics::state == Plumkin::GoogleAnalytics::STATE_DISABLED) Plumkin::GoogleAnalytics::Init();
}

namespace {

bool IsSceneFile(const std::string& scene) {
  std::error_code ignored;  // a name the file system cannot take is simply not a file
  // The suffix alone is enough: "x.json" counts as a file even when it does not exist, so its load
  // fails as a file and is not looked up as a scene name.
  return scene.ends_with(".json") || std::filesystem::is_regular_file(scene, ignored);
}

}  // namespace

bool StartSdk(std::string* error) {
  // With an SDK instance present nothing is created, the panel included. Otherwise the panel is
  // tried only after the SDK object succeeds, so the error belongs to the first one that failed.
  if (Plumkin::Plumkin::instance) return true;
  // The testers' cheat panel rides along with the SDK's debug console.
  return engine::Instantiate("sdk/plumkin", nullptr, error) != nullptr &&
         engine::Instantiate("ui/cheat_panel", nullptr, error) != nullptr;
}

bool LoadSceneArgument(const std::string& scene, std::string* error) {
  if (IsSceneFile(scene)) return engine::LoadSceneFile(scene, error);
  return engine::SceneManager::LoadSceneNow(scene, error);
}

std::string SceneFilePath(const std::string& scene, const DataFolders& data) {
  // With the root "data", "intro" becomes data/scenes/intro.json, unless a regular file named
  // "intro" exists, which is returned unchanged.
  return IsSceneFile(scene) ? scene : (data.scenes() / (scene + ".json")).string();
}

bool SceneArgumentExists(const std::string& scene, const DataFolders& data, std::string* error) {
  if (IsSceneFile(scene) || !engine::AssetFiles::IsValidName(scene)) return true;  // the load says what is wrong
  // An empty result means the scene is there; otherwise the text is the message to report.
  const std::string missing = engine::AssetFiles::Missing(data.scenes(), scene, "scene");
  if (missing.empty()) return true;
  engine::SetError(error, missing);
  return false;
}

}  // namespace app
