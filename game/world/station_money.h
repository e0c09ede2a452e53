#pragma once

#include <string>

namespace game {

// The money a built station earns for trains to collect: a store that fills once a second by a
// sixtieth of its per-minute rate and never leaves 0..capacity. Plain functions of the store's
// three values, which the station's ledger component holds as authored fields.
struct StationMoney {
  // The store after one more second of earning.
  static float AfterOneSecond(float currentlyGatheredMoney, float moneyPerMinute, float maxGoldStored);
  // A full store; a negative capacity holds nothing.
  static float Full(float maxGoldStored);
  // Whole coins, "/", and the capacity in its shortest form: "12/37.5", "0/100".
  static std::string Label(float currentlyGatheredMoney, float maxGoldStored);
  // The bar's fill, 0 for a station without capacity.
  static float Fill(float currentlyGatheredMoney, float maxGoldStored);
};

}  // namespace game
