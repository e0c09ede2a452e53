#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/ads/ad_location.h"

namespace Plumkin {

// How the coordinator orders the ready placements of one location: by priority, then a weighted
// random pick by fill rate moved to the front, then the ad type's network turn. Pure rules; the
// random draw is a parameter.
class AdChoice {
 public:
  // The largest draw; a draw r stands for r / 65536 of the total weight.
  static constexpr std::int32_t MAX_DRAW = 65534;

  // Reorders `candidates` (ready placements, in configuration order). `draw` is in [0, MAX_DRAW].
  // A network id of the first candidate's type list that finds a candidate is consumed from
  // `priorities`.
  static void Order(std::vector<AdLocation*>& candidates, std::int32_t draw,
                    std::map<std::string, std::vector<std::int32_t>>& priorities);

  // Stable sort by ascending priority (only strictly greater priorities move back).
  static void SortByPriority(std::vector<AdLocation*>& candidates);
  // The index the weighted pick chooses; 0 when every weight is 0.
  static std::size_t WeightedPick(const std::vector<AdLocation*>& candidates, std::int32_t draw);
};

// The two timers that space out forced ads (shown without the user asking), in seconds.
struct ForcedAdTimers {
  double forced_ads_timeout = 0;
  double forced_location_branch_end_timeout = 0;
  std::int32_t next_ad_delay = 90;
  std::int32_t forced_location_delay = 600;

  // Both run down without limit.
  void Tick(double seconds);
  // False for a location that is not forced; strictly below zero is needed.
  bool CanShowForcedAd(const std::string& keyword) const;
  // Raise, never lower.
  void ResetForcedAdTimeout();
  void ResetForcedLocationBranchEndTimeout();
};

}  // namespace Plumkin
