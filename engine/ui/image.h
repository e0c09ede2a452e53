#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline constexpr std::array<std::string_view, 4> kFillMethodNames{"None", "Horizontal", "Vertical", "Radial360"};
inline std::span<const std::string_view> EnumNames(FillMethod) { return kFillMethodNames; }

// A sprite (or a plain colour when it has none) stretched over the element's rectangle. With a
// fill method, only fillAmount of it is drawn: from the left, from the bottom, or round from the top.
class Image : public Graphic {
  RB_COMPONENT(Image)

 public:
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  bool preserveAspect = false;

  void Fields(FieldVisitor& v) override;
  void AppendCommands(const DrawContext& context, DisplayList& out) const override;

  // Always within [0, 1].
  float fillAmount() const;
  void SetFillAmount(float amount);

  // Width over height of a sprite's art, 0 when unknown. preserveAspect needs it; the program
  // that loads the art installs it.
  using SpriteAspect = std::function<float(std::string_view sprite)>;
  static void SetSpriteAspectSource(SpriteAspect source);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
