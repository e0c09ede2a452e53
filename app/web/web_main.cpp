// The web front end: the game in a browser page. The page's module (page.js) draws the display
// lists, turns pointer and key events into calls below, plays sounds and keeps the persistent
// folder in the browser's storage; everything else is the same game code the desktop runs.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/display_list_text.h"
#include "app/lib/game_setup.h"
#include "app/lib/play_session.h"
#include "app/lib/sim_runner.h"
#include "app/web/web_audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/render/camera.h"
#include "engine/platform/paths.h"
#include "sdk/core/saved_data.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kPersistentFolder = "/persistent";

struct WebApp {
  app::PlaySession session;
  app::WindowInput input;  // what happened since the last frame
  double lastFrameMs = 0;
  int speed = 1;          // engine ticks a frame
  float step = 0;         // seconds a tick; 0: the time since the last frame
  double stopAt = 0;      // game seconds after which the picture stands still (0: never)
  bool running = true;
  std::int64_t frames = 0;
  std::string listText;
  std::string answer;  // the text handed back by the last query
  std::string persistentSignature;
};

WebApp* app_ = nullptr;

// The files of the persistent folder with their sizes and times: when it changes, something was
// saved and the browser's copy is brought up to date.
std::string PersistentSignature() {
  std::string signature;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kPersistentFolder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const auto written = static_cast<long long>(entry.last_write_time(error).time_since_epoch().count());
    signature += entry.path().string() + ":" + std::to_string(entry.file_size(error)) + ":" +
                 std::to_string(written) + ";";
  }
  return signature;
}

void Frame() {
  const double now = emscripten_get_now();
  const float seconds = static_cast<float>((now - app_->lastFrameMs) / 1000.0);
  app_->lastFrameMs = now;
  if (!app_->running) return;
  const bool standing = app_->stopAt > 0 && engine::Time::time >= app_->stopAt;
  if (!standing && !app_->session.Frame(app_->input, app_->step > 0 ? app_->step : seconds, app_->speed)) {
    app_->running = false;
    app_->session.Quit();
    EM_ASM({ RB.stopped(); });
  }
  app_->input = app::WindowInput{};
  ++app_->frames;
  app::WriteDisplayListText(app_->session.list(), app_->listText);
  EM_ASM({ RB.draw(UTF8ToString($0, $1)); }, app_->listText.c_str(), static_cast<int>(app_->listText.size()));
  std::string signature = PersistentSignature();
  if (signature != app_->persistentSignature) {
    app_->persistentSignature = std::move(signature);
    EM_ASM({ RB.persist(); });
  }
}

const char* Answer(std::string text) {
  app_->answer = std::move(text);
  return app_->answer.c_str();
}

std::string TextOf(const char* text) { return text ? text : ""; }

std::string ArgumentAfter(int argc, char** argv, const std::string& flag, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == flag) return argv[i + 1];
  return fallback;
}

}  // namespace

