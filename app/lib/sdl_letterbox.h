#pragma once

#include "engine/core/math.h"

namespace app {

// How a display list's logical area sits in a renderer's output: scaled uniformly to fit and
// centred, with bars on the two sides that do not fit.
struct Letterbox {
  float scale = 1;
  float offsetX = 0, offsetY = 0;

  static Letterbox Fit(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight);

  engine::Vec2 ToOutput(engine::Vec2 logical) const {
    return {logical.x * scale + offsetX, logical.y * scale + offsetY};
  }
  engine::Vec2 ToLogical(engine::Vec2 output) const {
    return {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
  }
};

}  // namespace app
