#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RectMask2D::Awake() { RequireRectTransform(*this); }

}  // namespace engine
