/*
 * Covers how a new player is assigned to an A/B test and how that choice is kept. ABTesting,
 * AppConfig and SavedData hold static state, so the fixture resets them around each test and feeds
 * the random draws from a queue. On a first run Init waits and Update assigns once the
 * configuration is in: one draw picks the test, the next its variant. On a later run Init alone
 * settles the state from saved values.
 */
#include "sdk/core/ab_testing.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/web_request.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "tests/support/fake_http_transport.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace Plumkin {
namespace {

// Two tests sharing 20 % and 30 % of new players.
constexpr const char* kTwoTests = R"({"info":{"country":"XX"},"settings":{"ab_tests":{"enabled_countries":"ALL","tests":[
  {"test_id":11,"percentage":0.2,"variants":[{"variant_id":1,"parameters":"{\"speed\":1}"},{"variant_id":2,"parameters":"b"}]},
  {"test_id":12,"percentage":0.3,"variants":[{"variant_id":3,"parameters":"c"}]}]}}})";

// A first run over a fresh folder, with the draws a test chooses.
class ABTestingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UsePlatformFolder(dir_.path());
    transport_->SetUnmatched(engine::HttpResponse::Answer(200, ""));
    engine::WebRequests::SetTransport(transport_);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    ResetServices();
    SamplingRandom::SetSource([this] {
      // An empty queue yields 0.0, which falls under any share above zero. The lambda holds this,
      // so TearDown must reset the source before the fixture is destroyed.
      double draw = draws_.empty() ? 0.0 : draws_.front();
      if (!draws_.empty()) draws_.pop_front();
      return draw;
    });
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
  }
  // Init, the configuration arriving, one tick.
  void AssignWith(const std::string& config) {
    // A failed assertion in this helper ends only the helper; the calling test goes on to its own
    // checks.
    ABTesting::Init();
    ASSERT_EQ(ABTesting::state, ABTesting::STATE_INITIALIZING);
    ABTesting::Update();
    ASSERT_EQ(ABTesting::state, ABTesting::STATE_INITIALIZING) << "assigned before the configuration loaded";
    ASSERT_TRUE(AppConfig::InitData(config));
    ABTesting::Update();
  }

  testing_support::TempDir dir_;
  std::shared_ptr<engine::FakeHttpTransport> transport_ = std::make_shared<engine::FakeHttpTransport>();
  std::deque<double> draws_;
};

TEST_F(ABTestingTest, DrawPicksTheFirstTestWhoseRunningShareExceedsIt) {
  struct Case {
    double draw;
    int state;
    int test_id;
  };
  // The shares add up to 0.2 and then 0.5, and a draw must be below the sum: 0.1 takes test 11,
  // 0.2 and 0.4 take test 12, and 0.6 is past both.
  for (Case c : {Case{0.1, ABTesting::STATE_ENABLED, 11}, Case{0.2, ABTesting::STATE_ENABLED, 12},
                 Case{0.4, ABTesting::STATE_ENABLED, 12}, Case{0.6, ABTesting::STATE_DISABLED, 0}}) {
    SCOPED_TRACE(c.draw);
    ABTesting::Reset();
    AppConfig::Reset();
    draws_ = {c.draw, 0.0};
    AssignWith(kTwoTests);
    EXPECT_EQ(ABTesting::state, c.state);
    EXPECT_EQ(ABTesting::test_id, c.test_id);
    EXPECT_EQ(SavedData::GetInt("ab_test_id", 0), c.test_id);
    // The last case expects 0 under ab_test_id, so the 12 saved by the case before it has to go,
    // from memory and from the preference store.
    SavedData::Clear();
    SavedData::Reset();
    engine::PreferenceStore::DeleteAll();
    SavedData::Init();
  }
}

TEST_F(ABTestingTest, AssignmentIsStoredAndReadBackOnTheNextRun) {
  draws_ = {0.1, 0.9};  // the first test, its second variant
  AssignWith(kTwoTests);
  ASSERT_EQ(ABTesting::state, ABTesting::STATE_ENABLED);
  EXPECT_EQ(ABTesting::variant_id, 2);
  EXPECT_EQ(ABTesting::variant_parameters, "b");
  SavedData::Save();

  ResetServices();
  engine::PreferenceStore::SetFolder(dir_.path());
  SavedData::Init();
  ASSERT_FALSE(SavedData::state().first_run);
  // No configuration is loaded in this run and Update is not called, so the test, variant and
  // parameters can only come from the saved data.
  ABTesting::Init();
  EXPECT_EQ(ABTesting::state, ABTesting::STATE_ENABLED);
  EXPECT_EQ(ABTesting::test_id, 11);
  EXPECT_EQ(ABTesting::variant_id, 2);
  EXPECT_EQ(ABTesting::variant_parameters, "b");
}

TEST_F(ABTestingTest, PlayerNotAssignedOnTheFirstRunStaysOutLater) {
  draws_ = {0.6};
  AssignWith(kTwoTests);
  ASSERT_EQ(ABTesting::state, ABTesting::STATE_DISABLED);
  SavedData::Save();
  ResetServices();
  engine::PreferenceStore::SetFolder(dir_.path());
  SavedData::Init();
  // Being left out is remembered too: the state is settled with no configuration and no new draw.
  ABTesting::Init();
  EXPECT_EQ(ABTesting::state, ABTesting::STATE_DISABLED);
}

TEST_F(ABTestingTest, CountryListDecides) {
  struct Case {
    const char* countries;
    int state;
  };
  for (Case c : {Case{"DE;FR", ABTesting::STATE_DISABLED}, Case{"DE;XX", ABTesting::STATE_ENABLED},
                 Case{"", ABTesting::STATE_DISABLED}, Case{"ALL", ABTesting::STATE_ENABLED}}) {
    ABTesting::Reset();
    AppConfig::Reset();
    draws_ = {0.1, 0.0};
    // A share of 1.0 takes in the draw 0.1, so the country XX decides: DE;FR lacks it, DE;XX names
    // it, and ALL admits it unnamed.
    AssignWith(std::string(R"({"info":{"country":"XX"},"settings":{"ab_tests":{"enabled_countries":")") +
               c.countries + R"(","tests":[{"test_id":5,"percentage":1.0,"variants":[{"variant_id":1}]}]}}})");
    EXPECT_EQ(ABTesting::state, c.state) << c.countries;
  }
}

TEST_F(ABTestingTest, ChosenTestWithoutVariantsDisables) {
  // 0.1 falls under the first test's 0.5, and that test has no variants. The choice does not move
  // on to test 6, and no id is saved.
  draws_ = {0.1};
  AssignWith(R"({"info":{},"settings":{"ab_tests":{"tests":[{"test_id":5,"percentage":0.5,"variants":[]},
                {"test_id":6,"percentage":0.5,"variants":[{"variant_id":1}]}]}}})");
  EXPECT_EQ(ABTesting::state, ABTesting::STATE_DISABLED);
  EXPECT_EQ(ABTesting::test_id, 0);
  EXPECT_EQ(SavedData::GetInt("ab_test_id", 0), 0);
}

TEST_F(ABTestingTest, NoTestsDisables) {
  for (const char* config : {R"({"info":{},"settings":{}})", R"({"info":{},"settings":{"ab_tests":{"tests":[]}}})"}) {
    ABTesting::Reset();
    AppConfig::Reset();
    AssignWith(config);
    EXPECT_EQ(ABTesting::state, ABTesting::STATE_DISABLED) << config;
  }
}

}  // namespace
}  // namespace Plumkin
