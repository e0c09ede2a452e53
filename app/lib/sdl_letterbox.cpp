/*
 * Fits a logical area into an output by the tighter of the two ratios.
 */
#include "app/lib/sdl_letterbox.h"

#include <algorithm>

namespace app {

Letterbox Letterbox::Fit(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  Letterbox box;
  // A 200x100 list in 1000x800 gets min(5, 8) = 5, leaving 150 above and below.
  box.scale =
      std::min(static_cast<float>(outputWidth) / logicalWidth, static_cast<float>(outputHeight) / logicalHeight);
  box.offsetX = (outputWidth - logicalWidth * box.scale) * 0.5f;
  box.offsetY = (outputHeight - logicalHeight * box.scale) * 0.5f;
  return box;
}

}  // namespace app
