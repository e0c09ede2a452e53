/*
 * Asks the ad services for a rewarded ad at one fixed location and reports the result to the
 * caller.
 */
#include "game/flow/rewarded_ad_request.h"

#include "sdk/ads/ad_location.h"
#include "sdk/ads/ad_services.h"

namespace game {

bool RewardedAdRequest::Available() {
  return Plumkin::AdServices::CanShowAd(Plumkin::AdLocation::KEYWORD_WATCH_AD_BUTTON);
}

bool RewardedAdRequest::Show(const engine::Ref<engine::Object>& owner, OnAdFinished onFinished) {
  if (!owner || !Available()) return false;
  return Plumkin::AdServices::ShowAd(Plumkin::AdLocation::KEYWORD_WATCH_AD_BUTTON,
                                     [owner, done = std::move(onFinished)](bool completed) {
                                       // The owner is tested again because it may have been
                                       // destroyed since Show; an empty callback is skipped.
                                       if (owner && done) done(completed);
                                     });
}

}  // namespace game
