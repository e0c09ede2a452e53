#include "game/world/menu_placement.h"

#include <algorithm>

namespace game {
namespace {

// Keeps a span of `half` either side of `centre` within [low, high]; a span too wide for the
// range is centred in it.
float KeepInside(float centre, float half, float low, float high) {
  if (high - low < 2 * half) return (low + high) / 2;
  return std::clamp(centre, low + half, high - half);
}

}  // namespace

engine::Vec2 MenuPlacement::Place(float stationHalfWidth, engine::Vec2 menuSize, engine::Vec2 viewMin,
                                  engine::Vec2 viewMax) const {
  const engine::Vec2 half = menuSize * 0.5f;
  const float low = viewMin.x + margin, high = viewMax.x - margin;
  const float offset = stationHalfWidth + gap + half.x;
  float x = offset;
  if (offset + half.x > high) {
    const bool leftFits = -offset - half.x >= low;
    const bool leftRoomier = -low > high;  // room beyond the station's left edge vs its right
    x = leftFits || leftRoomier ? -offset : offset;
  }
  return {KeepInside(x, half.x, low, high), KeepInside(0, half.y, viewMin.y + margin, viewMax.y - margin)};
}

engine::Vec2 KeepBoxInside(engine::Vec2 centre, engine::Vec2 size, engine::Vec2 viewMin, engine::Vec2 viewMax,
                           float margin) {
  return {KeepInside(centre.x, size.x / 2, viewMin.x + margin, viewMax.x - margin),
          KeepInside(centre.y, size.y / 2, viewMin.y + margin, viewMax.y - margin)};
}

float MenuRow::PanelWidth(std::span<const float> widths) const {
  float total = 2 * padding;
  for (std::size_t i = 0; i < widths.size(); ++i) total += widths[i] + (i > 0 ? gap : 0);
  return total;
}

float MenuRow::ButtonCentre(std::span<const float> widths, std::size_t index) const {
  float x = -PanelWidth(widths) / 2 + padding;
  for (std::size_t i = 0; i < index; ++i) x += widths[i] + gap;
  return x + widths[index] / 2;
}

}  // namespace game
