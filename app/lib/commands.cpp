#include "app/lib/commands.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/lib/app_pause.h"
#include "app/lib/edit_command.h"
#include "app/lib/input_files.h"
#include "app/lib/json_diff.h"
#include "app/lib/level_case.h"
#include "app/lib/level_check.h"
#include "app/lib/play_session.h"
#include "app/lib/sdl_audio.h"
#include "app/lib/sdl_render_to_png.h"
#include "app/lib/sdl_window.h"
#include "app/lib/sim_runner.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/back_handler.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/system_browser.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "sdk/ads/network_sandboxes.h"
#include "sdk/core/saved_data.h"

namespace app {
namespace {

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

// A file is replaced whole or not at all, so a full disk or a file-size limit never leaves half a
// result behind; anything else (a terminal, a pipe) is written straight.
bool WriteText(const std::string& path, const std::string& text, std::string* why) {
  std::error_code ignored;
  const auto status = std::filesystem::status(path, ignored);
  errno = 0;
  bool ok = false;
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    ok = engine::Files::WriteAtomic(path, text);
  } else {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    ok = static_cast<bool>(out);
  }
  if (!ok) engine::SetError(why, errno ? std::strerror(errno) : "the write failed");
  return ok;
}

// Compares a level case's result with its expected.json; prints every difference.
int CheckExpected(const nlohmann::ordered_json& result, const std::filesystem::path& expectedFile) {
  if (std::error_code ignored; !std::filesystem::exists(expectedFile, ignored)) {
    std::cerr << expectedFile.string() << ": missing; this run printed:\n"
              << JsonOutput(result, 2) << "\n"
              << "(save it with --out " << expectedFile.string() << " once it is right)\n";
    return 1;
  }
  engine::Json expected;
  std::string error;
  if (!ReadInputJson(expectedFile.string(), expected, &error, "the expected result")) {
    std::cerr << error << "\n";
    return 1;
  }
  auto differences = JsonDifferences(expected, result);
  if (differences.empty()) return 0;
  std::cerr << expectedFile.string() << ": the run differs from what was expected:\n";
  for (auto& line : differences) std::cerr << "  " << line << "\n";
  return 1;
}

// A scene that loaded but logged errors on its way is not sound, even when the run went on.
bool ReportSetupErrors(const SimRunner& runner) {
  const auto& errors = runner.setupErrors();
  if (errors.empty()) return false;
  std::cerr << "sim: the scene logged " << errors.size() << (errors.size() == 1 ? " error" : " errors")
            << " while loading; the first: " << errors.front() << "\n";
  return true;
}

// The run the options ask for: a level case's settings when --case names one, else the options'.
std::optional<SimSettings> SettingsOrCase(const CliOptions& options, std::string* error) {
  if (options.caseDir.empty()) return SettingsFrom(options);
  return LoadLevelCase(options.caseDir, error);
}

}  // namespace

int RunSim(const CliOptions& options) {
  DataFolders data = ResolveDataFolders(options.dataDir);
  std::string error;
  const auto settings = SettingsOrCase(options, &error);
  if (!settings) {
    std::cerr << error << "\n";
    return 2;
  }
  std::string expected = options.expect;
  if (!options.caseDir.empty() && options.out.empty())
    expected = (std::filesystem::path(options.caseDir) / "expected.json").string();
  nlohmann::ordered_json result;
  SimRunner runner(*settings, data);
  if (!runner.Run(result, &error)) {
    std::cerr << "sim: " << error << "\n";
    return 2;
  }
  int status = 0;
  if (!options.out.empty()) {
    if (std::string why; !WriteText(options.out, JsonOutput(result, 2) + "\n", &why)) {
      std::cerr << "sim: cannot write " << options.out << ": " << why << "\n";
      return 2;
    }
  } else if (!expected.empty()) {
    status = CheckExpected(result, expected);
  } else if (!(std::cout << JsonOutput(result, 2) << "\n" << std::flush)) {
    std::cerr << "sim: cannot write the result to stdout\n";
    return 2;
  }
  return ReportSetupErrors(runner) ? 2 : status;
}

