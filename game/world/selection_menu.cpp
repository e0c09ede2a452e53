#include "game/world/selection_menu.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/railroad_project.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"

namespace game {

void SelectionMenu::Fields(engine::FieldVisitor& v) { RB_FIELD(v, animator); }

void SelectionMenu::Start() {
  const StationCanvas* canvas = gameObject()->GetComponentInParent<StationCanvas>();
  Station* station = canvas ? canvas->myStation.get() : nullptr;
  if (!station) return;
  BindProjectButtons(station);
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

void SelectionMenu::Appear() {
  transform().localScale = {0, 0, 0};
  if (animator) animator->PerformTween(0);
}

void SelectionMenu::TrackBuildSelected() { gameObject()->SetActive(false); }

}  // namespace game
