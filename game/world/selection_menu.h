#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class Station;
class TweenAnimator;

// A station's project menu: grows in when opened and hides when a track button is chosen.
class SelectionMenu : public engine::Component {
  RB_COMPONENT(SelectionMenu)

 public:
  engine::Ref<TweenAnimator> animator;

  void Fields(engine::FieldVisitor& v) override;
  // Binds the station's project buttons (the station project starts, a track project is
  // selected) and makes the track buttons hide the menu.
  void Start() override;

  // From zero scale, plays tween 0 of the animator (which grows the menu in).
  void Appear();
  // Bound to the track buttons: the player goes on to choose the far station.
  void TrackBuildSelected();

 private:
  void BindProjectButtons(Station* station);
};

}  // namespace game
