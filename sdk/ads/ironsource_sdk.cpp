/*
 * Records the calls with their arguments, passes the start and the ad requests to Send, and keeps
 * the consent and metadata that MayTrack judges by.
 */
#include "sdk/ads/ironsource_sdk.h"

namespace Plumkin {

void IronSourceSdk::setConsent(bool value) {
  Record("setConsent", {value ? "true" : "false"});
  consent = value;
}

void IronSourceSdk::setMetaData(const std::string& key, const std::string& value) {
  Record("setMetaData", {key, value});
  meta_data[key] = value;
}

void IronSourceSdk::init(const std::string& app_key) {
  Record("init", {app_key});
  Send("init");
}

void IronSourceSdk::loadInterstitial() {
  Record("loadInterstitial");
  Send("interstitial request");
}

void IronSourceSdk::loadBanner(const std::string& size, int position) {
  Record("loadBanner", {size, std::to_string(position)});
  Send("banner request");
}

bool IronSourceSdk::MayTrack() const {
  if (!consent) return false;
  for (const auto& [key, value] : meta_data) {
    // do_not_sell is skipped because the wrapper sets it to "true" for everyone; counted here, it
    // would block tracking even for a consenting older user.
    if (key != "do_not_sell" && (value == "true" || value == "1")) return false;
  }
  return true;
}

}  // namespace Plumkin
