#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace game {

// What the finish screen needs from the ad services to offer currency for a rewarded ad. The ad
// services install one; without one the offer is not shown.
class RewardedAdOffer {
 public:
  using OnAdFinished = std::function<void(bool completed)>;

  // The location of the finish screen's watch-ad button.
  static constexpr std::string_view KEYWORD_WATCH_AD_BUTTON = "watch_ad_button";

  virtual ~RewardedAdOffer() = default;
  virtual bool CanShowAd(std::string_view location) = 0;
  // Calls back once, on a later frame, with whether the ad was completed.
  virtual void ShowAd(std::string_view location, OnAdFinished onFinished) = 0;

  static void Install(std::shared_ptr<RewardedAdOffer> offer) { Slot() = std::move(offer); }
  static RewardedAdOffer* Current() { return Slot().get(); }

 private:
  static std::shared_ptr<RewardedAdOffer>& Slot() {
    static std::shared_ptr<RewardedAdOffer> offer;
    return offer;
  }
};

}  // namespace game
