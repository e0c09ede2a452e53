#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/web_request.h"
#include "sdk/analytics/firebase_analytics.h"
#include "sdk/analytics/firebase_wrapper.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/analytics/singular_sdk.h"
#include "sdk/analytics/singular_wrapper.h"
#include "sdk/analytics/tallybird_wrapper.h"
#include "sdk/core/ab_testing.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/sdk_debug.h"
#include "sdk/core/user_tracking.h"
#include "tests/support/fake_http_transport.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace Plumkin::analytics_test {

// A first run over a fresh folder: every request is recorded (and answered 200) by a fake
// transport, sampling draws come from `draws_`, log lines go to `log_`.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UsePlatformFolder(dir_.path());
    transport_->SetUnmatched(engine::HttpResponse::Answer(200, ""));
    engine::WebRequests::SetTransport(transport_);
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    ResetServices();
    SamplingRandom::SetSource([this] {
      double draw = draws_.empty() ? 0.0 : draws_.front();
      if (!draws_.empty()) draws_.pop_front();
      return draw;
    });
    GoogleAnalytics::SetEndpoint("https://collect.test/collect");
    SavedData::Init();
  }
  void TearDown() override {
    ResetServices();
    SamplingRandom::Reset();
    testing_support::ResetPlatform();
  }
  void ResetServices() {
    SavedData::Reset();
    AppConfig::Reset();
    ABTesting::Reset();
    GoogleAnalytics::Reset();
    TallybirdWrapper::Reset();
    FirebaseWrapper::Reset();
    FirebaseAnalytics::Reset();
    SingularWrapper::Reset();
    SingularSDK::Reset();
    SDKDebug::Reset();
    UserTracking::Reset();
  }
  // The next app run over the same folder (saved data kept), before any service's Init.
  void Relaunch() {
    SavedData::Save();
    ResetServices();
    engine::PreferenceStore::SetFolder(dir_.path());
    GoogleAnalytics::SetEndpoint("https://collect.test/collect");
    SavedData::Init();
    sentBefore_ = transport_->requests().size();
  }

  // A loaded configuration with these settings members (JSON text without the braces).
  static void LoadConfig(const std::string& settings_members) {
    ASSERT_TRUE(AppConfig::InitData(R"({"info":{"production_app_id":"2104"},"settings":{)" + settings_members + "}}"));
  }

  // The URLs requested since the fixture started (or since the last Relaunch).
  std::vector<std::string> Sent() const {
    std::vector<std::string> urls;
    auto requests = transport_->requests();
    for (std::size_t i = sentBefore_; i < requests.size(); ++i) urls.push_back(requests[i].url);
    return urls;
  }
  std::vector<std::string> SentStartingWith(const std::string& prefix) const {
    std::vector<std::string> urls;
    for (const std::string& url : Sent()) {
      if (url.rfind(prefix, 0) == 0) urls.push_back(url);
    }
    return urls;
  }

  // One frame of `seconds` of real time.
  static void Frame(double seconds) {
    engine::Time::unscaledDeltaTime = static_cast<float>(seconds);
    engine::Time::deltaTime = static_cast<float>(seconds);
    engine::WebRequests::Poll();
  }

  testing_support::TempDir dir_;
  std::shared_ptr<engine::FakeHttpTransport> transport_ = std::make_shared<engine::FakeHttpTransport>();
  std::deque<double> draws_;
  std::vector<std::string> log_;
  std::size_t sentBefore_ = 0;
};

}  // namespace Plumkin::analytics_test
