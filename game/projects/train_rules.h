#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace game {

// One station a train may head for, as the train sees it when choosing.
struct TrainCandidate {
  float money = 0;          // coins waiting at the station
  bool isCurrent = false;   // the train stands (or last arrived) there
  bool assigned = false;    // another train already heads there
};

// The richest station a train can reach. Candidates are taken in station-list order; one replaces
// the best so far when it is not the train's own station, holds at least as much money, has no
// train assigned and can be reached. "At least as much" lets the later of two equally rich
// stations win. Reachability is asked last and only when needed: it costs a route search.
// Returns the index of the chosen candidate, or none when the train's own station stays best.
std::optional<std::size_t> PickRichestStation(float bestMoney, std::span<const TrainCandidate> candidates,
                                              const std::function<bool(std::size_t)>& reachable);

// Coins taken from a station per step; a station is collected only while it holds strictly more.
struct CoinCollection {
  std::int32_t amount = 1;

  bool TakesFrom(float stationMoney) const { return stationMoney > static_cast<float>(amount); }
  // A train with nowhere better to go collects where it stands only above one coin.
  static bool CollectsWhereItStands(float stationMoney) { return stationMoney > 1; }
};

// Rising prices of bought items: the first purchase pays prices[0], the next prices[1], and once
// every price is paid nothing more is sold.
struct PriceSteps {
  std::vector<std::int32_t> prices;
  std::int32_t bought = 0;

  bool SoldOut() const { return bought < 0 || static_cast<std::size_t>(bought) >= prices.size(); }
  // The price of the next purchase; none when sold out.
  std::optional<std::int32_t> NextPrice() const;
  // What the price label shows: the next price, or the last one once sold out; none without prices.
  std::optional<std::int32_t> LabelPrice() const;
};

// How a train's picture faces a way point: turned along the way but never upside down, and
// mirrored while heading right (the picture is drawn facing left).
struct TrainFacing {
  float rotationZ = 0;  // degrees, in [-90, 90)
  float scaleX = 1;     // -1 when mirrored

  static TrainFacing Towards(float fromX, float fromY, float toX, float toY);
};

}  // namespace game
