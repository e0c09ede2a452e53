#include "engine/platform/in_app_browser.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

struct BrowserState {
  bool open = false;
  std::string url;
  BrowserOptions options;
  std::vector<std::string> opened;
  std::function<void(const std::string&)> onClosed;
};

BrowserState& State() {
  static BrowserState state;
  return state;
}

}  // namespace

void InAppBrowser::Open(const std::string& url, const BrowserOptions& options) {
  if (url.empty()) {
    Log::Warning("In-app browser: no address to open");
    return;
  }
  BrowserState& state = State();
  state.open = true;
  state.url = url;
  state.options = options;
  state.opened.push_back(url);
}

bool InAppBrowser::IsOpen() { return State().open; }

std::string InAppBrowser::currentUrl() { return State().open ? State().url : std::string(); }

BrowserOptions InAppBrowser::currentOptions() { return State().options; }

void InAppBrowser::Close() {
  BrowserState& state = State();
  if (!state.open) return;
  state.open = false;
  std::string url = std::exchange(state.url, {});
  if (!state.onClosed) return;
  // A copy, so the callback may replace itself or reopen the browser.
  auto callback = state.onClosed;
  try {
    callback(url);
  } catch (const std::exception& error) {
    Log::Warning(std::string("In-app browser close callback failed: ") + error.what());
  }
}

std::vector<std::string> InAppBrowser::openedUrls() { return State().opened; }

void InAppBrowser::SetOnClosed(std::function<void(const std::string& url)> callback) {
  State().onClosed = std::move(callback);
}

void InAppBrowser::Reset() { State() = BrowserState{}; }

}  // namespace engine
