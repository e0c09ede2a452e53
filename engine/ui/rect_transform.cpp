/*
 * Turns anchors, pivot, size and anchored position into a rectangle and a Transform position, and
 * maps points between an element's space and the screen. The setters store a field and end in
 * Apply, which writes localPosition and remembers it in written_; anchoredPosition() compares the
 * two, so a direct move of the Transform is taken over rather than lost. Apply and rect() climb
 * the parents for their sizes, while ApplyWithin and RectWithin are given the parent's rectangle
 * by the caller. A root overlay canvas is the exception throughout, sized by the screen. Screen
 * mapping multiplies the local Affine2 maps up to the root canvas.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 XY(Vec3 v) { return {v.x, v.y}; }

// The overlay root's rectangle follows the screen, not its own fields.
const Canvas* OverlayRootOn(const GameObject& o) {
  const Canvas* canvas = o.GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() && canvas->renderMode == RenderMode::ScreenSpaceOverlay ? canvas : nullptr;
}

}  // namespace

// ---- Affine2 ----

std::optional<Affine2> Affine2::Inverse() const {
  const float det = Determinant();
  // A map flattened by a zero scale has no inverse; callers get nullopt instead of infinities.
  if (std::abs(det) < 1e-12f) return std::nullopt;
  Affine2 inv;
  inv.a = d / det;
  inv.b = -b / det;
  inv.c = -c / det;
  inv.d = a / det;
  // The inverse shift is the original one negated and passed through the inverted linear part, so
  // a to d must be set first.
  inv.tx = -(inv.a * tx + inv.c * ty);
  inv.ty = -(inv.b * tx + inv.d * ty);
  return inv;
}

// The product applies i first, then o, so a parent's map belongs on the left.
Affine2 operator*(const Affine2& o, const Affine2& i) {
  Affine2 r;
  r.a = o.a * i.a + o.c * i.b;
  r.b = o.b * i.a + o.d * i.b;
  r.c = o.a * i.c + o.c * i.d;
  r.d = o.b * i.c + o.d * i.d;
  r.tx = o.a * i.tx + o.c * i.ty + o.tx;
  r.ty = o.b * i.tx + o.d * i.ty + o.ty;
  return r;
}

// unitX and unitY are the images of (1, 0) and (0, 1) as points, not directions: origin x 10 and
// unitX.x 12 give a = 2.
Affine2 Affine2::FromPoints(Vec2 origin, Vec2 unitX, Vec2 unitY) {
  return {unitX.x - origin.x, unitX.y - origin.y, unitY.x - origin.x, unitY.y - origin.y, origin.x, origin.y};
}

// Scales, then rotates about z, then shifts. Rotation about x and y and depth are ignored.
Affine2 Affine2::Local(const Transform& t) {
  const float r = t.localEulerAngles.z * std::numbers::pi_v<float> / 180.f;
  // Nearly every interface element is unrotated: cos(±0) is 1 and sin(±0) is ±0, exactly.
  const float cs = r == 0 ? 1.f : std::cos(r), sn = r == 0 ? r : std::sin(r);
  const Vec3 s = t.localScale;
  return {s.x * cs, s.x * sn, -s.y * sn, s.y * cs, t.localPosition.x, t.localPosition.y};
}

// ---- RectTransform ----

void RectTransform::Fields(FieldVisitor& v) {
  // written_ is not listed, as it only mirrors what Apply last put into the Transform.
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
  v.Field("pivot", pivot_);
}

void RectTransform::Awake() { Apply(); }

RectTransform* RectTransform::parentRect() const {
  if (OverlayRootOn(*gameObject())) return nullptr;
  const Transform* parent = transform().parent();
  // Only the direct parent counts; a plain object in between cuts the element off from rectangles
  // further up.
  return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Keeps climbing after a match, so the outermost canvas wins over nested ones.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

Vec2 RectTransform::parentSize() const {
  const RectTransform* parent = parentRect();
  return parent ? parent->rect().size() : Vec2{};
}

Vec2 RectTransform::parentMin() const {
  const RectTransform* parent = parentRect();
  return parent ? parent->rect().min() : Vec2{};
}

Rect RectTransform::rect() const {
  const Canvas* overlay = OverlayRootOn(*gameObject());
  // Recursive through parentSize(), so the cost grows with the depth of the element.
  return RectFor(overlay ? Vec2{} : parentSize(), overlay);
}

Rect RectTransform::RectFor(Vec2 parentSize, const Canvas* overlay) const {
  Vec2 size;
  if (overlay) {
    const float s = overlay->scaleFactor();
    size = {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
  } else {
    // A parent 400 wide, anchors 0.25 to 0.75 and sizeDelta 20 give 400 * 0.5 + 20 = 220.
    size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  }
  // The pivot is the origin of the element's own space: width 220 with pivot 0.5 starts at -110.
  const Vec2 min = Vec2{} - Mul(size, pivot_);
  return {min.x, min.y, size.x, size.y};
}

// Apply and rect() in one step, for a walk from parents to children: the caller must pass the
// parent's up-to-date rectangle. Null counts as a parent of zero size, and an overlay root ignores
// it.
Rect RectTransform::ApplyWithin(const Rect* parent) {
  const Canvas* overlay = OverlayRootOn(*gameObject());
  if (overlay) {
    Apply();
    return RectFor({}, overlay);
  }
  const Vec2 size = parent ? parent->size() : Vec2{}, min = parent ? parent->min() : Vec2{};
  // Must come before localPosition is overwritten, or a direct move of the Transform would be
  // lost.
  anchoredPosition_ = anchoredPosition();
  const Vec2 local = min + Mul(size, anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_)) + anchoredPosition_;
  Transform& t = transform();
  t.localPosition = {local.x, local.y, t.localPosition.z};
  written_ = local;
  return RectFor(size, nullptr);
}

Rect RectTransform::RectWithin(const Rect* parent) const {
  if (const Canvas* overlay = OverlayRootOn(*gameObject())) return RectFor({}, overlay);
  return RectFor(parent ? parent->size() : Vec2{}, nullptr);
}

Vec2 RectTransform::anchoredPosition() const {
  if (!written_) return anchoredPosition_;
  // If Apply wrote x = 50 for an anchored x of 10 and the Transform was then moved to 65, this
  // yields 25.
  return anchoredPosition_ + (XY(transform().localPosition) - *written_);
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  Apply();
}

void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  written_.reset();  // the new value wins over any move of the Transform
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Apply();
}

// The lower-left corner measured from the lower-left anchor; offsetMax does the same for the upper
// right.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With sizeDelta 100, pivot
// 0.5 and position 0, going from -50 to -30 gives sizeDelta 80 and position 10, so offsetMax stays
// 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 shift = v - offsetMin();
  sizeDelta_ = sizeDelta_ - shift;
  SetAnchoredPosition(anchoredPosition() + Mul(shift, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 shift = v - offsetMax();
  sizeDelta_ = sizeDelta_ + shift;
  // Weighted by the pivot itself, which keeps offsetMin unchanged.
  SetAnchoredPosition(anchoredPosition() + Mul(shift, pivot_));
}

// Solves the size formula of RectFor for sizeDelta: 300 wanted in a stretched element of a 400
// wide parent gives -100. The pivot point stays put, so the element grows around it.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const Vec2 parent = parentSize();
  Vec2 delta = sizeDelta_;
  if (axis == RectAxis::Horizontal)
    delta.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
  else
    delta.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(delta);
}

// Updates this element alone. Children's Transforms still hold positions made from the old
// rectangle until they are applied themselves.
void RectTransform::Apply() {
  Transform& t = transform();
  if (const Canvas* overlay = OverlayRootOn(*gameObject())) {
    // Keeps the Transform meaningful for code that reads it: pixels, y up, from the lower left.
    if (!t.parent()) {
      const float s = overlay->scaleFactor();
      t.localPosition = {pivot_.x * static_cast<float>(Screen::width), pivot_.y * static_cast<float>(Screen::height),
                         t.localPosition.z};
      t.localScale = {s, s, 1};
    }
    // Without this, the screen-derived position would later be read as a move of the anchored
    // position.
    written_.reset();
    return;
  }
  anchoredPosition_ = anchoredPosition();
  // The reference point lies between the anchors at the pivot's share: parent minimum -200, width
  // 400, anchors 0.25 to 0.75 and pivot 0 give -100.
  const Vec2 anchor = parentMin() + Mul(parentSize(), anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
  const Vec2 local = anchor + anchoredPosition_;
  t.localPosition = {local.x, local.y, t.localPosition.z};
  written_ = local;
}

std::optional<Affine2> RectTransform::LocalToScreen() const {
  const Canvas* root = rootCanvas();
  if (!root) return std::nullopt;
  auto toScreen = root->CanvasToScreen();
  if (!toScreen) return std::nullopt;
  Affine2 chain;
  // Stops below the root canvas's object, whose own placement is left to CanvasToScreen.
  for (const Transform* t = &transform(); t && t->gameObject() != root->gameObject(); t = t->parent())
    chain = Affine2::Local(*t) * chain;
  return *toScreen * chain;
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(Vec2 screenPoint) const {
  auto toScreen = LocalToScreen();
  if (!toScreen) return std::nullopt;
  auto inverse = toScreen->Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  auto local = ScreenToLocalPoint(screenPoint);
  // The point and rect() are both relative to the pivot, so they compare directly, even for a
  // rotated element.
  return local && rect().Contains(*local);
}

std::optional<std::array<Vec2, 4>> RectTransform::GetScreenCorners() const {
  auto toScreen = LocalToScreen();
  if (!toScreen) return std::nullopt;
  const Rect r = rect();
  // Lower left, upper left, upper right, lower right, as named in the element's own space before
  // rotation.
  return std::array<Vec2, 4>{toScreen->Apply(r.min()), toScreen->Apply({r.x, r.y + r.height}), toScreen->Apply(r.max()),
                             toScreen->Apply({r.x + r.width, r.y})};
}

// The ancestor's own transform is left out, so the result is in the ancestor's space; nullopt
// means it is not above `from`.
std::optional<Affine2> RelativeMap(const Transform& from, const Transform& ancestor) {
  Affine2 chain;
  for (const Transform* t = &from; t; t = t->parent()) {
    if (t == &ancestor) return chain;
    chain = Affine2::Local(*t) * chain;
  }
  return std::nullopt;
}

RectTransform& RequireRectTransform(Component& c) {
  if (auto* rt = c.GetComponent<RectTransform>()) return *rt;
  return *c.gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
