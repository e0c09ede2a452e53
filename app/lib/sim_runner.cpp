/*
 * Runs a scene without a window for a fixed number of equal time steps and reports the outcome as
 * JSON. RunAndThen does the set-up in a strict order: script, runtime, log sink, store, offline
 * transport, configuration, scene. It then feeds scripted input before each tick and calls the
 * given function while the runtime is still alive. Run passes a function that gathers dumps,
 * logged events and the round's result. GameObjectLookup finds objects by path, both for the
 * script's targets and for the dumps.
 */
#include "app/lib/sim_runner.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/http_transport.h"
#include "engine/platform/paths.h"
#include "engine/platform/web_request.h"
#include "engine/render/camera.h"
#include "engine/serial/field_dumper.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/finish_canvas.h"
#include "game/world/player_money.h"
#include "sdk/core/app_config.h"

namespace app {
namespace {

// With no default case, a compiler can warn when a new level is left out; the last return covers
// values outside the enum.
const char* LevelName(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info: return "info";
    case engine::LogLevel::Warning: return "warning";
    case engine::LogLevel::Error: return "error";
  }
  return "info";
}

const char* OutcomeName(game::FinishLatch::Outcome outcome) {
  switch (outcome) {
    case game::FinishLatch::Outcome::Won: return "won";
    case game::FinishLatch::Outcome::Lost: return "lost";
    case game::FinishLatch::Outcome::Running: return "running";
  }
  return "running";
}

// A headless run is offline: every request fails at once, so the SDK's start-up goes the same way
// in every run (the configuration from the packed copy, hits queued or dropped).
class OfflineTransport final : public engine::HttpTransport {
 public:
  // Calls back before returning, so the caller's completion runs inside its own Start call.
  void Start(const engine::HttpRequest&, Completion done) override {
    done(engine::HttpResponse::Failure(engine::WebResult::ConnectionError, "offline"));
  }
};

// The run's packed configuration: `file` copied to where the SDK looks for it, inside the run's
// own data folder.
bool UsePackedConfig(const std::string& file, std::string* error) {
  const auto streaming = engine::Paths::PersistentDataPath() / "streaming";
  const auto target = streaming / Plumkin::AppConfig::PACKED_RESOURCE_FOLDER / Plumkin::AppConfig::CONFIG_FILE_NAME_ANDROID;
  std::error_code failed;
  std::filesystem::create_directories(target.parent_path(), failed);
  if (!failed) std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) {
    engine::SetError(error, file + ": cannot be used as the configuration: " + failed.message());
    return false;
  }
  engine::Paths::SetStreamingAssetsPath(streaming);
  return true;
}

}  // namespace

// For UI/Panel/Button the root must be named UI, and Panel/Button is looked up below it. When a
// root has the right name but lacks the child, the search goes on to other roots of that name. The
// first match wins; null means no match.
engine::GameObject* GameObjectLookup::ByPath(const std::string& path) {
  const auto slash = path.find('/');
  // Without a slash the count is npos, and substr then takes the whole path.
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
    for (engine::GameObject* root : scene->rootObjects()) {
      if (root->name() != first) continue;
      engine::Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
      if (t) return t->gameObject();
    }
  return nullptr;
}

// A UI object gives the centre of its rectangle and needs no camera here; other objects are
// projected through the main camera. Nothing is returned when the corners or the camera are
// unavailable.
std::optional<engine::Vec2> GameObjectLookup::ScreenPointOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    auto corners = rect->GetScreenCorners();
    if (!corners) return std::nullopt;
    engine::Vec2 sum;
    for (auto& c : *corners) sum = sum + c;
    // The mean of four corners is the centre: x from 100 to 300 and y from 50 to 90 give (200,
    // 70).
    return sum * 0.25f;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  engine::Vec3 p = camera->WorldToScreenPoint(object.transform().position());
  return engine::Vec2{p.x, p.y};
}

// UI/Panel dumps the whole object, UI/Panel:Image just its first component whose type name is
// Image. An unknown object or component gives JSON null.
nlohmann::ordered_json GameObjectLookup::Dump(const std::string& target) {
  const auto colon = target.find(':');
  engine::GameObject* object = ByPath(target.substr(0, colon));
  if (!object) return nullptr;
  if (colon == std::string::npos) return engine::DumpObject(*object);
  const std::string type = target.substr(colon + 1);
  for (auto& component : object->components())
    if (component->TypeName() == type) return engine::DumpComponent(*component);
  return nullptr;
}

nlohmann::ordered_json SimRunner::DumpTargets() const {
  nlohmann::ordered_json dump = nlohmann::ordered_json::object();
  // A target that is not found keeps its key with null, so the reader can tell it was asked for.
  for (const std::string& target : settings_.dump) dump[target] = GameObjectLookup::Dump(target);
  return dump;
}

