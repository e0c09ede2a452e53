/*
 * Checks which tests the JSON data yields, what lines they report for a given set of facts, and
 * when the schedule runs them. Data parses the JSON, IntegrationTestRegistry::GetTests turns it
 * into test objects, and IntegrationRun::Run applies those to an IntegrationFacts value; Play
 * repeats that last step over simulated frames. Wherever the data yields tests, the compliance
 * test sits at index 0 and the tests from the data follow in their order.
 */
#include "sdk/console/integration_tests.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Plumkin {
namespace {

// A parse error is recorded as a failure of the calling test, and an empty root is returned so the
// caller can go on. ASSERT_TRUE would not compile here, as it needs a function that returns void.
IntegrationTestDataRoot Data(const std::string& json) {
  std::string error;
  auto root = IntegrationTestDataRoot::Parse(json, &error);
  EXPECT_TRUE(root) << error;
  return root ? *root : IntegrationTestDataRoot{};
}

AppConfigAdNetwork Network(std::int32_t id, std::string key1, std::string key2 = "") {
  AppConfigAdNetwork network;
  network.ad_network_id = id;
  network.title = "Network " + std::to_string(id);
  network.settings.emplace();
  network.settings->enabled = true;
  network.settings->key1 = std::move(key1);
  network.settings->key2 = std::move(key2);
  return network;
}

IntegrationFacts Facts(std::set<std::string> classes = {}) {
  IntegrationFacts facts;
  // The set is captured by value because the returned facts outlive the parameter. With the
  // default argument no class exists.
  facts.class_exists = [classes](const std::string& name) { return classes.count(name) != 0; };
  facts.defined_symbols = {"GEN_DEBUG", "GEN_FIREBASE_ANALYTICS", "GEN_SINGULAR"};
  return facts;
}

// Drives the schedule frame by frame, as the controller does, and keeps each run.
struct Runs {
  std::vector<std::pair<double, IntegrationRun>> at;
  float timerAtEnd = 0;
};
Runs Play(std::vector<std::unique_ptr<IntegrationTest>>& tests, IntegrationFacts facts, double seconds) {
  IntegrationTestSchedule schedule;
  Runs runs;
  // 0.25 has an exact binary form, so adding it up gathers no error: 60 seconds are exactly 240
  // frames.
  const double frame = 0.25;
  for (double t = frame; t <= seconds + 1e-9; t += frame) {
    // Set before the tick, so a run started in this frame sees the frame's own time. DummyTest
    // depends on it: it fails at 15 s and passes at 35 s with the other facts unchanged.
    facts.game_time = t;
    if (!schedule.Tick(frame)) continue;
    IntegrationRun run = IntegrationRun::Run(tests, facts);
    // The schedule has to be told the outcome: a failed run is followed by another wait, while
    // after a passing one no further run comes.
    schedule.Finish(run.all_passed);
    runs.at.emplace_back(t, std::move(run));
  }
  runs.timerAtEnd = schedule.timer;
  return runs;
}

TEST(IntegrationTestsTest, TheDummyTestThrowsAt5sIsNotInitialisedAt15sAndPassesAt35s) {
  auto tests = IntegrationTestRegistry::GetTests(
      Data(R"({"data": [{"argument": "debug", "test_class": "Plumkin.DummyTest", "enabled": true}]})"));
  ASSERT_EQ(tests.size(), 2u);  // the compliance test comes first
  const Runs runs = Play(tests, Facts(), 60);
  ASSERT_EQ(runs.at.size(), 3u);
  // Each wait starts on the frame of the run before it, so a run may come up to a frame late per run.
  EXPECT_NEAR(runs.at[0].first, 5, 0.8);
  EXPECT_NEAR(runs.at[1].first, 15, 0.8);
  EXPECT_NEAR(runs.at[2].first, 35, 0.8);

  const IntegrationTestResults first = runs.at[0].second.tests[1];
  // An exception does not end the run. The test shows its name and a line for the exception, both
  // failed.
  EXPECT_EQ(first, (IntegrationTestResults{{"Dummy Test", false}, {"Test exception", false}}));
  const IntegrationTestResults second = runs.at[1].second.tests[1];
  EXPECT_EQ(second.front(), (IntegrationTestResult{"Dummy Test", false}));
  EXPECT_EQ(second.back(), (IntegrationTestResult{"Packages were not initialised", false}));
  EXPECT_EQ(second[3], (IntegrationTestResult{"Configs were loaded\nNetwork Ids:\nDEBUG KEY!", true}));
  EXPECT_TRUE(runs.at[2].second.all_passed);
  EXPECT_EQ(runs.at[2].second.summary,
            (IntegrationTestResults{{"Scripting Define Symbols", true}, {"GEN_DEBUG", true}}));
  EXPECT_EQ(IntegrationTexts::Status(runs.timerAtEnd), "All integration tests passed");
}

TEST(IntegrationTestsTest, PangleFailsTheSymbolCheckAndTheComplianceTestOutsideTheAllowedAccounts) {
  auto data = Data(R"({"data": [
      {"argument": "ironsource_mediation_admob", "test_class": "Plumkin.IronSourceTest", "enabled": true},
      {"argument": "ironsource_mediation_pangle", "test_class": "", "enabled": true}]})");
  auto tests = IntegrationTestRegistry::GetTests(data);
  // The two entries give one test beside the compliance test: the pangle entry adds none of its
  // own, but still has its row in the summary below.
  ASSERT_EQ(tests.size(), 2u);
  IntegrationFacts facts = Facts({"Plumkin.IronSourceWrapper"});
  facts.ad_networks.push_back(Network(7, "app-key"));
  facts.enabled_service_ids = {7};

  const IntegrationRun run = IntegrationRun::Run(tests, facts);
  EXPECT_EQ(run.tests[0],
            (IntegrationTestResults{
                {"Compliant test failed", false},
                {"Make sure IS Pangle is only allowed on Zenfig games and Plumkin games for iOS", false}}));
  EXPECT_EQ(run.tests[1][2], (IntegrationTestResult{"Scripting symbols were not added", false}));
  EXPECT_EQ(run.summary, (IntegrationTestResults{{"Scripting Define Symbols", false},
                                                 {"GEN_IRONSOURCE_MEDIATION_ADMOB", true},
                                                 {"GEN_IRONSOURCE_MEDIATION_PANGLE", false}}));
  EXPECT_FALSE(run.all_passed);

  // The studio's games, and the maker's own on iOS, may use it.
  for (auto [account, ios] : {std::pair{3, false}, std::pair{0, true}}) {
    facts.account = account;
    facts.ios = ios;
    EXPECT_EQ(tests[0]->TestIntegration(facts).size(), 1u) << account;
  }
  // ios is still true from the last pass of the loop, so this shows that iOS alone does not allow
  // Pangle: account 1 gets the second line back.
  facts.account = 1;
  EXPECT_EQ(tests[0]->TestIntegration(facts).size(), 2u);
}

