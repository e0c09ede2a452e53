/*
 * Moves one ad slot between empty, loading and loaded, and computes how long to wait before the
 * next try. Every empty result raises the attempt count, which lengthens the wait and counts
 * towards the cap; a successful load resets it.
 */
#include "sdk/ads/ad_data.h"

#include "sdk/ads/ad_service.h"

namespace Plumkin {

AdData::AdData(std::int32_t adNetworkId_, std::string key_, std::string keyNoComp_, std::string type_,
               AdLocation* adLocation_)
    : ad_network_id(adNetworkId_),
      ad_location(adLocation_),
      key(std::move(key_)),
      key_no_comp(std::move(keyNoComp_)),
      type(std::move(type_)) {}

void AdData::SetAdService(AdService* service) {
  ad_service = service;
  SetMaxAttempts();
}

// A type without a branch here, such as static or playable, keeps the cap it had.
void AdData::SetMaxAttempts() {
  if (!ad_service) return;
  if (type == TYPE_INTERSTITIAL) {
    max_attempts = ad_service->max_interstitial_attempts;
  } else if (type == TYPE_INTERSTITIAL_VIDEO) {
    max_attempts = ad_service->max_interstitial_video_attempts;
  } else if (type == TYPE_VIDEO) {
    max_attempts = ad_service->max_rewarded_video_attempts;
  } else if (type == TYPE_PANEL) {
    max_attempts = ad_service->max_panel_attempts;
  } else if (type == TYPE_BANNER) {
    max_attempts = ad_service->max_banner_attempts;
  }
}

void AdData::SetStartedLoading(double seconds_since_start) {
  state = STATE_LOADING;
  // One field serves two waits: the load limit while loading, the back-off while empty.
  preload_timeout = LOAD_TIMEOUT;
  start_load_time = seconds_since_start;
}

double AdData::SetLoaded(double seconds_since_start) {
  const double took = seconds_since_start - start_load_time;
  // With -1, the first empty result after a load gives attempt 0 and no wait; later ones wait 3,
  // 6, 12. A new slot starts at 0, so its first wait is 3.
  attempt = -1;
  state = STATE_LOADED;
  return took;
}

void AdData::SetEmpty() {
  state = STATE_EMPTY;
  attempt += 1;
  preload_timeout = GetTimeoutLenght(attempt);
}

void AdData::SetFailedToLoad() { SetEmpty(); }

// A cap of 3 permits loading at attempts up to 2.
bool AdData::CanLoadAd() const { return max_attempts < 0 || attempt < max_attempts; }

std::int32_t AdData::GetTimeoutLenght(std::int32_t iteration) {
  if (iteration < 1) return 0;
  // Unsigned doubling wraps like the 32-bit original instead of overflowing.
  std::uint32_t length = DEFAULT_TIMEOUT_LENGHT;
  for (std::int32_t i = 1; i < iteration; ++i) length *= 2u;
  return static_cast<std::int32_t>(length);
}

}  // namespace Plumkin
