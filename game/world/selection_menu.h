#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class Station;
class TweenAnimator;

// A station's project menu: grows in when opened and hides when a track button is chosen.
class SelectionMenu : public engine::Component {
  RB_COMPONENT(SelectionMenu)

 public:
  engine::Ref<TweenAnimator> animator;
  float stationHalfWidth = 120;  // canvas units from the station's centre to its edge

  void Fields(engine::FieldVisitor& v) override;
  // Binds the station's project buttons (the station project starts, a track project is
  // selected) and makes the track buttons hide the menu.
  void Start() override;

  // From zero scale, plays tween 0 of the animator (which grows the menu in). First the shown
  // buttons are lined up and the menu is placed beside its station, inside the view.
  void Appear();
  // The part of the level the camera shows, in the units of `canvas` (a station canvas); false
  // without a camera.
  static bool ViewInCanvasUnits(const engine::Transform& canvas, engine::Vec2& viewMin, engine::Vec2& viewMax);
  // Whether the menu shows any button at all; an empty menu is not opened.
  bool HasChoices() const;
  // Bound to the track buttons: the player goes on to choose the far station.
  void TrackBuildSelected();

 private:
  void BindProjectButtons(Station* station);
  std::vector<engine::RectTransform*> ShownButtons() const;
  void LineUpButtons();
  void PlaceBesideStation();
};

}  // namespace game