int RunRender(const CliOptions& options) {
  DataFolders data = ResolveDataFolders(options.dataDir);
  std::string error;
  auto fromOptions = SettingsOrCase(options, &error);
  if (!fromOptions) {
    std::cerr << error << "\n";
    return 2;
  }
  SimSettings settings = *fromOptions;
  // A player never sees the scene before its first frame has set it up (menus closed, workers
  // spawned), so the earliest picture is the one after that frame.
  settings.seconds = std::max(settings.seconds, 1.f / settings.fps);
  SimRunner runner(settings, data);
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

int RunCheck(const CliOptions& options) {
  SimSettings settings = SettingsFrom(options);
  // One frame, so that the first-frame set-up (starting workers, the special-station swap) runs
  // and logs whatever it finds wrong.
  settings.fps = 60;
  settings.seconds = 1.f / 60;
  SimRunner runner(settings, ResolveDataFolders(options.dataDir));
  std::vector<std::string> problems;
  std::string error;
  const bool loaded = runner.RunAndThen(
      [&](std::string*) {
        problems = CheckLevel(CollectLevelFacts());
        return true;
      },
      &error);
  if (!loaded) {
    std::cerr << "check: " << error << "\n";
    return 2;
  }
  // The same line logged by every station of a kind is one mistake, told once with its count.
  std::vector<std::pair<std::string, int>> logged;
  for (const auto& line : runner.setupErrors()) {
    auto same = std::find_if(logged.begin(), logged.end(), [&](const auto& entry) { return entry.first == line; });
    if (same == logged.end()) {
      logged.emplace_back(line, 1);
    } else {
      ++same->second;
    }
  }
  std::vector<std::string> all;
  for (const auto& [line, times] : logged)
    all.push_back("logged while loading" + (times > 1 ? " (" + std::to_string(times) + " times)" : std::string()) +
                  ": " + line);
  all.insert(all.end(), problems.begin(), problems.end());
  if (all.empty()) {
    std::cout << options.scene << ": no problems found\n";
    return 0;
  }
  std::cerr << options.scene << ": " << all.size() << (all.size() == 1 ? " problem" : " problems") << ":\n";
  for (const auto& line : all) std::cerr << "  " << line << "\n";
  return 1;
}

int RunPlay(const CliOptions& options) {
  DataFolders data = ResolveDataFolders(options.dataDir);
  std::string error;
  const std::string scene = options.scene.empty() ? kStartScene : options.scene;
  // A mistyped scene is reported before a window opens, and on machines without a display too.
  if (!SceneArgumentExists(scene, data, &error)) {
    std::cerr << "play: " << error << "\n";
    return 2;
  }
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
  // Pages the in-app browser opens (the privacy policy) go to the desktop's own browser.
  engine::SystemBrowser::Install();
  PlaySession session;
  if (!session.Start(data, scene, static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                     &error)) {
    std::cerr << "play: " << error << "\n";
    return 2;
  }
  auto last = std::chrono::steady_clock::now();
  for (;;) {
    const WindowInput& input = window->PollInput();
    if (input.quitRequested) break;
    const auto now = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    if (!session.Frame(input, seconds)) break;
    window->Present(session.list());
  }
  session.Quit();
  return 0;
}

int RunCommandLine(const std::vector<std::string>& args) {
  auto parsed = ParseCommandLine(args.empty() ? std::vector<std::string>{"play"} : args);
  if (!parsed.options) {
    std::cerr << "railbuddies: " << parsed.error << "\n" << UsageText();
    return 2;
  }
  const CliOptions& options = *parsed.options;
  if (options.help) {
    std::cout << UsageText(options.command);
    return 0;
  }
  // Every known bad input is reported where it is read; this is the last guard, so that nothing
  // unforeseen ends the program without saying why.
  try {
    if (options.command == "sim") return RunSim(options);
    if (options.command == "render") return RunRender(options);
    if (options.command == "check") return RunCheck(options);
    if (options.command == "edit") return RunEdit(options);
    return RunPlay(options);
  } catch (const std::exception& e) {
    std::cerr << options.command << ": failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << options.command << ": failed for an unknown reason\n";
  }
  return 2;
}

}  // namespace app
