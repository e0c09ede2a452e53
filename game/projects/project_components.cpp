/*
 * Hands the engine's component registry one Register call for each project, track and train
 * component type, and holds no state of its own. Derived types are listed beside their bases, as
 * with RailroadProject and AqueductProject or Train and the three TrainS types, because each call
 * names exactly one class.
 */
#include "game/projects/project_components.h"

#include "engine/core/component_registry.h"
#include "game/projects/path_creator.h"
#include "game/projects/project.h"
#include "game/projects/rail_creator.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/projects/track_segment.h"
#include "game/projects/track_step_calculator.h"
#include "game/projects/train.h"
#include "game/projects/special_trains.h"
#include "game/projects/train_controller.h"

namespace game {

// The types are template arguments, so the headers included above must supply their definitions. A
// further component class in this group needs its own line here, even when its base is already
// listed.
void RegisterProjectComponents() {
  engine::ComponentRegistry::Register<Project>();
  engine::ComponentRegistry::Register<StationProject>();
  engine::ComponentRegistry::Register<ObjectiveProject>();
  engine::ComponentRegistry::Register<MushroomProject>();
  engine::ComponentRegistry::Register<RailroadProject>();
  engine::ComponentRegistry::Register<AqueductProject>();
  engine::ComponentRegistry::Register<PathCreator>();
  engine::ComponentRegistry::Register<RailCreator>();
  engine::ComponentRegistry::Register<Track>();
  engine::ComponentRegistry::Register<Aqueduct>();
  engine::ComponentRegistry::Register<TrackController>();
  engine::ComponentRegistry::Register<TrackSegment>();
  engine::ComponentRegistry::Register<TrackStepCalculator>();
  engine::ComponentRegistry::Register<Train>();
  engine::ComponentRegistry::Register<TrainController>();
  engine::ComponentRegistry::Register<TrainSGoldenDuck>();
  engine::ComponentRegistry::Register<TrainSResource>();
  engine::ComponentRegistry::Register<TrainSTool>();
}

}  // namespace game
