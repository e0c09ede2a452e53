/*
 * Start wires the buttons once, and Appear lays the menu out each time it is called. Start finds
 * the station through the canvas above it, gives unbound project buttons their action, and then
 * adds a hiding listener to the track buttons. Appear sizes the panel around its active buttons
 * before placing it, because the placement reads the panel's size. ViewInCanvasUnits supplies the
 * visible area that the placement must stay within.
 */
#include "game/world/selection_menu.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/railroad_project.h"
#include "game/world/menu_placement.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"

namespace game {

void SelectionMenu::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, animator);
  RB_FIELD(v, stationHalfWidth);
}

void SelectionMenu::Start() {
  const StationCanvas* canvas = gameObject()->GetComponentInParent<StationCanvas>();
  Station* station = canvas ? canvas->myStation.get() : nullptr;
  if (!station) return;
  // Must run before the hiding listeners are added: it skips any button that already has a
  // listener, so in the other order the track buttons would hide the menu without selecting their
  // project.
  BindProjectButtons(station);
  // Captured as a Ref and tested at click time, in case the menu is gone by then.
  const engine::Ref<SelectionMenu> self(this);
  for (const Project* project : {static_cast<Project*>(station->railroadProject.get()),
                                 static_cast<Project*>(station->aqueductProject.get())}) {
    if (!project || !project->projectButton) continue;
    project->projectButton->onClick.AddListener([self] {
      if (self) self->TrackBuildSelected();
    });
  }
}

void SelectionMenu::BindProjectButtons(Station* station) {
  // A button that already has a listener was wired by its project; binding it again would
  // start the project twice.
  auto bind = [](Project* project, std::function<void(Project*)> action) {
    if (!project || !project->projectButton || project->projectButton->onClick.listenerCount() > 0) return;
    const engine::Ref<Project> target(project);
    project->projectButton->onClick.AddListener([target, action] {
      if (target) action(target.get());
    });
  };
  const engine::Ref<Station> owner(station);
  bind(station->stationProject.get(), [owner](Project* project) {
    if (owner) owner->StartProject(project);
  });
  bind(station->railroadProject.get(), [](Project* project) { project->ProjectSelected(); });
  bind(station->aqueductProject.get(), [](Project* project) { project->ProjectSelected(); });
}

std::vector<engine::RectTransform*> SelectionMenu::ShownButtons() const {
  std::vector<engine::RectTransform*> shown;
  // Looks at direct children only and leaves out inactive ones, so a hidden button takes no space
  // in the row.
  for (engine::GameObject* object : transform().children()) {
    if (!object->activeSelf() || !object->GetComponent<engine::Button>()) continue;
    if (auto* rect = object->GetComponent<engine::RectTransform>()) shown.push_back(rect);
  }
  return shown;
}

bool SelectionMenu::ViewInCanvasUnits(const engine::Transform& canvas, engine::Vec2& viewMin, engine::Vec2& viewMax) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vec3 topLeft = camera->ScreenToWorldPoint({0, 0, 0});
  const engine::Vec3 bottomRight = camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height), 0});
  const engine::Vec3 a = canvas.InverseTransformPoint(topLeft), b = canvas.InverseTransformPoint(bottomRight);
  // The two corners may come out in either order on each axis, so they are sorted: with a.y at 300
  // and b.y at -300, viewMin.y is -300.
  viewMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
  viewMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
  return true;
}

bool SelectionMenu::HasChoices() const { return !ShownButtons().empty(); }

void SelectionMenu::LineUpButtons() {
  auto* panel = gameObject()->GetComponent<engine::RectTransform>();
  const auto buttons = ShownButtons();
  if (!panel || buttons.empty()) return;
  std::vector<float> widths;
  for (const auto* button : buttons) widths.push_back(button->sizeDelta().x);
  const MenuRow row;
  // With the default gap and padding, two buttons 100 wide give 20 + 100 + 18 + 100 + 20 = 258,
  // and their centres fall at -59 and 59. The panel keeps its height.
  panel->SetSizeDelta({row.PanelWidth(widths), panel->sizeDelta().y});
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->SetAnchoredPosition({row.ButtonCentre(widths, i), buttons[i]->anchoredPosition().y});
}

void SelectionMenu::PlaceBesideStation() {
  auto* panel = gameObject()->GetComponent<engine::RectTransform>();
  // The parent is taken as the station canvas, so the menu has to be its direct child for the
  // units to agree.
  engine::Transform* canvas = transform().parent();
  engine::Vec2 viewMin, viewMax;
  // Without a panel, a parent or a camera the menu stays where it was.
  if (!panel || !canvas || !ViewInCanvasUnits(*canvas, viewMin, viewMax)) return;
  panel->SetAnchoredPosition(MenuPlacement{}.Place(stationHalfWidth, panel->sizeDelta(), viewMin, viewMax));
}

void SelectionMenu::Appear() {
  LineUpButtons();
  PlaceBesideStation();
  // Zeroed before the tween starts, so the menu does not show at its old size first.
  transform().localScale = {0, 0, 0};
  if (animator) animator->PerformTween(0);
}

void SelectionMenu::TrackBuildSelected() { gameObject()->SetActive(false); }

}  // namespace game
