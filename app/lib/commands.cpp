#include "app/lib/commands.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>

#include "app/lib/json_diff.h"
#include "app/lib/level_case.h"
#include "app/lib/sdl_audio.h"
#include "app/lib/sdl_render_to_png.h"
#include "app/lib/sdl_window.h"
#include "app/lib/sim_runner.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace app {
namespace {

// The first scene of a normal start.
constexpr const char* kStartScene = "Level1";

SimSettings SettingsFrom(const CliOptions& options) {
  SimSettings s;
  s.scene = options.scene;
  s.seed = options.seed;
  s.fps = options.fps;
  s.seconds = options.seconds;
  s.script = options.script;
  s.dump = options.dump;
  return s;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Compares a level case's result with its expected.json; prints every difference.
int CheckExpected(const nlohmann::ordered_json& result, const std::filesystem::path& expectedFile) {
  std::ifstream in(expectedFile);
  if (!in) {
    std::cerr << expectedFile.string() << ": missing; this run printed:\n" << result.dump(2) << "\n"
              << "(save it with --out " << expectedFile.string() << " once it is right)\n";
    return 1;
  }
  nlohmann::ordered_json expected = nlohmann::ordered_json::parse(in, nullptr, false);
  if (expected.is_discarded()) {
    std::cerr << expectedFile.string() << ": not valid JSON\n";
    return 1;
  }
  auto differences = JsonDifferences(expected, result);
  if (differences.empty()) return 0;
  std::cerr << expectedFile.string() << ": the run differs from what was expected:\n";
  for (auto& line : differences) std::cerr << "  " << line << "\n";
  return 1;
}

void FeedWindowInput(const WindowInput& input) {
  auto& state = engine::Input::state();
  for (const InputSample& s : input.samples) {
    switch (s.kind) {
      case InputSample::Kind::MouseMove: state.FeedMouseMove(s.position); break;
      case InputSample::Kind::MouseButton:
        state.FeedMouseMove(s.position);
        state.FeedMouseButton(s.code, s.down);
        break;
      case InputSample::Kind::Touch: state.FeedTouch(s.code, s.position, s.phase); break;
      case InputSample::Kind::Scroll: state.FeedScroll(s.position); break;
      case InputSample::Kind::Text: state.FeedText(s.text); break;
      case InputSample::Kind::Key: state.FeedKey(s.key, s.down); break;
    }
  }
  if (input.focusLost) state.Reset();
}

}  // namespace

int RunSim(const CliOptions& options) {
  DataFolders data = ResolveDataFolders(options.dataDir);
  SimSettings settings = SettingsFrom(options);
  std::string expected = options.expect;
  std::string error;
  if (!options.caseDir.empty()) {
    auto fromCase = LoadLevelCase(options.caseDir, &error);
    if (!fromCase) {
      std::cerr << error << "\n";
      return 2;
    }
    settings = *fromCase;
    if (options.out.empty()) expected = (std::filesystem::path(options.caseDir) / "expected.json").string();
  }
  nlohmann::ordered_json result;
  SimRunner runner(settings, data);
  if (!runner.Run(result, &error)) {
    std::cerr << "sim: " << error << "\n";
    return 2;
  }
  if (!options.out.empty()) {
    if (!WriteText(options.out, result.dump(2) + "\n")) {
      std::cerr << "sim: cannot write " << options.out << "\n";
      return 2;
    }
    return 0;
  }
  if (!expected.empty()) return CheckExpected(result, expected);
  std::cout << result.dump(2) << "\n";
  return 0;
}

int RunRender(const CliOptions& options) {
  DataFolders data = ResolveDataFolders(options.dataDir);
  SimRunner runner(SettingsFrom(options), data);
  std::string error;
  const bool ok = runner.RunAndThen(
      [&](std::string* why) {
        auto list = engine::BuildDisplayList(engine::Camera::main(), engine::Screen::width, engine::Screen::height);
        return RenderToPng(list, options.out, data.art().string(), why);
      },
      &error);
  if (!ok) {
    std::cerr << "render: " << error << "\n";
    return 2;
  }
  return 0;
}

int RunPlay(const CliOptions& options) {
  DataFolders data = ResolveDataFolders(options.dataDir);
  std::string error;
  WindowOptions windowOptions;
  windowOptions.canvas.artDir = data.art().string();
  auto window = SdlWindow::Open(windowOptions, &error);
  if (!window) {
    std::cerr << "play: cannot open a window: " << error << "\n"
              << "(without a display, try: railbuddies render --scene " << kStartScene << " --out demo.png)\n";
    return 2;
  }
  // Sound only where a player listens; a machine without audio plays on silently.
  if (auto audio = SdlAudioBackend::Open(&error)) {
    engine::AudioBackend::Install(std::move(audio));
  } else {
    engine::Log::Warning("play: no sound: " + error);
  }
  // Declared after the window, so the device closes before the window shuts SDL down.
  struct SilenceOnExit {
    ~SilenceOnExit() { engine::AudioBackend::Install(nullptr); }
  } silenceOnExit;
  engine::Runtime runtime(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Screen::width = engine::Screen::kReferenceWidth;
  engine::Screen::height = engine::Screen::kReferenceHeight;
  PrepareRuntime(data);
  const std::string scene = options.scene.empty() ? kStartScene : options.scene;
  if (!LoadSceneArgument(scene, &error)) {
    std::cerr << "play: " << error << "\n";
    return 2;
  }
  engine::DisplayList list;
  auto last = std::chrono::steady_clock::now();
  for (;;) {
    const WindowInput& input = window->PollInput();
    if (input.quitRequested) break;
    FeedWindowInput(input);
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    runtime.Tick(std::clamp(dt, 0.f, 0.25f));
    engine::BuildDisplayList(engine::Camera::main(), engine::Screen::width, engine::Screen::height, list);
    window->Present(list);
  }
  runtime.SendApplicationQuit();
  return 0;
}

}  // namespace app
