#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Transform;
}  // namespace engine

namespace Plumkin {

// Builds the console's interface pieces in code: its look is ours to choose, and building it here
// keeps every tab's parts and their references in one place.
namespace ConsoleWidgets {

inline constexpr engine::Color kPanel{0.07f, 0.08f, 0.12f, 0.92f};
inline constexpr engine::Color kRow{0.16f, 0.18f, 0.25f, 1};
inline constexpr engine::Color kButton{0.27f, 0.33f, 0.52f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGreen{0.30f, 0.78f, 0.36f, 1};
inline constexpr engine::Color kYellow{0.96f, 0.80f, 0.26f, 1};
inline constexpr engine::Color kRed{0.90f, 0.30f, 0.28f, 1};
inline constexpr engine::Color kDarkText{0.08f, 0.08f, 0.12f, 1};
// Big enough to read on a phone held at arm's length.
inline constexpr std::int32_t kFontSize = 20;

// Where an element sits in its parent: anchors, then the corners' offsets from them.
struct Place {
  engine::Vec2 anchorMin{0, 0}, anchorMax{1, 1};
  engine::Vec2 offsetMin{0, 0}, offsetMax{0, 0};
};
// The whole parent.
inline Place Fill() { return {}; }
// A row of a layout column: hung from the top, `height` tall; the column sets its width.
inline Place RowOf(float height) { return {{0, 1}, {0, 1}, {0, -height}, {0, 0}}; }

engine::GameObject* Element(engine::Transform* parent, const std::string& name, const Place& place);
engine::Image* Panel(engine::Transform* parent, const std::string& name, const Place& place, engine::Color color);
engine::Text* Label(engine::Transform* parent, const std::string& name, const Place& place, const std::string& text,
                    std::int32_t fontSize = kFontSize, engine::TextAlignment alignment = engine::TextAlignment::Left);
// A coloured button with a centred label (its child "Label").
engine::Button* MakeButton(engine::Transform* parent, const std::string& name, const Place& place,
                           const std::string& label, engine::Color color = kButton);
engine::Text* ButtonLabel(const engine::Button& button);
// The largest font size up to `largest` at which the label's text fits `width`.
void FitFont(engine::Text& label, float width, std::int32_t largest = kFontSize);

// A scroll view over a column of rows: returns the scroll rect; its content (the rows' parent)
// is `content`, sized to its rows.
engine::ScrollRect* ScrollList(engine::Transform* parent, const std::string& name, const Place& place,
                               float spacing = 4);

}  // namespace ConsoleWidgets

}  // namespace Plumkin
