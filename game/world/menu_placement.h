#pragma once

#include <cstddef>
#include <span>

#include "engine/core/math.h"

namespace game {

// Where a station's menu stands, in the station canvas's own units (the station at the origin,
// y up): beside the station, never over it, so its worker badge and coins stay in sight, and
// wholly inside the visible part of the level.
struct MenuPlacement {
  float gap = 16;     // between the station's edge and the menu
  float margin = 12;  // kept free along the screen's edges

  // The centre of a menu of `menuSize` beside a station `stationHalfWidth` wide on each side,
  // with the view running from `viewMin` to `viewMax`. The right side is preferred, then the
  // left; where neither side has room the menu goes to the roomier one and is pushed inside.
  engine::Vec2 Place(float stationHalfWidth, engine::Vec2 menuSize, engine::Vec2 viewMin, engine::Vec2 viewMax) const;
};

// Moves a box of `size` centred at `centre` the least distance that puts it inside the view, less
// `margin` along each edge; a box too large for the view is centred in it.
engine::Vec2 KeepBoxInside(engine::Vec2 centre, engine::Vec2 size, engine::Vec2 viewMin, engine::Vec2 viewMax,
                           float margin);

// How a menu lines up the buttons it shows: side by side, centred, with padding around them.
struct MenuRow {
  float gap = 18;
  float padding = 20;

  // The panel width for buttons of these widths (just the padding when there are none).
  float PanelWidth(std::span<const float> widths) const;
  // The centre x of button `index` in a panel laid out for `widths`, the panel's centre at 0.
  float ButtonCentre(std::span<const float> widths, std::size_t index) const;
};

}  // namespace game
