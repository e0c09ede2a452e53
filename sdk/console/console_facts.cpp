/*
 * Collects the state of the running SDK from its static classes, as a struct of facts for the
 * integration tests and as plain text for two console tabs. Gather, ConfigText and DeviceText each
 * read the live state anew on every call and keep nothing, so their results are snapshots.
 * Configuration parts that are absent are skipped, which lets all of this run before a
 * configuration has loaded.
 */
#include "sdk/console/console_facts.h"

#include <set>

#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/analytics/firebase_wrapper.h"
#include "sdk/analytics/singular_sdk.h"
#include "sdk/analytics/singular_wrapper.h"
#include "sdk/console/console_texts.h"
#include "sdk/core/app_config.h"

namespace Plumkin::ConsoleFacts {
namespace {

using ConsoleTexts::Bool;
using ConsoleTexts::MaskSecret;

// Walks the services in list order and returns the first whose dynamic type is Wrapper or derives
// from it, or null when there is none. The list keeps ownership, so the pointer is for use at once
// and not for storing.
template <class Wrapper>
Wrapper* ServiceOfType() {
  for (const auto& service : AdServices::values().ad_services) {
    if (auto* wrapper = dynamic_cast<Wrapper*>(service.get())) return wrapper;
  }
  return nullptr;
}

// Chartboost's and Kidoz's second keys are their app signature and security token.
bool IsSecretKey(std::int32_t network, bool secondKey) { return secondKey && (network == 1 || network == 4); }

std::string NetworkLines(const AppConfigAdNetwork& network) {
  std::string text = "- " + network.title + " (id " + std::to_string(network.ad_network_id) + ")";
  // A network can be listed without settings; its line ends here, since everything below reads
  // them.
  if (!network.settings) return text + ": no settings\n";
  const AppConfigAdNetworkSettings& s = *network.settings;
  text += std::string(": enabled ") + Bool(s.enabled) + ", test mode " + std::to_string(s.test_mode) +
          ", allow no comp " + Bool(s.allow_no_comp) + "\n";
  const std::pair<const char*, const std::string*> keys[] = {{"key1", &s.key1},
                                                             {"key2", &s.key2},
                                                             {"key3", &s.key3},
                                                             {"key1_no_comp", &s.key1_no_comp},
                                                             {"key2_no_comp", &s.key2_no_comp},
                                                             {"key3_no_comp", &s.key3_no_comp}};
  for (const auto& [name, value] : keys) {
    if (value->empty()) continue;
    // The address tells which field this is. Comparing the texts instead would also mask key1
    // whenever it happened to equal key2.
    const bool second = value == &s.key2 || value == &s.key2_no_comp;
    // For network 4 key2 goes through MaskSecret while key1 and key3 are printed whole; for
    // network 5 all six keys are printed whole. A network with another secret key needs a change
    // in IsSecretKey.
    text += std::string("    ") + name + ": " +
            (IsSecretKey(network.ad_network_id, second) ? MaskSecret(*value) : *value) + "\n";
  }
  return text;
}

const char* ConfigState(std::int32_t state) {
  switch (state) {
    case AppConfig::STATE_LOADING:
      return "loading";
    case AppConfig::STATE_LOADED:
      return "loaded";
    case AppConfig::STATE_FAILED:
      return "failed";
    case AppConfig::STATE_DISABLED:
      return "disabled";
  }
  // Reached by a value without a case above, so a new state reads "unknown" until it gets one.
  return "unknown";
}

}  // namespace

std::vector<std::string> DefinedSymbols(bool developmentBuild) {
  std::vector<std::string> symbols{"GEN_FIREBASE_ANALYTICS", "GEN_SINGULAR"};
  if (developmentBuild) symbols.push_back("GEN_DEBUG");
  return symbols;
}

bool ClassExists(const std::string& full_class_name) {
  // Our analytics wrappers and the stand-ins of the outside SDKs that this build links.
  static const std::set<std::string> kLinked{
      "Plumkin.FirebaseWrapper",
      "Plumkin.SingularWrapper",
      "Firebase.Analytics.FirebaseAnalytics",
      "SingularSDK",
      "KidozSDK.Kidoz",
      "tv.superawesome.sdk.publisher.AwesomeAds",
  };
  // Names missing from the set are looked up in the ad service registry, so a newly registered ad
  // service needs no entry here. The match is on the exact full name, namespace and letter case
  // included.
  return kLinked.count(full_class_name) != 0 || AdServiceRegistry::Has(full_class_name);
}

// Fills the facts in one pass. A field whose source is absent, such as the networks before a
// configuration has loaded or the Kidoz ids without a Kidoz service, keeps the default it has in
// IntegrationFacts.
IntegrationFacts Gather(bool developmentBuild) {
  IntegrationFacts facts;
  facts.game_time = engine::Time::time;
  // The tests get the function itself rather than a list, so they can ask about whatever class
  // names they need.
  facts.class_exists = &ClassExists;
  facts.defined_symbols = DefinedSymbols(developmentBuild);
  if (AppConfig::ad_networks) facts.ad_networks = *AppConfig::ad_networks;
  for (const auto& slot : AdServices::values().unique_ads) {
    // A slot may have no service, hence the null test before the state is read. Ids are added per
    // slot and repeats are not removed, so two slots sharing a service list its id twice.
    if (slot->ad_service && slot->ad_service->state == AdService::STATE_ENABLED) {
      facts.enabled_service_ids.push_back(slot->ad_service->service_id);
    }
  }
  facts.firebase_initialised = FirebaseWrapper::firebase_initialized;
  facts.singular_initialised = SingularWrapper::initialized;
  // Key and secret are copied in full here; masking happens only where ConfigText and NetworkLines
  // build text.
  facts.singular_key = SingularSDK::state().key;
  facts.singular_secret = SingularSDK::state().secret;
  if (KidozWrapper* kidoz = ServiceOfType<KidozWrapper>()) {
    facts.kidoz_publisher_id = kidoz->dev_id;
    facts.kidoz_security_token = kidoz->token;
  }
  if (ChartboostWrapper* chartboost = ServiceOfType<ChartboostWrapper>()) {
    // Whether Chartboost was started is read off its recorded calls: one entry that begins with
    // "CreateWithAppId(" is enough, whatever its arguments are.
    for (const std::string& call : chartboost->sdk().calls) {
      if (call.starts_with("CreateWithAppId(")) facts.chartboost_initialised = true;
    }
  }
  facts.account = AppConfig::account;
  facts.ios = AppConfig::platform_name == AppConfig::PLATFORM_NAME_IOS;
  return facts;
}

std::string ConfigText() {
  std::string text = std::string("AppConfig.state: ") + ConfigState(AppConfig::state) +
                     "\nPlatform: " + AppConfig::platform_name + "\nAccount: " + std::to_string(AppConfig::account) +
                     "\nProduction app id: " + AppConfig::production_app_id +
                     "\nBundle id postfix: " + AppConfig::bundle_id_postfix +
                     "\nEmbedded config: " + Bool(AppConfig::using_embeded_config) +
                     "\nAdServices.state: " + std::to_string(AdServices::state) + "\n";
  // Without settings this block is left out, and the lines above still show the state that
  // explains why. The networks below are tested on their own, so either part can appear without
  // the other.
  if (const auto& s = AppConfig::settings) {
    text += std::string("ads_enabled: ") + Bool(s->ads_enabled) +
            "\nrewarded_ads_enabled: " + Bool(s->rewarded_ads_enabled) +
            "\ninterstitial_ads_enabled: " + Bool(s->interstitial_ads_enabled) +
            "\nfirst_ad_delay: " + std::to_string(s->first_ad_delay) +
            "\nnext_ad_delay: " + std::to_string(s->next_ad_delay) + "\nsingular_api_key: " + s->singular_api_key +
            "\nsingular_api_secret: " + MaskSecret(s->singular_api_secret) + "\n";
  }
  if (const auto& networks = AppConfig::ad_networks) {
    text += "Ad networks:\n";
    for (const AppConfigAdNetwork& network : *networks) text += NetworkLines(network);
  }
  return text;
}

std::string DeviceText() {
  // One Get serves all the lines, so they describe the same moment.
  const engine::DeviceProfile device = engine::DeviceInfo::Get();
  return "Platform: " + device.platform + "\nOperating system: " + device.operatingSystem + "\nModel: " + device.model +
         "\nScreen: " + std::to_string(device.screenWidth) + " x " + std::to_string(device.screenHeight) +
         "\nLanguage: " + device.language + "\nApp version: " + device.appVersion +
         "\nBundle identifier: " + device.bundleIdentifier;
}

}  // namespace Plumkin::ConsoleFacts
