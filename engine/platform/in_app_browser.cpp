/*
 * Keeps one process-wide browser record and passes opened addresses to a replaceable view. Open
 * updates the record before it calls the view, so a view that queries the browser already sees the
 * new page; Close marks the browser closed first and then runs the callback. A std::exception from
 * either one is logged and goes no further. FileUrl and LocalPath convert between paths and
 * addresses without touching the record. Nothing here takes a lock, so calls belong on one thread.
 */
#include "engine/platform/in_app_browser.h"

#include <cctype>
#include <exception>
#include <system_error>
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
  InAppBrowser::View view;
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
  // Opening the same address twice adds two entries. Close leaves this list alone; Reset empties
  // it.
  state.opened.push_back(url);
  if (!state.view) {
    if (auto path = LocalPath(url)) Log::Info("In-app browser: the page is at " + path->string());
    return;
  }
  auto view = state.view;  // a copy: the view may replace itself
  try {
    view(url, options);
  } catch (const std::exception& error) {
    Log::Warning(std::string("In-app browser view failed: ") + error.what());
  }
}

bool InAppBrowser::IsOpen() { return State().open; }

std::string InAppBrowser::currentUrl() { return State().open ? State().url : std::string(); }

BrowserOptions InAppBrowser::currentOptions() { return State().options; }

void InAppBrowser::Close() {
  BrowserState& state = State();
  if (!state.open) return;
  // Cleared before the callback runs: a Close from inside it returns at once, and an Open from
  // inside it is not undone afterwards.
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

std::string InAppBrowser::FileUrl(const std::filesystem::path& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  std::error_code error;  // without a working folder the path is taken as it is
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) full = path;
  for (const unsigned char c : full.generic_string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      // The high half of the byte picks the first digit and the low half the second: a space,
      // 0x20, becomes %20. A percent sign itself becomes %25, so LocalPath gets it back unchanged.
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::optional<std::filesystem::path> InAppBrowser::LocalPath(const std::string& url) {
  static const std::string kScheme = "file://";
  if (!url.starts_with(kScheme) || url.size() == kScheme.size()) return std::nullopt;
  std::string path;
  for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    // Both digits must lie inside the text, so an address ending in "%4" is refused. The digit
    // check also keeps std::stoi below from throwing.
    if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
      return std::nullopt;
    path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  // The escape %00 decodes to a zero byte, where the system's file calls would cut the path short.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return std::filesystem::path(path);
}

void InAppBrowser::SetView(View view) { State().view = std::move(view); }

void InAppBrowser::Reset() { State() = BrowserState{}; }

}  // namespace engine
