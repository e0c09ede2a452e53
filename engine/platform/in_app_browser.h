#pragma once

#include <functional>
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

// The in-app web browser. This desktop stand-in shows nothing: it remembers what was opened, so
// callers and tests can see it, and the close callback runs when it is closed. Main thread.
class InAppBrowser {
 public:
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
  static void Reset();
};

}  // namespace engine
