#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"

namespace game {

// One level's figures for the lifetime statistics that unlock items.
struct LevelStatistics {
  std::int32_t workersBought = 0;
  std::int32_t resourcesGathered = 0;
  std::int32_t railroadsBuilt = 0;
  std::int32_t aqueductsBuilt = 0;
  bool hasTracks = false;
  std::int32_t trainTraveledTimes = 0;
  std::int32_t trainsBought = 0;
  bool hasTrains = false;
  std::int32_t coinsCollected = 0;
  bool hasMoney = false;
  std::int32_t stationsBuilt = 0;
  std::int32_t resourcesCarried = 0;
  std::int32_t sandGathered = 0;
  std::int32_t metalGathered = 0;
  std::int32_t workerCount = 0;

  struct Increase {
    const char* key;
    std::int32_t amount;
  };
  // The keys this level adds to, in the order they are written ("MaxWorkers" is separate: it
  // keeps the largest count, it does not add).
  std::vector<Increase> Increases() const;
  static constexpr const char* kMaxWorkersKey = "MaxWorkers";
};

// The game's analytics in the level map and every level: the scene start, the level's end and
// the lifetime statistics.
class Analytics : public MonoSingleton<Analytics> {
  RB_COMPONENT(Analytics)

 public:
  std::string sceneName;
  float startTime = 0;  // game time at the scene start

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // Once per level, won or lost: the lifetime statistics first, then the level's events.
  void TrackFinishedMatch(bool won);
  // Reads the running level's figures from its managers.
  static LevelStatistics CollectStatistics();
  static void AddToLifetimeStatistics(const LevelStatistics& level);

 private:
  void TrackLevelEvents(bool won, const LevelStatistics& level);
  bool tracked_ = false;
};

}  // namespace game
