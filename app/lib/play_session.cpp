#include "app/lib/play_session.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/back_handler.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "sdk/ads/network_sandboxes.h"
#include "sdk/core/saved_data.h"

namespace app {

bool PlaySession::Start(const DataFolders& data, const std::string& scene, std::uint64_t seed, std::string* error) {
  runtime_ = std::make_unique<engine::Runtime>(seed);
  engine::Screen::width = engine::Screen::kReferenceWidth;
  engine::Screen::height = engine::Screen::kReferenceHeight;
  PrepareRuntime(data);
  // For a player the networks the configuration marks (the outside ones and the own network's
  // native library) answer from their desktop sandboxes.
  Plumkin::RegisterNetworkSandboxes();
  // A run that skips the logo still has its saved data, configuration and ads, started before the
  // scene wakes so that its components read the player's saved values.
  std::string sdkError;
  if (scene != kStartScene && !StartSdk(&sdkError)) engine::Log::Warning("play: the SDK did not start: " + sdkError);
  return LoadSceneArgument(scene, error);
}

bool PlaySession::Frame(const WindowInput& input, float seconds, int steps) {
  if (auto paused = pause_.Update(input.focusLost, input.focusGained, input.minimized, input.restored)) {
    runtime_->SendApplicationPause(*paused);
  }
  FeedWindowInput(input);
  // Escape is the game's "back": a pause panel takes it; with none, it leaves the game.
  if (input.backRequested && !engine::SendBack()) return false;
  for (int step = 0; step < std::max(steps, 1); ++step) runtime_->Tick(std::clamp(seconds, 0.f, 0.25f));
  engine::BuildDisplayList(engine::Camera::main(), engine::Screen::width, engine::Screen::height, list_);
  return true;
}

void PlaySession::Quit() {
  if (!runtime_) return;
  runtime_->SendApplicationQuit();
  Plumkin::SavedData::Save();
}

}  // namespace app
