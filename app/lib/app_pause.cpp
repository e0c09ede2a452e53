#include "app/lib/app_pause.h"

namespace app {

std::optional<bool> AppPause::Update(bool focusLost, bool focusGained, bool minimized, bool restored) {
  const bool before = paused();
  // Within one frame the later state wins; a gain after a loss means the window is back.
  if (focusLost) focused_ = false;
  if (focusGained) focused_ = true;
  if (minimized) minimized_ = true;
  if (restored) minimized_ = false;
  if (paused() == before) return std::nullopt;
  return paused();
}

}  // namespace app
