// Who may track the player: every ad network and the analytics services, for a child and for
// users over the kids-protection age limit, with an ad shown on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/platform_pump.h"
#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/ironsource_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/ads/network_sandboxes.h"
#include "sdk/ads/network_wrappers.h"
#include "sdk/ads/plumkin_ads.h"
#include "sdk/ads/plumkin_wrapper.h"
#include "sdk/ads/superawesome_wrapper.h"
#include "sdk/analytics/analytics_hooks.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

struct TrackingCase {
  const char* name;
  bool over_age;
  std::optional<int> saved_consent;  // none: never asked
  bool ironsource_tracks;            // its hits carry the advertising identifier
  bool other_networks_track;
  bool analytics_on;  // attribution and analytics collection
};

class TrackingTest : public AdsTest, public ::testing::WithParamInterface<TrackingCase> {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::NativeBridge::Reset();
    PlumkinAds::Reset();
    RegisterNetworkSandboxes([] { return std::make_unique<HandScreen>(); });
    AdServices::SetDrawSource([] { return 0; });
  }
  void TearDown() override {
    RegisterNetworkWrappers();
    AdsTest::TearDown();
    PlumkinAds::Reset();
    engine::NativeBridge::Reset();
  }

  // Every network over its sandbox (the own network over its native library's simulator, which
  // calls back the SDK's object), attribution keys, and the analytics SDK's object.
  void StartApp() {
    AnalyticsHooks::Install();
    engine::InstallPlatformPump();
    engine::CreateGameObject(Ads::Utils::PLUMKIN_ADS_OBJECT_NAME)->AddComponent<PlumkinAds>();
    std::string ads, networks;
    for (int id : kNetworks) {
      ads += (ads.empty() ? "" : ",") + Ad(id, "9", "video", 100, id == AdService::SERVICE_KIDOZ ? 1 : 2);
      networks += (networks.empty() ? "" : ",") +
                  Network(id, R"("key1":"k1","key2":"k2","key3":"load_delay=0","key1_no_comp":"n1",)"
                              R"("key2_no_comp":"n2","key3_no_comp":"load_delay=0","allow_no_comp":true)");
    }
    Configure("[" + Location("watch_ad_button", ads) + "]", "[" + networks + "]",
              R"("ad_reward_time":30,"singular_api_key":"sk","singular_api_secret":"ss",)"
              R"("plumkin_ads_singular_enabled":true,"plumkin_ads_install_tracking_url":"https://installs.test/t")");
    engine::CreateGameObject("Firebase")->AddComponent<FirebaseWrapper>();
    runtime_.Tick(1.0f / 60);
    AdServices::Init();
    for (int i = 0; i < 5; ++i) Tick();
  }
  static NetworkSdkStandIn& Sdk(int id) {
    for (auto& service : AdServices::values().ad_services) {
      if (service->service_id != id) continue;
      switch (id) {
        case AdService::SERVICE_IRONSOURCE:
          return static_cast<IronSourceWrapper&>(*service).sdk();
        case AdService::SERVICE_CHARTBOOST:
          return static_cast<ChartboostWrapper&>(*service).sdk();
        case AdService::SERVICE_SUPER_AWESOME:
          return static_cast<SuperAwesomeWrapper&>(*service).sdk();
        case AdService::SERVICE_PLUMKIN:
          return *static_cast<PlumkinWrapper&>(*service).native_side();
        default:
          return static_cast<KidozWrapper&>(*service).sdk();
      }
    }
    throw std::runtime_error("no service " + std::to_string(id));
  }
  static bool Has(const std::vector<std::string>& hits, const std::string& what) {
    return std::find(hits.begin(), hits.end(), what) != hits.end();
  }

  static constexpr int kNetworks[] = {AdService::SERVICE_IRONSOURCE, AdService::SERVICE_CHARTBOOST,
                                      AdService::SERVICE_SUPER_AWESOME, AdService::SERVICE_KIDOZ,
                                      AdService::SERVICE_PLUMKIN};
  engine::Runtime runtime_;
};

