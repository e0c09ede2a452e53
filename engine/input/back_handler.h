#pragma once

namespace engine {

// Implemented by components that answer the platform's "back" (Escape on the desktop, the back
// button on phones): a pause panel opens, an open dialog closes.
class BackHandler {
 public:
  virtual ~BackHandler() = default;
  // True when this component took the press; false lets the next one (or the front end) have it.
  virtual bool OnBack() = 0;
};

// Offers "back" to the active components that handle it, the last in scene order first (the one
// drawn on top); true when one took it. The front end leaves the game when none does.
bool SendBack();

}  // namespace engine