// Returns false with the reason in error when set-up fails, and otherwise whatever atTheEnd
// returns. The local guards undo the global log and network settings on every way out.
bool SimRunner::RunAndThen(const std::function<bool(std::string* error)>& atTheEnd, std::string* error) {
  std::optional<InputScript> script;
  // Read before the runtime exists, so a bad script fails without starting anything.
  if (!settings_.script.empty()) {
    script = LoadInputScript(settings_.script, error);
    if (!script) return false;
  }
  engine::Runtime runtime(settings_.seed);
  engine::Screen::width = engine::Screen::kReferenceWidth;
  engine::Screen::height = engine::Screen::kReferenceHeight;
  // Everything the run logs becomes part of its result, with the frame it happened in.
  engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
    // Warnings and errors from the store's start-up still get through.
    if (startingStore_ && level == engine::LogLevel::Info) return;
    events_.push_back({{"frame", engine::Time::frameCount}, {"level", LevelName(level)}, {"message", message}});
    // Loading is frame 0 and the first frame runs every Start: errors there are the scene's own.
    if (level == engine::LogLevel::Error && engine::Time::frameCount <= 1) setupErrors_.emplace_back(message);
  });
  // Declared after the runtime and so destroyed before it: messages from the runtime's own
  // teardown do not reach the events.
  struct SinkReset {
    ~SinkReset() { engine::Log::ResetSink(); }
  } resetSink;
  // The store's routine start-up lines are the same in every run and say nothing about it.
  startingStore_ = true;
  store_.Open(settings_.seed, settings_.saved);
  startingStore_ = false;
  // Set before the scene loads, so that requests made during loading already fail as offline.
  engine::WebRequests::SetTransport(std::make_shared<OfflineTransport>());
  struct OnlineAgain {
    ~OnlineAgain() { engine::WebRequests::Reset(); }
  } onlineAgain;
  if (!settings_.config.empty() && !UsePackedConfig(settings_.config, error)) return false;

  PrepareRuntime(data_);
  if (!LoadSceneArgument(settings_.scene, error)) return false;

  std::optional<ScriptPlayer> player;
  if (script) {
    // The script is moved into the player. The callbacks, in order, locate an action's point, feed
    // the pointer, report a problem and type text.
    player.emplace(
        std::move(*script),
        [](const ScriptAction& action) -> std::optional<engine::Vec2> {
          switch (action.space) {
            case ScriptAction::Space::Screen: return action.point;
            case ScriptAction::Space::World: {
              const engine::Camera* camera = engine::Camera::main();
              if (!camera) return std::nullopt;
              // World points in a script are flat, so they are projected from z = 0.
              engine::Vec3 p = camera->WorldToScreenPoint({action.point.x, action.point.y, 0});
              return engine::Vec2{p.x, p.y};
            }
            case ScriptAction::Space::Object: {
              engine::GameObject* object = GameObjectLookup::ByPath(action.object);
              return object ? GameObjectLookup::ScreenPointOf(*object) : std::nullopt;
            }
          }
          return std::nullopt;
        },
        [](engine::Vec2 screen, bool down) { engine::Input::FeedPointer(screen, down); },
        [](const ScriptAction& action, const std::string& message) {
          engine::Log::Warning("script action at " + std::to_string(action.at) + " s: " + message);
        },
        [](const std::string& text) {
          // A final newline stands for the Return key: hello followed by a newline feeds the text
          // hello, then a press and release of Return. Newlines earlier in the text stay in it.
          const bool enter = text.ends_with('\n');
          engine::Input::FeedText(enter ? text.substr(0, text.size() - 1) : text);
          if (!enter) return;
          // The release waits for the next frame by itself: a frame never sees both.
          engine::Input::FeedKey(engine::KeyCode::Return, true);
          engine::Input::FeedKey(engine::KeyCode::Return, false);
        });
  }

  const float frameTime = 1.f / settings_.fps;
  // Rounded, as a product just below a whole number would otherwise lose a frame; 1.5 seconds at
  // 30 fps gives 45. Zero seconds runs no frame, yet atTheEnd is still called.
  const auto frameCount = static_cast<std::int64_t>(std::llround(settings_.seconds * settings_.fps));
  for (frames_ = 0; frames_ < frameCount; ++frames_) {
    // Comes before the tick so that the input is already fed when the frame runs.
    if (player) player->Advance(engine::Time::realtimeSinceStartup);
    runtime.Tick(frameTime);
  }
  return atTheEnd(error);
}

// Stars and seconds appear just for a finished round. An unfinished one, or a scene without a
// finish canvas, reports running and takes its coins from the player's money if there is any.
nlohmann::ordered_json SimRunner::RoundResult() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const game::FinishCanvas* finish = game::FinishCanvas::instance();
  const auto outcome = finish ? finish->result().outcome : game::FinishLatch::Outcome::Running;
  out["outcome"] = OutcomeName(outcome);
  if (outcome != game::FinishLatch::Outcome::Running) {
    // An outcome other than running can only have come from a finish canvas, so the pointer is not
    // null here.
    out["stars"] = finish->result().stars;
    // Keeps two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    out["seconds"] = std::round(finish->result().seconds * 100) / 100;
    out["coinsGathered"] = finish->result().coinsGathered;
  } else if (const auto* money = game::PlayerMoney::instance()) {
    out["coinsGathered"] = money->moneyGathered;
  }
  out["saved"] = store_.WrittenKeysAfterRestart();
  return out;
}

// Fills result inside the callback, where the scene and runtime can still be read; if set-up
// fails, result is left as it was.
bool SimRunner::Run(nlohmann::ordered_json& result, std::string* error) {
  return RunAndThen(
      [&](std::string*) {
        result = nlohmann::ordered_json::object();
        result["scene"] = engine::SceneManager::GetActiveScene().name();
        result["seed"] = settings_.seed;
        result["fps"] = settings_.fps;
        result["frames"] = frames_;
        result["dump"] = DumpTargets();
        // Copied after the dump, so messages logged while dumping are included.
        result["events"] = events_;
        result["final"] = {{"objects", engine::Runtime::Current().liveObjectCount()},
                           {"timeScale", engine::Time::timeScale}};
        result["result"] = RoundResult();
        return true;
      },
      error);
}

}  // namespace app