TEST(IntegrationTestsTest, BothSpellingsOfTheFacebookAdapterCountOutsideTheStudio) {
  // Both spellings must lead to the same symbol and the same compliance line. ParameterEnabled is
  // asked with one spelling each time, so the second pass shows that it also finds an entry
  // written the other way.
  for (const char* spelling : {"iron_source_mediation_facebook", "ironsource_mediation_facebook"}) {
    auto data = Data(std::string(R"({"data": [{"argument": ")") + spelling + R"(", "enabled": true}]})");
    EXPECT_TRUE(data.ParameterEnabled("iron_source_mediation_facebook")) << spelling;
    EXPECT_EQ(IronSourceMediation::SymbolOf(spelling), "GEN_IRONSOURCE_MEDIATION_FACEBOOK");
    auto tests = IntegrationTestRegistry::GetTests(data);
    IntegrationFacts facts = Facts();
    facts.account = 0;
    const IntegrationTestResults lines = tests[0]->TestIntegration(facts);
    ASSERT_EQ(lines.size(), 2u) << spelling;
    EXPECT_EQ(lines[1].text, "Make sure IS Facebook is only enabled on Zenfig games");
  }
}

TEST(IntegrationTestsTest, AMissingClassShowsTwoRedLinesAndTheOtherTestsStillRun) {
  auto tests = IntegrationTestRegistry::GetTests(Data(R"({"data": [
      {"argument": "x", "test_class": "Plumkin.NoSuchTest", "enabled": true},
      {"argument": "y", "test_class": "Plumkin.FirebaseAnalyticsTest", "enabled": true},
      {"argument": "z", "test_class": "Plumkin.KidozTest", "enabled": false}]})"));
  ASSERT_EQ(tests.size(), 3u);
  // These classes and the flag below serve the Firebase test, so its passing first line shows that
  // the missing class before it did not stop the run.
  IntegrationFacts facts = Facts({"Plumkin.FirebaseWrapper", "Firebase.Analytics.FirebaseAnalytics"});
  facts.firebase_initialised = true;
  const IntegrationRun run = IntegrationRun::Run(tests, facts);
  EXPECT_EQ(run.tests[1],
            (IntegrationTestResults{{"Plumkin.NoSuchTest", false}, {"Could not find test class", false}}));
  EXPECT_TRUE(run.tests[2].front().result);
  // Failed lines take the first colour, and each line, the last included, ends in a line break.
  EXPECT_EQ(IntegrationTexts::RowText(run.tests[1], "FF0000FF", "00FF00FF"),
            "<color=#FF0000FF>Plumkin.NoSuchTest</color>\n<color=#FF0000FF>Could not find test class</color>\n");
}

