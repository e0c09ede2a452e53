/*
 * Ranks the ready ads of one location and, separately, decides whether enough time has passed for
 * a forced ad. Order works in place on one vector in three steps, and each later step can replace
 * the leader chosen before it. The timers fall through Tick and are pushed back up by the two
 * reset methods.
 */
#include "sdk/ads/ad_choice.h"

#include <algorithm>
#include <utility>

#include "sdk/ads/ad_data.h"

namespace Plumkin {

void AdChoice::SortByPriority(std::vector<AdLocation*>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const AdLocation* a, const AdLocation* b) { return a->priority < b->priority; });
}

// Fill rates 1 and 3 with draw 32768 give x = 4 * 0.5 = 2; the running sum goes 1, 4, so index 1
// wins.
std::size_t AdChoice::WeightedPick(const std::vector<AdLocation*>& candidates, std::int32_t draw) {
  double sum = 0;
  for (const AdLocation* c : candidates) sum += c->fill_rate;
  if (sum <= 0) return 0;
  const double x = sum * static_cast<double>(draw) * 0.0000152587890625;
  double running = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    running += candidates[i]->fill_rate;
    if (x <= running) return i;
  }
  // Reached only by a draw beyond the allowed range, where x exceeds the whole sum.
  return 0;
}

void AdChoice::Order(std::vector<AdLocation*>& candidates, std::int32_t draw,
                     std::map<std::string, std::vector<std::int32_t>>& priorities) {
  if (candidates.size() <= 1) return;
  SortByPriority(candidates);
  const std::size_t picked = WeightedPick(candidates, draw);
  // A swap, not a rotation: the former leader takes the picked slot and the others keep their
  // sorted places.
  if (picked != 0) std::swap(candidates[0], candidates[picked]);

  // Looked up after the swap, so the type is that of the drawn ad.
  auto list = priorities.find(candidates[0]->ad->type);
  if (list == priorities.end()) return;
  std::vector<std::int32_t>& networks = list->second;
  for (auto id = networks.begin(); id != networks.end(); ++id) {
    auto match = std::find_if(candidates.begin(), candidates.end(),
                              [&](const AdLocation* c) { return c->ad->ad_network_id == *id; });
    if (match == candidates.end()) continue;
    // Erasing invalidates the iterator, so the loop must end here. With ids {7, 4} and no
    // candidate from 7, the 7 stays listed and 4 is used up.
    networks.erase(id);
    std::iter_swap(candidates.begin(), match);
    return;
  }
}

void ForcedAdTimers::Tick(double seconds) {
  forced_ads_timeout -= seconds;
  forced_location_branch_end_timeout -= seconds;
}

bool ForcedAdTimers::CanShowForcedAd(const std::string& keyword) const {
  if (!AdLocation::IsLocationForced(keyword)) return false;
  // A branch end waits for its own longer timer as well as the common one.
  if (keyword == AdLocation::KEYWORD_BRANCH_END.keyword()) {
    return forced_location_branch_end_timeout < 0 && forced_ads_timeout < 0;
  }
  return forced_ads_timeout < 0;
}

void ForcedAdTimers::ResetForcedAdTimeout() {
  if (forced_ads_timeout < next_ad_delay) forced_ads_timeout = next_ad_delay;
}

void ForcedAdTimers::ResetForcedLocationBranchEndTimeout() {
  if (forced_location_branch_end_timeout < forced_location_delay) {
    forced_location_branch_end_timeout = forced_location_delay;
  }
}

}  // namespace Plumkin
