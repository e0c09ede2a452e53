/*
 * Builds interface elements from code, each helper on top of a simpler one. Element places an
 * object by anchors and offsets, Panel and Label add an image or a text to it, MakeButton joins
 * the two, and ScrollList nests a growing column in a clipped view. Most helpers return the
 * component they added, through which a caller reaches the object to add more parts.
 */
#include "sdk/console/console_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"

namespace Plumkin::ConsoleWidgets {

// Offsets are measured from the anchors: with both anchors at the middle of the right edge, (-92,
// -16) and (-6, 16) give a box 86 wide and 32 tall that ends 6 units short of that edge.
engine::GameObject* Element(engine::Transform* parent, const std::string& name, const Place& place) {
  engine::GameObject* object = engine::CreateGameObject(name, parent);
  engine::RectTransform* rect = object->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin(place.anchorMin);
  rect->SetAnchorMax(place.anchorMax);
  rect->SetOffsetMin(place.offsetMin);
  rect->SetOffsetMax(place.offsetMax);
  return object;
}

engine::Image* Panel(engine::Transform* parent, const std::string& name, const Place& place, engine::Color color) {
  auto* image = Element(parent, name, place)->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, const Place& place, const std::string& text,
                    std::int32_t fontSize, engine::TextAlignment alignment) {
  auto* label = Element(parent, name, place)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  // Keeps the text from taking presses meant for a button behind it.
  label->raycastTarget = false;
  return label;
}

engine::Button* MakeButton(engine::Transform* parent, const std::string& name, const Place& place,
                           const std::string& label, engine::Color color) {
  engine::Image* background = Panel(parent, name, place, color);
  auto* button = background->gameObject()->AddComponent<engine::Button>();
  engine::Text* text =
      Label(&background->transform(), "Label", Fill(), label, kFontSize, engine::TextAlignment::Center);
  // Light backgrounds get dark text so that the label stays readable.
  text->color = color == kWhite || color == kYellow || color == kGreen ? kDarkText : kWhite;
  return button;
}

// Relies on the child name that MakeButton gives; the result is null when there is no such child.
engine::Text* ButtonLabel(const engine::Button& button) {
  engine::Transform* label = button.transform().Find("Label");
  return label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// Measures again after each step down. It stops at 10 even if the text is still too wide, and a
// `largest` of 10 or less is used as given.
void FitFont(engine::Text& label, float width, std::int32_t largest) {
  for (label.fontSize = largest; label.fontSize > 10 && label.preferredWidth() > width; --label.fontSize) {
  }
}

engine::ScrollRect* ScrollList(engine::Transform* parent, const std::string& name, const Place& place, float spacing) {
  engine::GameObject* view = Element(parent, name, place);
  view->AddComponent<engine::Image>()->color = {0, 0, 0, 0.25f};
  view->AddComponent<engine::RectMask2D>();
  // Anchors and pivot both lie on the view's top edge, so the content grows downwards as rows are
  // added, while its width follows the view.
  engine::GameObject* content = Element(&view->transform(), "Content", {{0, 1}, {1, 1}, {0, 0}, {0, 0}});
  auto* contentRect = content->GetComponent<engine::RectTransform>();
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 0});
  auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = spacing;
  column->childControlWidth = true;
  column->padding = {6, 6, 6, 6};
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = contentRect;
  scroll->horizontal = false;
  return scroll;
}

}  // namespace Plumkin::ConsoleWidgets
