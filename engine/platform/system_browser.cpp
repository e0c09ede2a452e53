/*
 * Turns a URL into either a started xdg-open process or a printed line. Show asks InAppBrowser for
 * a local path: without one the URL is only printed, otherwise the launcher is tried and printing
 * the path is the fallback. The printer and launcher live in one shared state that the setters
 * replace and Reset clears.
 */
#include "engine/platform/system_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as no display.
    if (value && *value) return true;
  }
  return false;
}

bool Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow argv's strings, so argv must stay unchanged until posix_spawnp returns. It
  // must also hold at least the program name, or args[0] would be the null terminator.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Reaped in the background, so the opener leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

struct SystemBrowserState {
  std::function<void(const std::string&)> printer;
  SystemBrowser::Launcher launcher;
};

SystemBrowserState& State() {
  static SystemBrowserState state;
  return state;
}

void Print(const std::string& line) {
  if (State().printer) {
    State().printer(line);
  } else {
    std::cout << line << std::endl;
  }
}

}  // namespace

void SystemBrowser::Show(const std::string& url, const BrowserOptions&) {
  const auto path = InAppBrowser::LocalPath(url);
  if (!path) {
    Print("Open this page in a browser: " + url);
    return;
  }
  const Launcher launch = State().launcher ? State().launcher : Launcher(Spawn);
  // With no display the launcher is not called at all; a launcher that returns false falls through
  // to the printed path.
  if (HasDisplay() && launch({"xdg-open", path->string()})) {
    Log::Info("In-app browser: opened " + path->string() + " in the system browser");
    return;
  }
  Print("Open this file in a browser: " + path->string());
}

void SystemBrowser::Install() { InAppBrowser::SetView(Show); }

void SystemBrowser::SetPrinter(std::function<void(const std::string& line)> printer) {
  State().printer = std::move(printer);
}

void SystemBrowser::SetLauncher(Launcher launcher) { State().launcher = std::move(launcher); }

void SystemBrowser::Reset() { State() = SystemBrowserState{}; }

}  // namespace engine
