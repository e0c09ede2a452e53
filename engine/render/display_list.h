#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// One drawing step in screen pixels (origin top-left, y down). A frame's renderers are turned
// into a list of these, already sorted back to front, so a backend only has to draw them in order.
struct DrawCommand {
  enum class Kind { Sprite, Rect, Text, Polyline };
  enum class Fill { None, Horizontal, Vertical, Radial360 };
  enum class Align { Left, Center, Right };

  Kind kind = Kind::Sprite;
  // Sprite: art name ("stations/basic" is data/art/stations/basic.svg). Rect: unused.
  std::string sprite;
  // Centre, size and clockwise rotation (degrees) of the quad.
  float x = 0, y = 0, w = 0, h = 0, rotation = 0;
  Color color;
  // Sprite: mirrored left to right about the quad's centre (before the rotation).
  bool flipX = false;
  // Image fill: the share of the quad that is drawn, from the left, the bottom or round from the top.
  Fill fill = Fill::None;
  float fillAmount = 1;
  // Text: the string may hold <color=#RRGGBBAA>..</color> spans; fontSize in pixels.
  std::string text;
  float fontSize = 24;
  Align align = Align::Center;
  bool outline = false;
  // Polyline: points in pixels and the line's thickness.
  std::vector<Vec2> points;
  float thickness = 4;
};

struct DisplayList {
  int width = 1280;
  int height = 720;
  Color clear{0.55f, 0.78f, 0.45f, 1};
  std::vector<DrawCommand> commands;
};

}  // namespace engine