TEST_P(TrackingTest, OnlyAUserOverTheAgeLimitIsTracked) {
  const TrackingCase& c = GetParam();
  if (c.over_age) SavedData::SetInt(AdServices::KEY_AGE_OVER_LIMIT, 1);
  if (c.saved_consent) SavedData::SetInt(AdServices::KEY_CONSENT, *c.saved_consent);
  StartApp();
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, nullptr));
  Run(6);  // the card (of a network told nothing by the test) is left up: the show itself counts

  int reads = 0;
  for (int id : kNetworks) {
    const NetworkSdkStandIn& sdk = Sdk(id);
    const bool tracks = id == AdService::SERVICE_IRONSOURCE ? c.ironsource_tracks
                        : id == AdService::SERVICE_PLUMKIN  ? c.analytics_on
                                                            : c.other_networks_track;
    ASSERT_FALSE(sdk.hits.empty()) << id;
    // A child's network is restricted before it starts; only a consenting older user consents.
    // The own network's library gets no install-tracking address and its attribution stays off.
    const bool restricted =
        id == AdService::SERVICE_IRONSOURCE ? sdk.Called("setMetaData(AdColony_COPPA, true)")
        : id == AdService::SERVICE_PLUMKIN
            ? sdk.Called("setSingularEnabled(false)") && !sdk.Called("setInstallTrackingUrl(https://installs.test/t)")
            : sdk.Called("setChildDirected(true)");
    // The own network's attribution also waits for consent where it was asked for.
    EXPECT_EQ(restricted, id == AdService::SERVICE_PLUMKIN ? !c.analytics_on : !c.over_age) << id;
    if (id == AdService::SERVICE_IRONSOURCE) {
      EXPECT_EQ(sdk.Called("setConsent(true)"), c.ironsource_tracks);
    }
    for (const NetworkHit& hit : sdk.hits) EXPECT_EQ(hit.advertising_id.empty(), !tracks) << id << " " << hit.what;
    reads += sdk.advertising_id_reads;
  }

  const SingularSDKState& singular = SingularSDK::state();
  EXPECT_EQ(SingularWrapper::initialized, c.analytics_on);
  // An older user's attribution starts with the same calls as ever.
  EXPECT_EQ(singular.key, c.analytics_on ? "sk" : "");
  EXPECT_EQ(singular.limit_data_sharing && singular.under_13, c.analytics_on);
  EXPECT_EQ(Has(singular.hits, "app_open"), c.analytics_on);
  EXPECT_EQ(Has(singular.hits, "ad_finished"), c.analytics_on);
  EXPECT_EQ(singular.advertising_id_reads, 0);  // declared under 13 with limited sharing, always
  EXPECT_EQ(FirebaseAnalytics::analytics_collection_enabled(), c.analytics_on);
  EXPECT_EQ(Has(FirebaseAnalytics::hits(), "ad_finished"), c.analytics_on);
  EXPECT_EQ(FirebaseAnalytics::advertising_id_reads() > 0, c.analytics_on);
  reads += singular.advertising_id_reads + FirebaseAnalytics::advertising_id_reads();
  if (!c.over_age) {
    EXPECT_EQ(reads, 0) << "a child's advertising identifier was read";
    EXPECT_TRUE(singular.events.empty());
    EXPECT_TRUE(FirebaseAnalytics::logged_events().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(ChildAndOlder, TrackingTest,
                         ::testing::Values(TrackingCase{"Child", false, std::nullopt, false, false, false},
                                           // Consent saved by an earlier answer is not a child's to give.
                                           TrackingCase{"ChildWithSavedConsent", false, 1, false, false, false},
                                           TrackingCase{"OlderNeverAsked", true, std::nullopt, false, true, true},
                                           TrackingCase{"OlderWhoConsented", true, 1, true, true, true},
                                           TrackingCase{"OlderWhoRefused", true, 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Plumkin::ads_test
