#pragma once

namespace engine {

// The size of the screen (window or headless frame) in pixels; overlay interfaces are laid out
// for the reference size and scaled to it.
struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static constexpr int kReferenceWidth = 1280;
  static constexpr int kReferenceHeight = 720;
};

}  // namespace engine
