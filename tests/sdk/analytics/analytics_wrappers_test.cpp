/*
 * Checks when the Firebase and Singular wrappers start, what they pass on and when they stop. Each
 * needs its own startup, a component's frame with dependencies available for Firebase and Init
 * with usable keys for Singular, and also a UserTracking decision that allows tracking. Events
 * tracked before both hold are dropped, not queued. The wrappers keep static state, so each test
 * relies on the fixture's reset.
 */
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "sdk/analytics/analytics_hooks.h"
#include "sdk/analytics/firebase_wrapper.h"
#include "sdk/analytics/singular_wrapper.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

// A user over the kids-protection age limit: these services may track.
class AnalyticsWrappersTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The base SetUp resets UserTracking, so the decision has to follow it.
    UserTracking::Decide({.over_age_limit = true});
  }
  bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }
  engine::Runtime runtime_;
};

TEST_F(AnalyticsWrappersTest, FirebaseInitialisesOnceItsDependenciesAreAvailable) {
  // Tracked before the component exists; its absence from the names at the end shows that early
  // events are not replayed.
  FirebaseWrapper::TrackGenericEvent("dropped");
  auto* wrapper = engine::CreateGameObject("Firebase")->AddComponent<FirebaseWrapper>();
  runtime_.Tick(1.0f / 60);
  EXPECT_TRUE(FirebaseWrapper::firebase_initialized);
  EXPECT_EQ(wrapper->dependency_status, DependencyStatus::Available);
  EXPECT_TRUE(FirebaseAnalytics::analytics_collection_enabled());
  EXPECT_TRUE(Logged("Initializing Firebase Analytics"));
  EXPECT_TRUE(Logged("Firebase Analytics initialized"));
  FirebaseWrapper::TrackGenericEvent("level_map");
  FirebaseWrapper::TrackAdImpressionMilestoneEvents(30);
  // With 0 as the first argument both times, a count of 15 still produces an event and 16 does
  // not, so 15 is the last count reported.
  FirebaseWrapper::TrackAdFirst24hImpressions(0, 15);
  FirebaseWrapper::TrackAdFirst24hImpressions(0, 16);
  std::vector<std::string> names;
  for (const FirebaseEvent& event : FirebaseAnalytics::logged_events()) names.push_back(event.name);
  EXPECT_EQ(names, (std::vector<std::string>{"level_map", "ad_finished_30", "ad_finished_24h_15"}));
}

TEST_F(AnalyticsWrappersTest, FirebaseWithMissingDependenciesStaysOff) {
  // The status has to be in place before the component's first frame, where it is checked.
  FirebaseAnalytics::SetDependencyStatus(DependencyStatus::UnavailableMissing);
  engine::CreateGameObject("Firebase")->AddComponent<FirebaseWrapper>();
  runtime_.Tick(1.0f / 60);
  EXPECT_FALSE(FirebaseWrapper::firebase_initialized);
  EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
  FirebaseWrapper::TrackGenericEvent("dropped");
  EXPECT_TRUE(FirebaseAnalytics::logged_events().empty());
}

// For a child nothing is reported and no identifier is read; a later "over the limit" starts the
// services, and a withdrawn consent stops them again.
TEST_F(AnalyticsWrappersTest, AChildIsNeitherAttributedNorCollected) {
  // Undoes the fixture's decision; a user nothing has been decided about is treated as a child.
  UserTracking::Reset();
  engine::CreateGameObject("Firebase")->AddComponent<FirebaseWrapper>();
  runtime_.Tick(1.0f / 60);
  // Firebase counts as initialised even for a child, with collection switched off, so this flag
  // alone does not mean that events are recorded. Singular's flag stays false instead.
  ASSERT_TRUE(FirebaseWrapper::firebase_initialized);
  SingularWrapper::Init("key", "secret");
  FirebaseWrapper::TrackGenericEvent("level_map");
  SingularWrapper::TrackEvent("level_map");
  EXPECT_FALSE(SingularWrapper::initialized);
  EXPECT_FALSE(FirebaseAnalytics::analytics_collection_enabled());
  EXPECT_TRUE(FirebaseAnalytics::logged_events().empty());
  EXPECT_TRUE(SingularSDK::state().hits.empty());
  EXPECT_EQ(FirebaseAnalytics::advertising_id_reads() + SingularSDK::state().advertising_id_reads, 0);

  AnalyticsHooks::Install();
  // The keys now come from the configuration, so the decision below can start Singular without
  // another call to Init.
  LoadConfig(R"("singular_api_key":"key","singular_api_secret":"secret")");
  UserTracking::Decide({.over_age_limit = true});
  EXPECT_TRUE(SingularWrapper::initialized);
  EXPECT_TRUE(FirebaseAnalytics::analytics_collection_enabled());
  FirebaseWrapper::TrackGenericEvent("level_map");
  // One hit only: the level_map event tracked while the user counted as a child is not sent later.
  EXPECT_EQ(FirebaseAnalytics::hits(), std::vector<std::string>{"level_map"});

  // consent_asked without consent counts as a refusal. The hits made earlier stay, and nothing is
  // added to them.
  UserTracking::Decide({.over_age_limit = true, .consent_asked = true});
  EXPECT_FALSE(FirebaseAnalytics::analytics_collection_enabled());
  SingularWrapper::TrackEvent("dropped");
  FirebaseWrapper::TrackGenericEvent("dropped");
  EXPECT_EQ(FirebaseAnalytics::hits().size(), 1u);
  EXPECT_EQ(SingularSDK::state().hits, (std::vector<std::string>{"session", "app_open"}));
}

