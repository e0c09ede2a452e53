/*
 * Notes every call with Record, hands the start and the two cache requests on to Send as well, and
 * keeps the child-directed flag that MayTrack answers from.
 */
#include "sdk/ads/chartboost_sdk.h"

namespace Plumkin {

void ChartboostSdk::setChildDirected(bool value) {
  Record("setChildDirected", {value ? "true" : "false"});
  child_directed = value;
}

void ChartboostSdk::CreateWithAppId(const std::string& app_id, const std::string& app_signature) {
  Record("CreateWithAppId", {app_id, app_signature});
  Send("start");
}

void ChartboostSdk::cacheInterstitial(const std::string& location) {
  Record("cacheInterstitial", {location});
  Send("interstitial request");
}

void ChartboostSdk::cacheRewardedVideo(const std::string& location) {
  Record("cacheRewardedVideo", {location});
  Send("video request");
}

}  // namespace Plumkin