extern "C" {

// kind 0: the mouse moved; 1: a mouse button (code) went down or up; 2: a finger (code) with
// phase 0 began, 1 moved, 3 ended, 4 cancelled; 3: a scroll of (x, y). Positions in display-list
// pixels.
EMSCRIPTEN_KEEPALIVE void rb_pointer(int kind, float x, float y, int code, int phase) {
  if (!app_) return;
  app::InputSample sample;
  sample.position = {x, y};
  sample.code = code;
  switch (kind) {
    case 0: sample.kind = app::InputSample::Kind::MouseMove; break;
    case 1:
      sample.kind = app::InputSample::Kind::MouseButton;
      sample.down = phase != 0;
      break;
    case 2:
      sample.kind = app::InputSample::Kind::Touch;
      sample.phase = static_cast<engine::TouchPhase>(phase);
      break;
    default: sample.kind = app::InputSample::Kind::Scroll; break;
  }
  app_->input.samples.push_back(sample);
}

// Escape (the browser's "back" is not ours to take).
EMSCRIPTEN_KEEPALIVE void rb_back() {
  if (app_) app_->input.backRequested = true;
}

// The page was hidden or shown again: a phone app's pause.
EMSCRIPTEN_KEEPALIVE void rb_focus(int focused) {
  if (!app_) return;
  (focused ? app_->input.focusGained : app_->input.focusLost) = true;
}

EMSCRIPTEN_KEEPALIVE const char* rb_state() {
  if (!app_) return "null";
  nlohmann::ordered_json state;
  state["scene"] = engine::SceneManager::GetActiveScene().name();
  state["frames"] = app_->frames;
  state["time"] = engine::Time::time;
  state["running"] = app_->running;
  return Answer(state.dump());
}

// The sim's dump of "path" or "path:Type", as JSON text.
EMSCRIPTEN_KEEPALIVE const char* rb_dump(const char* target) {
  return Answer(app_ ? app::GameObjectLookup::Dump(TextOf(target)).dump() : "null");
}

EMSCRIPTEN_KEEPALIVE int rb_saved_int(const char* key, int fallback) {
  return app_ ? Plumkin::SavedData::GetInt(TextOf(key), fallback) : fallback;
}

// A point of the world on screen through the main camera, in display-list pixels: "[x, y]", or "null".
EMSCRIPTEN_KEEPALIVE const char* rb_world_point(float x, float y) {
  const engine::Camera* camera = app_ ? engine::Camera::main() : nullptr;
  if (!camera) return "null";
  const engine::Vec3 point = camera->WorldToScreenPoint({x, y, 0});
  return Answer(nlohmann::json::array({point.x, point.y}).dump());
}

// Where a tap must land to touch an object, in display-list pixels: "[x, y]", or "null".
EMSCRIPTEN_KEEPALIVE const char* rb_screen_point(const char* path) {
  if (!app_) return "null";
  engine::GameObject* object = app::GameObjectLookup::ByPath(TextOf(path));
  auto point = object ? app::GameObjectLookup::ScreenPointOf(*object) : std::nullopt;
  if (!point) return "null";
  return Answer(nlohmann::json::array({point->x, point->y}).dump());
}

}  // extern "C"

// Arguments come from the page's address: ?scene=Level1&speed=4 becomes --scene Level1 --speed 4.
// --scene NAME: the first scene (the logo); --seed N: the run's random seed (the time);
// --speed N: engine ticks a frame (1); --step S: seconds a tick instead of the frame's time;
// --stop-at S: the picture stands still after S game seconds (tests compare it with a render).
int main(int argc, char** argv) {
  engine::Paths::SetStreamingAssetsPath(kDataFolder);
  engine::Paths::SetPersistentDataPath(kPersistentFolder);
  engine::DeviceProfile device = engine::DeviceInfo::Desktop();
  device.platform = "WebGLPlayer";
  device.operatingSystem = "Web browser";
  device.language = ArgumentAfter(argc, argv, "--language", device.language);
  device.screenWidth = std::atoi(ArgumentAfter(argc, argv, "--screen-width", "1280").c_str());
  device.screenHeight = std::atoi(ArgumentAfter(argc, argv, "--screen-height", "720").c_str());
  engine::DeviceInfo::Set(device);
  engine::AudioBackend::Install(std::make_unique<app::WebAudioBackend>());

  app_ = new WebApp;
  app_->speed = std::clamp(std::atoi(ArgumentAfter(argc, argv, "--speed", "1").c_str()), 1, 64);
  app_->step = std::clamp(static_cast<float>(std::atof(ArgumentAfter(argc, argv, "--step", "0").c_str())), 0.f, 0.25f);
  app_->stopAt = std::atof(ArgumentAfter(argc, argv, "--stop-at", "0").c_str());
  const std::string seedText = ArgumentAfter(argc, argv, "--seed", "");
  const auto seed = seedText.empty() ? static_cast<std::uint64_t>(emscripten_get_now()) : std::strtoull(seedText.c_str(), nullptr, 10);
  const std::string scene = ArgumentAfter(argc, argv, "--scene", app::kStartScene);
  std::string error;
  app::DataFolders data{kDataFolder};
  if (!app::SceneArgumentExists(scene, data, &error) ||
      !app_->session.Start(data, scene, seed, &error)) {
    engine::Log::Error("play: " + error);
    EM_ASM({ RB.failed(UTF8ToString($0)); }, error.c_str());
    return 1;
  }
  app_->persistentSignature = PersistentSignature();
  app_->lastFrameMs = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