TEST(IntegrationTestsTest, WithoutTheDataFileOnlyThePassingSummaryIsShown) {
  auto tests = IntegrationTestRegistry::GetTests(std::nullopt);
  // Without data even the compliance test is left out, yet the schedule still makes its first run.
  // With nothing to fail, that run passes with the heading row alone.
  EXPECT_TRUE(tests.empty());
  const Runs runs = Play(tests, Facts(), 10);
  ASSERT_EQ(runs.at.size(), 1u);
  EXPECT_EQ(runs.at[0].second.summary, (IntegrationTestResults{{"Scripting Define Symbols", true}}));
  EXPECT_EQ(IntegrationTexts::Status(runs.timerAtEnd), "All integration tests passed");
  EXPECT_EQ(IntegrationTexts::Status(4.256f), "Time till next attempt: 4.26");
}

TEST(IntegrationTestsTest, SecretsInTheListedKeysShowOnlyTheirLastFourCharacters) {
  auto tests = IntegrationTestRegistry::GetTests(Data(R"({"data": [
      {"test_class": "Plumkin.SingularTest", "enabled": true},
      {"test_class": "Plumkin.KidozTest", "enabled": true},
      {"test_class": "Plumkin.ChartboostTest", "enabled": true}]})"));
  IntegrationFacts facts = Facts();
  facts.singular_key = "singular-key";
  facts.singular_secret = "singular-secret-9876";
  facts.kidoz_publisher_id = "12345";
  facts.kidoz_security_token = "kidoz-token-abcd";
  facts.ad_networks.push_back(Network(1, "cb-app", "cb-signature-5555"));
  const IntegrationRun run = IntegrationRun::Run(tests, facts);
  // Index 3 is the configuration line. singular-secret-9876 is cut to its last four characters,
  // while the plain key is shown whole; for Chartboost, key1 is shown plain and key2 is masked.
  EXPECT_EQ(run.tests[1][3].text, "Configs were loaded\nNetwork Ids:\nset (...9876)\nsingular-key");
  EXPECT_EQ(run.tests[2][3].text, "Configs were loaded\nNetwork Ids:\n12345\nset (...abcd)");
  EXPECT_EQ(run.tests[3][3].text, "Configs were loaded\nNetwork Ids:\ncb-app\nset (...5555)");
}

TEST(IntegrationTestsTest, MalformedDataIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(IntegrationTestDataRoot::Parse("{not json", &error));
  EXPECT_FALSE(error.empty());
  // An empty array is valid JSON, but the root has to be an object.
  EXPECT_FALSE(IntegrationTestDataRoot::Parse("[]", &error));
  // Entries of the wrong shape are skipped, missing members keep their defaults.
  EXPECT_EQ(Data(R"({"data": [1, {"argument": "a"}]})").data.size(), 1u);
}

}  // namespace
}  // namespace Plumkin
