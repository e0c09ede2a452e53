/*
 * Notes each call with Record, sends the start and the two load requests on through Send, and
 * stores the child-directed flag for MayTrack.
 */
#include "sdk/ads/kidoz_sdk.h"

namespace Plumkin {

void KidozSdk::setChildDirected(bool value) {
  Record("setChildDirected", {value ? "true" : "false"});
  child_directed = value;
}

void KidozSdk::init(const std::string& dev_id, const std::string& token) {
  Record("init", {dev_id, token});
  Send("start");
}

void KidozSdk::loadInterstitialAd(bool auto_show) {
  Record("loadInterstitialAd", {auto_show ? "true" : "false"});
  Send("interstitial request");
}

void KidozSdk::loadRewardedAd(bool auto_show) {
  Record("loadRewardedAd", {auto_show ? "true" : "false"});
  Send("video request");
}

}  // namespace Plumkin
