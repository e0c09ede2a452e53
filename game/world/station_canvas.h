#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/projects/project.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SelectionMenu;
class Station;

// The signs drawn over a station: worker count with its empty-station warning, progress and
// money bars, the project menu and the confirm arrow of a planned track with the track's cost.
class StationCanvas : public engine::Component {
  RB_COMPONENT(StationCanvas)

 public:
  engine::Ref<engine::Image> baseImage;
  engine::Ref<engine::GameObject> stationName;
  engine::Ref<engine::GameObject> additionalInformation;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Canvas> stationCanvas;
  engine::Ref<engine::GameObject> confirmArrow;  // with an Animator ("Pulsate")
  engine::Ref<engine::Image> confirmArrowImage;
  engine::Ref<engine::Image> projectFill;
  ProjectDisplayCost checkMarkResourceDisplay;
  engine::Ref<engine::Text> assignedWorkerCount;
  engine::Ref<engine::Image> moneyFill;
  bool selectionMenuActive = true;
  engine::Ref<SelectionMenu> selectionMenu;
  engine::Ref<engine::GameObject> moneyAmountObj;
  engine::Ref<engine::Text> moneyAmountText;
  engine::Ref<engine::Image> assignedWorkerBG;  // with an Animator ("Pulsate")
  engine::Color assignedWorkerBGDefaultColor;
  engine::Color assignedWorkerBGRedColor{0.9f, 0.25f, 0.25f, 1};
  std::string railroadImage;  // arrow sprite for a rail track
  std::string aqueductImage;  // arrow sprite for an aqueduct

  // run-time:
  engine::Ref<Station> myStation;  // set by the station on creation
  engine::RoutineHandle assignedWorkersPulsate;

  static constexpr std::string_view kPulsate = "Pulsate";
  static constexpr std::string_view kClickCue = "GT-click-general";
  // The warning pulses from this long after it turns red, for kPulseSeconds.
  static constexpr double kPulseDelaySeconds = 2.5;
  static constexpr double kPulseSeconds = 7;
  // Canvas units kept free between the confirm arrow's cost sign and the screen's edges.
  static constexpr float kArrowMargin = 24;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // Toggles the project menu; at most one station's menu is open.
  void OpenSelectionMenu();
  void CloseSelectionMenu();
  bool IsSelectionMenuShown() const;
  void UpdateWorkerText();
  // Red with a delayed pulse while work waits and nobody is assigned, the normal colour otherwise.
  void CheckAssignedWorkerBGColor();
  // This station becomes the far end of the planned track: preview, arrow and cost.
  void StationSelectedForRailroadBuilding();
  engine::Routine WorkerPulsate();

 private:
  void StopPulsate();
  static void SetPulsate(engine::GameObject* object, bool on);
  void ShowTrackCost(const ResourceCountMap& cost);
  // Keeps the confirm arrow and its cost sign inside the screen, from the arrow's authored place.
  void KeepConfirmArrowInView();

  std::optional<engine::Vec2> confirmArrowHome_;  // the arrow's authored anchored position
};

// Registers StationCanvas and SelectionMenu with the component registry.
void RegisterStationCanvasComponents();

}  // namespace game