TEST_F(AnalyticsWrappersTest, SingularWithoutKeysStopsTracking) {
  SingularWrapper::Init("key", "");
  EXPECT_FALSE(SingularWrapper::initialized);
  // A refused Init does more than leave the flag false: it stops tracking in the SDK, and the
  // event that follows is not recorded.
  EXPECT_TRUE(SingularSDK::IsAllTrackingStopped());
  SingularWrapper::TrackEvent("dropped");
  EXPECT_TRUE(SingularSDK::state().events.empty());
}

TEST_F(AnalyticsWrappersTest, SingularSendsAppOpenAndFirstOpenAboutFiveSecondsLater) {
  // first_open depends on this being the first run; the next test covers a later one.
  ASSERT_TRUE(SavedData::state().first_run);
  engine::CreateGameObject("Singular")->AddComponent<SingularWrapper>();
  // Stopped beforehand so that the check below proves Init switches tracking on again.
  SingularSDK::StopAllTracking();
  SingularWrapper::Init("key", "secret");
  const SingularSDKState& sdk = SingularSDK::state();
  EXPECT_FALSE(sdk.tracking_stopped);
  EXPECT_TRUE(sdk.limit_data_sharing);
  EXPECT_TRUE(sdk.under_13);
  EXPECT_EQ(sdk.key, "key");
  EXPECT_TRUE(Logged("Singular initialized"));
  auto names = [&] {
    std::vector<std::string> result;
    for (const SingularEvent& event : sdk.events) result.push_back(event.name);
    return result;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"app_open"}));

  // 240 frames make 4 seconds, too early for first_open. The next 120 reach 6 seconds, and a
  // further second shows that it is sent once.
  for (int frame = 0; frame < 4 * 60; ++frame) runtime_.Tick(1.0f / 60);
  EXPECT_EQ(names(), (std::vector<std::string>{"app_open"}));
  for (int frame = 0; frame < 2 * 60; ++frame) runtime_.Tick(1.0f / 60);
  EXPECT_EQ(names(), (std::vector<std::string>{"app_open", "first_open"}));
  for (int frame = 0; frame < 60; ++frame) runtime_.Tick(1.0f / 60);
  EXPECT_EQ(names().size(), 2u);

  SingularSDK::SimulateConversionValueUpdate(7);
  EXPECT_TRUE(Logged("Singular updated conversion value to 7"));
  // A second Init is ignored while the wrapper is initialised, so the first key stays.
  SingularWrapper::Init("other", "keys");
  EXPECT_EQ(sdk.key, "key");
}

TEST_F(AnalyticsWrappersTest, SingularSendsNoFirstOpenOnLaterRuns) {
  // Keeps the saved data, so this is no longer a first run, but resets UserTracking, so the
  // decision must be made again before Init.
  Relaunch();
  UserTracking::Decide({.over_age_limit = true});
  engine::CreateGameObject("Singular")->AddComponent<SingularWrapper>();
  SingularWrapper::Init("key", "secret");
  // 600 frames make 10 seconds, well past the point where a first run would have sent first_open.
  for (int frame = 0; frame < 10 * 60; ++frame) runtime_.Tick(1.0f / 60);
  ASSERT_EQ(SingularSDK::state().events.size(), 1u);
  EXPECT_EQ(SingularSDK::state().events[0].name, "app_open");
}

}  // namespace
}  // namespace Plumkin::analytics_test
