/*
 * Applies interface messages to a set of images and tween animators. OnMessage picks the operation
 * by name, reads a number where one is needed, and calls the matching method, which passes over
 * references that are empty.
 */
#include "game/projects/track_segment.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/ui/image.h"
#include "game/presentation/tween_animator.h"

namespace game {

void TrackSegment::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, tweenAnimators);
  RB_FIELD(v, images);
}

void TrackSegment::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "PerformAnimation") {
    PerformAnimation();
    return;
  }
  // Unknown names are dropped before the argument is read, so they cause no warning.
  if (method != "ChangeImageAlpha" && method != "ChangeSize") return;
  float value = 0;
  const auto [end, error] = engine::FromChars(argument.data(), argument.data() + argument.size(), value);
  // The whole argument has to be a number: 0.5 is accepted, while 0.5x stops before the x and is
  // refused with a warning, leaving the images unchanged.
  if (error != std::errc() || end != argument.data() + argument.size()) {
    engine::Log::Warning("TrackSegment: " + std::string(method) + " needs a number, not '" + std::string(argument) +
                         "'");
    return;
  }
  if (method == "ChangeImageAlpha")
    ChangeImageAlpha(value);
  else
    ChangeSize(value);
}

void TrackSegment::ChangeImageAlpha(float changeTo) {
  for (const auto& image : images)
    if (image) image->color.a = changeTo;
}

void TrackSegment::ChangeSize(float changeTo) {
  for (const auto& image : images)
    if (image) image->transform().localScale = {changeTo, changeTo, 0};
}

void TrackSegment::PerformAnimation() {
  for (const auto& animator : tweenAnimators)
    if (animator) animator->PerformTween(0);
}

}  // namespace game
