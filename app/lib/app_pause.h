#pragma once

#include <optional>

namespace app {

// Turns window events into the app's pause and resume: the app counts as paused while its window
// is minimised or has lost the focus, as a phone app does in the background.
class AppPause {
 public:
  // The new pause state when this frame's events changed it.
  std::optional<bool> Update(bool focusLost, bool focusGained, bool minimized, bool restored);
  bool paused() const { return !focused_ || minimized_; }

 private:
  bool focused_ = true;
  bool minimized_ = false;
};

}  // namespace app
