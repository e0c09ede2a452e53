#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/resource_types.h"

namespace app {

// What a level's authoring mistakes are judged on: plain facts gathered from the loaded scene.
// Stations and tracks are named by their object paths.
struct LevelFacts {
  struct Station {
    std::string path;
    bool startsWithWorkers = false;  // starting workers, or where bought workers go
    bool pickupAllowed = true;       // workers can be taken away from it (allowed, with a hold time)
    bool deliveryAllowed = true;     // workers can be brought to it
    bool hasWorkingPositions = true;
  };
  struct Cost {
    std::string owner;  // "object 'Level/Stations/Hill', StationProject"
    game::ResourceTypes kind;
  };
  struct Producer {
    std::string path;
    game::ResourceTypes kind;
  };
  struct Rail {
    std::string from, to;
  };

  std::optional<std::vector<game::ResourceTypes>> catalogue;  // none: the level has no ResourceManager
  std::vector<Station> stations;
  std::vector<Cost> costs;  // every kind a project, a workshop input or a mushroom step can ask for
  std::vector<Producer> producers;
  std::vector<Rail> rails;  // the rail network a route objective is won on
  bool hasObjective = false;
  std::string objectiveStation0, objectiveStation1;  // empty when not set
  bool hasObjectiveStation = false;                  // an ObjectiveProject or a MushroomStation
  bool hasMoneyObjective = false;                    // a MoneyGatheringObjective
  bool hasScriptedTutorial = false;                  // a lesson whose script ends in the win
  bool hasTrains = false;                            // a TrainController: trains collect the coins
};

// Every mistake in the facts, one readable line each, in a stable order; empty when sound.
std::vector<std::string> CheckLevel(const LevelFacts& facts);

// The facts of the active scene, which must be loaded.
LevelFacts CollectLevelFacts();

}  // namespace app
