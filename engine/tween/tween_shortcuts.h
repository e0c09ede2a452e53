#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class SpriteRenderer;

// Tweens of renderer and interface values. Each belongs to the component's GameObject (so
// Tweens::Kill of the object or of the component stops it) and ends silently if the component
// goes. Alpha tweens change only the alpha channel, leaving the colour to whoever sets it.
// Graphic covers Image and Text.
Tween TweenColor(SpriteRenderer& renderer, Color to, float duration);
Tween TweenColor(Graphic& graphic, Color to, float duration);
Tween TweenAlpha(SpriteRenderer& renderer, float to, float duration);
Tween TweenAlpha(Graphic& graphic, float to, float duration);
Tween TweenAlpha(CanvasGroup& group, float to, float duration);
Tween TweenAnchoredPosition(RectTransform& rect, Vec2 to, float duration);

}  // namespace engine
