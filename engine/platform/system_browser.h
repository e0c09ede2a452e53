#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/in_app_browser.h"

namespace engine {

// The desktop's view for the in-app browser: a local page goes to the system's own browser (the
// desktop's opener, started without a shell), or, where there is no display or no opener, its
// path is printed so that a person can open it. Only local pages are handed on: an address from
// outside is never given to another program.
class SystemBrowser {
 public:
  // Starts a program with its arguments and does not wait for it; false when it cannot be started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  static void Show(const std::string& url, const BrowserOptions& options);
  // Installs Show as the in-app browser's view.
  static void Install();

  // Where printed paths go (standard output unless set) and what starts the opener (tests).
  static void SetPrinter(std::function<void(const std::string& line)> printer);
  static void SetLauncher(Launcher launcher);
  static void Reset();
};

}  // namespace engine
