#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The system clipboard. Kept in memory; a front end with a window system can mirror it there by
// installing a backend. Main thread.
class Clipboard {
 public:
  struct Backend {
    std::function<void(const std::string& text)> set;
    // Nothing when the window system cannot tell; the in-memory copy is used then.
    std::function<std::optional<std::string>()> get;
  };

  static void Set(const std::string& text);
  static std::string Get();
  static void SetBackend(Backend backend);
  // Empty, in memory only.
  static void Reset();
};

}  // namespace engine
