#pragma once

#include <string>

#include "engine/render/display_list.h"

namespace app {

// A display list as compact JSON for the page's drawing module (app/web/page.js), which draws it
// on the canvas. Marked-up text arrives split into lines of single-colour runs, so the page does
// no parsing of its own. Numbers that are not finite are written as 0; the page skips empty quads.
//   {"w": 1280, "h": 720, "clear": [r, g, b, a], "commands": [...]}
//   sprite:   [0, name, x, y, w, h, rotation, [r, g, b, a], flipX, fill, fillAmount]
//   rect:     [1, x, y, w, h, rotation, [r, g, b, a], fill, fillAmount]
//   text:     [2, x, y, w, rotation, fontSize, align, outline, [[[text, [r, g, b, a]], ...], ...]]
//   polyline: [3, thickness, [r, g, b, a], [x0, y0, x1, y1, ...]]
// fill: 0 none, 1 horizontal, 2 vertical, 3 radial; align: 0 left, 1 centre, 2 right.
void WriteDisplayListText(const engine::DisplayList& list, std::string& out);

}  // namespace app
