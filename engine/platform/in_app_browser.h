#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct BrowserOptions {
  // Space between the screen edges and the browser, in pixels.
  int paddingLeft = 0;
  int paddingTop = 0;
  int paddingRight = 0;
  int paddingBottom = 0;
  bool hidesHistoryButtons = false;
};

// The in-app web browser. It remembers what was opened, so callers and tests can see it, and the
// close callback runs when it is closed. What shows the page is the installed view; without one
// (headless runs, tests) nothing is shown and a local page's path goes to the log. Main thread.
class InAppBrowser {
 public:
  using View = std::function<void(const std::string& url, const BrowserOptions& options)>;

  // Opens (or, when already open, navigates to) `url`. Empty text is ignored.
  static void Open(const std::string& url, const BrowserOptions& options = {});
  static bool IsOpen();
  static std::string currentUrl();
  static BrowserOptions currentOptions();
  // Closes the browser and runs the close callback with the URL it showed; nothing when closed.
  static void Close();
  // Every URL opened since the last Reset, in order.
  static std::vector<std::string> openedUrls();
  static void SetOnClosed(std::function<void(const std::string& url)> callback);
  // The address of a local file ("file:///..." with unsafe bytes percent-encoded), and back: the
  // path of a "file://" address, nothing for any other address or a malformed escape.
  static std::string FileUrl(const std::filesystem::path& path);
  static std::optional<std::filesystem::path> LocalPath(const std::string& url);
  // What shows each opened page (the desktop program hands local pages to the system's browser).
  static void SetView(View view);
  // Closed, nothing remembered, no callback and no view.
  static void Reset();
};

}  // namespace engine
