/*
 * Replays the recorded samples one by one into the engine's shared input state, each kind through
 * its own Feed call.
 */
#include "app/lib/window_input.h"

namespace app {

void FeedWindowInput(const WindowInput& input) {
  auto& state = engine::Input::state();
  for (const InputSample& s : input.samples) {
    switch (s.kind) {
      case InputSample::Kind::MouseMove: state.FeedMouseMove(s.position); break;
      case InputSample::Kind::MouseButton:
        // The sample carries its own position, so the pointer moves there before the press
        // registers.
        state.FeedMouseMove(s.position);
        state.FeedMouseButton(s.code, s.down);
        break;
      case InputSample::Kind::Touch: state.FeedTouch(s.code, s.position, s.phase); break;
      case InputSample::Kind::Scroll: state.FeedScroll(s.position); break;
      case InputSample::Kind::Text: state.FeedText(s.text); break;
      case InputSample::Kind::Key: state.FeedKey(s.key, s.down); break;
    }
  }
  // Last, so the reset follows this frame's samples.
  if (input.focusLost) state.Reset();
}

}  // namespace app
