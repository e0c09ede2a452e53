#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/sandbox_ads.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::ads_test {

// Rewarded ads at the watch-ad button from network 17 (an InstantNetwork registered as
// "Plumkin.PlumkinWrapper"); a show longer than 30 s counts as completed. For the game's screens
// that ask for a rewarded ad.
inline constexpr const char* kWatchAdButtonConfig =
    R"({"info":{"production_app_id":"2104"},"settings":{"ads_enabled":true,"ad_reward_time":30},)"
    R"("ad_networks":[{"ad_network_id":17,"title":"net17","settings":{"enabled":true}}],)"
    R"("ads":[{"keyword":"watch_ad_button","location_id":1,"ad":[{"campaign_id":5,"ad_id":1,)"
    R"("ad_network_id":17,"fill_rate":100,"priority":1,"enabled":true,"key":"k","type":"video"}]}]})";

// A network that answers at once: every load it accepts is ready in the same call, and a show
// stays on screen until the test ends it. It remembers the keys it was asked to load.
class InstantNetwork : public AdService {
 public:
  explicit InstantNetwork(std::int32_t id) : AdService(id) {}
  void Init() override { state = STATE_ENABLED; }
  bool LoadAd(AdData& ad, const AdPreferences*) override {
    if (ad.state != AdData::STATE_EMPTY) return false;
    loaded_keys.push_back(KeyFor(ad));
    ad.SetStartedLoading(AdClock::SecondsSinceStart());
    if (answer_loads) SetAdLoaded(ad.key, ad.type);
    return true;
  }
  bool ShowAd(AdData& ad) override {
    AdService::ShowAd(ad);
    if (refuse_shows) return false;
    state = STATE_SHOWING_AD;
    ad.SetEmpty();
    return true;
  }
  std::vector<std::string> loaded_keys;
  bool answer_loads = true;
  bool refuse_shows = false;
};

// A sandbox card the test closes by hand.
class HandScreen : public SandboxAdScreen {
 public:
  bool Open(const std::string&, const std::string& location, double, Closed closed) override {
    opened_at = location;
    closed_ = std::move(closed);
    return true;
  }
  bool IsOpen() const override { return static_cast<bool>(closed_); }
  void Close(bool watched) {
    auto closed = std::move(closed_);
    closed_ = nullptr;
    closed(watched);
  }
  std::string opened_at;
  Closed closed_;
};

// The ad services over a fresh install, with the clocks under the test's control: frames advance
// the frame time, the time since start and the wall clock together.
class AdsTest : public analytics_test::AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    AdServices::Reset();
    AdClock::Set([this] { return now_; }, [this] { return 1.0e9 + now_; });
    AdServiceRegistry::Register("Plumkin.PlumkinWrapper", [] { return std::make_unique<InstantNetwork>(17); });
    AdServiceRegistry::Register("Plumkin.IronSourceWrapper", [] { return std::make_unique<InstantNetwork>(7); });
    AdServiceRegistry::Register("Plumkin.ChartboostWrapper", [] { return std::make_unique<InstantNetwork>(1); });
    engine::AudioListener::volume = 1;
  }
  void TearDown() override {
    AdServices::Reset();
    AdClock::Reset();
    engine::AudioListener::volume = 1;
    AnalyticsTest::TearDown();
  }

  // One coordinator frame of `seconds`.
  void Tick(double seconds = 1.0 / 60) {
    now_ += seconds;
    Frame(seconds);
    AdServices::Update();
  }
  // Frames of `step` seconds until `seconds` have passed.
  void Run(double seconds, double step = 0.25) {
    for (double t = 0; t + 1e-9 < seconds; t += step) Tick(step);
  }

  // A configuration with these "ads", "ad_networks" and extra settings members (JSON text).
  static void Configure(const std::string& ads, const std::string& networks, const std::string& settings = "") {
    const std::string text = R"({"info":{"production_app_id":"2104"},"ads":)" + ads +
                             R"(,"ad_networks":)" + networks +
                             R"(,"settings":{"ads_enabled":true,"ad_tracker_enabled":true,"ad_tracker_link":"https://ads.test/ads")" +
                             (settings.empty() ? "" : "," + settings) + "}}";
    ASSERT_TRUE(AppConfig::InitData(text));
  }
  // One network record; `extra` adds settings members.
  static std::string Network(int id, const std::string& extra = "") {
    return R"({"ad_network_id":)" + std::to_string(id) + R"(,"title":"net)" + std::to_string(id) +
           R"(","settings":{"enabled":true)" + (extra.empty() ? "" : "," + extra) + "}}";
  }
  // One ad entry of a location.
  static std::string Ad(int network, const std::string& key, const std::string& type, int fill = 100,
                        int priority = 1, int ad_id = 1) {
    return R"({"campaign_id":5,"ad_id":)" + std::to_string(ad_id) + R"(,"ad_network_id":)" + std::to_string(network) +
           R"(,"fill_rate":)" + std::to_string(fill) + R"(,"priority":)" + std::to_string(priority) +
           R"(,"enabled":true,"key":")" + key + R"(","key_no_comp":")" + key + R"(_nc","type":")" + type + "\"}";
  }
  static std::string Location(const std::string& keyword, const std::string& ads) {
    return R"({"keyword":")" + keyword + R"(","location_id":1,"ad":[)" + ads + "]}";
  }

  // Init, then frames until the configuration is read and the slots have loaded.
  void Start() {
    AdServices::Init();
    Tick();
    Tick();
  }
  static InstantNetwork* Service(std::int32_t id) {
    for (auto& service : AdServices::values().ad_services) {
      if (service->service_id == id) return dynamic_cast<InstantNetwork*>(service.get());
    }
    return nullptr;
  }

  double now_ = 0;
};

}  // namespace Plumkin::ads_test
