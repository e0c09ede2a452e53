#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "game/core/resource_types.h"
#include "game/world/special_station_rules.h"
#include "game/world/station.h"

namespace game {

class ResourceSite;

// Special stations: a basic station with one extra effect, placed in a random basic unbuilt
// station's stead at the level's start (the station manager copies costs, rate and capacity).

// Its money rate and capacity grow with the stations built track joins it to.
class StationSBank : public Station {
  RB_COMPONENT(StationSBank)

 public:
  float extraCoinAmount = 0.25f;
  float checkTimer = 10;
  float startingMaxGoldStored = 0;
  float startingMoneyPerMinute = 0;

  static constexpr float kRecheckSeconds = 10;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  // Other stations a route over built track reaches from the bank.
  int GetConnectedStations() const;
};

// Earns nothing; once built, a new worker joins it at every interval.
class StationSBarracks : public Station {
  RB_COMPONENT(StationSBarracks)

 public:
  float secondsToSpawnNewWorker = 20;
  float currentlyPassed = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

// Once built, buys a random resource of the level for coins at every interval.
class StationSMarket : public Station {
  RB_COMPONENT(StationSMarket)

 public:
  float buyResourceTime = 10;
  std::int32_t coinCost = 5;
  float passedTime = 0;

  static constexpr const char* kBuyCue = "GT-buy-market";

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  // Pays and buys one unit; a refused payment buys nothing. A full store waits without paying,
  // so no coins go on units that could not be laid down.
  void ProduceResource();
};

// Earns faster; once built, its next track costs no resources.
class StationSRailroadOffice : public Station {
  RB_COMPONENT(StationSRailroadOffice)

 public:
  float extraCoinGatherSpeed = 1.5f;
  bool freeStationGiven = false;
  bool priceReduced = false;
  ResourceCountMap resourcesToBuild;  // the railroad project's cost, set aside while waived

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  bool RailroadProjectQueued() const;
};

// Shortens, once, the gathering time of every resource site built track joins it to.
class StationSToolSupplier : public Station {
  RB_COMPONENT(StationSToolSupplier)

 public:
  float workEfficiency = 0.8f;
  // Every resource site of the level and whether it has been boosted (not authored).
  std::vector<std::pair<engine::Ref<ResourceSite>, bool>> stationsToIncrease;
  float checkTime = 10;

  static constexpr float kRecheckSeconds = 10;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace game
