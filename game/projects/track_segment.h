#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class TweenAnimator;

// The view of one piece of a track's interface; its operations are bound to interface events as
// messages ("ChangeImageAlpha" and "ChangeSize" take a number, "PerformAnimation" none).
class TrackSegment : public engine::Component {
  RB_COMPONENT(TrackSegment)

 public:
  std::vector<engine::Ref<TweenAnimator>> tweenAnimators;
  std::vector<engine::Ref<engine::Image>> images;

  void Fields(engine::FieldVisitor& v) override;
  void OnMessage(std::string_view method, std::string_view argument) override;

  // Each image keeps its colour and takes this alpha.
  void ChangeImageAlpha(float changeTo);
  void ChangeSize(float changeTo);
  void PerformAnimation();
};

}  // namespace game
