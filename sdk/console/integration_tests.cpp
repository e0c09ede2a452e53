/*
 * Turns the packed test data into a list of checks, runs them against a snapshot of the build and
 * formats the outcome. Parse reads the JSON, GetTests creates the test objects through a table of
 * class names and hands them one shared copy of the data, and Run calls TestIntegration on each,
 * collecting its lines and needed symbols. The tests read the build through IntegrationFacts but
 * keep their symbol lists between runs, so the same objects can be run again. A Tick that returns
 * true must be followed by Finish, which either reopens or ends the countdown.
 */
#include "sdk/console/integration_tests.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "sdk/console/console_texts.h"

namespace Plumkin {
namespace {

using Json = nlohmann::json;

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A member of the wrong type gives the fallback instead of an exception, because get is reached
// only after the type check. For example, "enabled" given as the string "true" reads as false. T
// has to be bool or std::string, since the second branch returns a string.
template <class T>
T Member(const Json& object, const char* key, T fallback) {
  auto found = object.find(key);
  if (found == object.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return found->is_boolean() ? found->get<bool>() : fallback;
  } else {
    return found->is_string() ? found->get<std::string>() : fallback;
  }
}

// A test of one outside service: the classes it needs, the symbols, and a few plain checks.
class ServiceTest : public IntegrationTest {
 public:
  ServiceTest(std::string title, std::vector<std::string> classes, std::vector<std::string> symbols)
      : IntegrationTest(std::move(title)), classes_(std::move(classes)) {
    needed_scripting_symbols = std::move(symbols);
  }
  // All listed classes must exist. An empty list passes, as all_of is true for an empty range.
  bool CheckIfPackagesWereAdded(const IntegrationFacts& facts) override {
    return std::all_of(classes_.begin(), classes_.end(), [&](const std::string& c) { return facts.HasClass(c); });
  }

 protected:
  // Lists every non-empty key of a configured network; the second key of each set is a secret
  // when `secondKeyIsSecret`.
  void ListKeys(const AppConfigAdNetworkSettings& s, bool secondKeyIsSecret) {
    for (const auto* keys : {&s.key1, &s.key2, &s.key3, &s.key1_no_comp, &s.key2_no_comp, &s.key3_no_comp}) {
      // Compares addresses, not text, so the position of a key decides whether it is masked. A
      // first key that happens to equal the second one is still listed as not secret.
      const bool second = keys == &s.key2 || keys == &s.key2_no_comp;
      if (!keys->empty()) network_ids.push_back({*keys, secondKeyIsSecret && second});
    }
  }

 private:
  std::vector<std::string> classes_;
};

// Exercises the console's failure paths by game time: below 10 the first check throws, from 10 up
// to and including 25 the last check fails, and above 25 both pass. If game time and the schedule
// start together, the run at about 5 s shows an exception, the one at 15 s an initialisation
// failure, and the one at 35 s can pass once GEN_DEBUG is defined.
class DummyTest : public ServiceTest {
 public:
  DummyTest() : ServiceTest("Dummy Test", {}, {"GEN_DEBUG"}) {}
  bool CheckIfPackagesWereAdded(const IntegrationFacts& facts) override {
    if (facts.game_time < 10) throw std::runtime_error("Test exception");
    return true;
  }
  bool CheckIfConfigsWereLoaded(const IntegrationFacts&) override {
    network_ids.push_back({"DEBUG KEY!", false});
    return true;
  }
  bool CheckIfPackagesInitialised(const IntegrationFacts& facts) override { return facts.game_time > 25; }
};

// The ad networks reached through the coordinator: configured keys and an enabled service.
class AdNetworkTest : public ServiceTest {
 public:
  AdNetworkTest(std::string title, std::vector<std::string> classes, std::int32_t id)
      : ServiceTest(std::move(title), std::move(classes), {}), id_(id) {}
  bool CheckIfPackagesInitialised(const IntegrationFacts& facts) override { return facts.ServiceEnabled(id_); }

 protected:
  // Serves both as the ad network id for NetworkSettings and as the service id for ServiceEnabled,
  // so the two numberings must agree for a test that uses both.
  std::int32_t id_;
};

class ChartboostTest : public AdNetworkTest {
 public:
  ChartboostTest() : AdNetworkTest("Chartboost", {"Plumkin.ChartboostWrapper"}, 1) {}
  bool CheckIfConfigsWereLoaded(const IntegrationFacts& facts) override {
    const AppConfigAdNetworkSettings* s = facts.NetworkSettings(id_);
    if (!s || s->key1.empty() || s->key2.empty()) return false;
    ListKeys(*s, true);  // the app signature
    return true;
  }
  // Replaces the enabled-service check of the base: the SDK's own flag counts here, whether or not
  // a slot has the service enabled.
  bool CheckIfPackagesInitialised(const IntegrationFacts& facts) override { return facts.chartboost_initialised; }
};

class IronSourceTest : public AdNetworkTest {
 public:
  IronSourceTest() : AdNetworkTest("Iron Source", {"Plumkin.IronSourceWrapper"}, 7) {
    // Filling this list up front keeps the base check from copying facts.defined_symbols into it,
    // so the needed symbols are compared with the adapters in DefinedSymbols instead.
    scripting_define_symbols = IronSourceMediation::DefinedSymbols();
  }
  bool CheckIfScriptingSymbolsWereAdded(const IntegrationFacts& facts) override {
    // The needed symbols can't be collected in the constructor, because the registry sets
    // integration_data after creating the test. The flag limits this to one pass over the data;
    // without data it stays false, so a later run can still collect them.
    if (!symbolsRead_ && integration_data) {
      symbolsRead_ = true;
      for (const IntegrationTestData& entry : integration_data->data) {
        const std::string symbol = IronSourceMediation::SymbolOf(entry.argument);
        // The Contains test drops duplicates, such as both spellings of the facebook option, which
        // give the same symbol.
        if (entry.enabled && !symbol.empty() && !Contains(needed_scripting_symbols, symbol)) {
          needed_scripting_symbols.push_back(symbol);
        }
      }
    }
    return IntegrationTest::CheckIfScriptingSymbolsWereAdded(facts);
  }
  bool CheckIfConfigsWereLoaded(const IntegrationFacts& facts) override {
    const AppConfigAdNetworkSettings* s = facts.NetworkSettings(id_);
    if (!s || s->key1.empty()) return false;
    ListKeys(*s, false);
    return true;
  }

 private:
  bool symbolsRead_ = false;
};

class KidozTest : public AdNetworkTest {
 public:
  KidozTest() : AdNetworkTest("Kidoz", {"Plumkin.KidozWrapper", "KidozSDK.Kidoz"}, 4) {}
  bool CheckIfConfigsWereLoaded(const IntegrationFacts& facts) override {
    // These two values have their own fields in the facts, so ad_networks isn't searched. Both are
    // required, and the token is listed as a secret.
    if (facts.kidoz_publisher_id.empty() || facts.kidoz_security_token.empty()) return false;
    network_ids.push_back({facts.kidoz_publisher_id, false});
    network_ids.push_back({facts.kidoz_security_token, true});
    return true;
  }
};

class SuperAwesomeTest : public AdNetworkTest {
 public:
  SuperAwesomeTest()
      : AdNetworkTest("Super Awesome", {"Plumkin.SuperAwesomeWrapper", "tv.superawesome.sdk.publisher.AwesomeAds"}, 3) {
  }
  bool CheckIfConfigsWereLoaded(const IntegrationFacts& facts) override {
    const AppConfigAdNetworkSettings* s = facts.NetworkSettings(id_);
    // Either first key is enough, so a configuration with just one of the two passes and lists
    // that one.
    if (!s || (s->key1.empty() && s->key1_no_comp.empty())) return false;
    for (const auto* key : {&s->key1, &s->key1_no_comp}) {
      if (!key->empty()) network_ids.push_back({*key, false});
    }
    return true;
  }
};

// Has no configuration check of its own, so that step takes the base's true; the result rests on
// the classes and on service 17 being enabled.
class PlumkinAdsTest : public AdNetworkTest {
 public:
  PlumkinAdsTest() : AdNetworkTest("Plumkin Ads", {"Plumkin.PlumkinWrapper", "PlumkinAds"}, 17) {}
};

class FirebaseAnalyticsTest : public ServiceTest {
 public:
  FirebaseAnalyticsTest()
      : ServiceTest("Firebase Analytics", {"Plumkin.FirebaseWrapper", "Firebase.Analytics.FirebaseAnalytics"},
                    {"GEN_FIREBASE_ANALYTICS"}) {}
  bool CheckIfPackagesInitialised(const IntegrationFacts& facts) override { return facts.firebase_initialised; }
};

class SingularTest : public ServiceTest {
 public:
  SingularTest() : ServiceTest("Singular", {"Plumkin.SingularWrapper", "SingularSDK"}, {"GEN_SINGULAR"}) {}
  bool CheckIfConfigsWereLoaded(const IntegrationFacts& facts) override {
    if (facts.singular_secret.empty() || facts.singular_key.empty()) return false;
    network_ids.push_back({facts.singular_secret, true});
    network_ids.push_back({facts.singular_key, false});
    return true;
  }
  bool CheckIfPackagesInitialised(const IntegrationFacts& facts) override { return facts.singular_initialised; }
};

template <class T>
std::unique_ptr<IntegrationTest> Make() {
  return std::make_unique<T>();
}

// The keys are the exact strings expected in test_class. A new test has to be added here, or
// GetTests turns its entry into a failing class_not_found test. Function pointers are stored, so a
// test object is built only when Create asks for it.
const std::map<std::string, std::unique_ptr<IntegrationTest> (*)()>& TestClasses() {
  static const std::map<std::string, std::unique_ptr<IntegrationTest> (*)()> classes{
      {"Plumkin.CompliantIntegrationTest", &Make<CompliantIntegrationTest>},
      {"Plumkin.DummyTest", &Make<DummyTest>},
      {"Plumkin.ChartboostTest", &Make<ChartboostTest>},
      {"Plumkin.FirebaseAnalyticsTest", &Make<FirebaseAnalyticsTest>},
      {"Plumkin.IronSourceTest", &Make<IronSourceTest>},
      {"Plumkin.KidozTest", &Make<KidozTest>},
      {"Plumkin.SingularTest", &Make<SingularTest>},
      {"Plumkin.SuperAwesomeTest", &Make<SuperAwesomeTest>},
      {"Plumkin.PlumkinAdsTest", &Make<PlumkinAdsTest>},
  };
  return classes;
}

}  // namespace

std::optional<IntegrationTestDataRoot> IntegrationTestDataRoot::Parse(const std::string& text, std::string* error) {
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // test tells apart from valid JSON that isn't an object.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = json.is_discarded() ? "not valid JSON" : "expected a JSON object";
    return std::nullopt;
  }
  IntegrationTestDataRoot root;
  auto list = json.find("data");
  // A missing or non-array "data" is not an error: the caller gets an empty list, for which
  // GetTests still creates the compliance test. Elements that aren't objects are skipped one by
  // one.
  if (list == json.end() || !list->is_array()) return root;
  for (const Json& entry : *list) {
    if (!entry.is_object()) continue;
    root.data.push_back({Member<std::string>(entry, "argument", ""), Member<std::string>(entry, "test_class", ""),
                         Member<bool>(entry, "enabled", false)});
  }
  return root;
}

// The first entry with the name decides, even when it is off: a disabled entry followed by an
// enabled one for the same option gives false.
bool IntegrationTestDataRoot::ParameterEnabled(const std::string& argument) const {
  const std::string wanted = IronSourceMediation::Canonical(argument);
  for (const IntegrationTestData& entry : data) {
    if (IronSourceMediation::Canonical(entry.argument) == wanted) return entry.enabled;
  }
  return false;
}

bool IntegrationFacts::ServiceEnabled(std::int32_t service_id) const {
  return std::find(enabled_service_ids.begin(), enabled_service_ids.end(), service_id) != enabled_service_ids.end();
}

// Tells two cases apart: nullptr means that no network has this id, while a network without
// settings gives the shared kNone, so callers can test its keys without another null check.
// Otherwise the pointer leads into ad_networks and is valid only as long as these facts are
// unchanged.
const AppConfigAdNetworkSettings* IntegrationFacts::NetworkSettings(std::int32_t ad_network_id, bool* found) const {
  static const AppConfigAdNetworkSettings kNone;
  for (const AppConfigAdNetwork& network : ad_networks) {
    if (network.ad_network_id != ad_network_id) continue;
    if (found) *found = true;
    return network.settings ? &*network.settings : &kNone;
  }
  if (found) *found = false;
  return nullptr;
}

std::string NetworkId::Shown() const { return secret ? ConsoleTexts::MaskSecret(value) : value; }

// Runs all four checks even after one has failed, so the report shows each of them. The title line
// goes in first as failed and gets its real value at the end. An exception from a check passes
// through to Run, and the lines gathered so far are lost.
IntegrationTestResults IntegrationTest::TestIntegration(const IntegrationFacts& facts) {
  // The configuration checks append to this list, so without the clear a repeated run would show
  // the keys twice.
  network_ids.clear();
  IntegrationTestResults results{{name, false}};
  if (class_not_found) {
    results.push_back({"Could not find test class", false});
    return results;
  }
  const bool packages = CheckIfPackagesWereAdded(facts);
  results.push_back({packages ? "Packages were added" : "Packages were not added", packages});
  const bool symbols = CheckIfScriptingSymbolsWereAdded(facts);
  results.push_back({symbols ? "Scripting symbols were added" : "Scripting symbols were not added", symbols});
  const bool configs = CheckIfConfigsWereLoaded(facts);
  std::string configText = configs ? "Configs were loaded" : "Configs were not loaded";
  // Tests may have added keys before this point, but they are shown only when the configuration
  // check passed.
  if (configs && !network_ids.empty()) {
    configText += "\nNetwork Ids:";
    for (const NetworkId& id : network_ids) configText += "\n" + id.Shown();
  }
  results.push_back({configText, configs});
  const bool initialised = CheckIfPackagesInitialised(facts);
  results.push_back({initialised ? "Packages were initialised" : "Packages were not initialised", initialised});
  results.front().result = packages && symbols && configs && initialised;
  return results;
}

bool IntegrationTest::CheckIfScriptingSymbolsWereAdded(const IntegrationFacts& facts) {
  // Copied from the facts on the first run and kept, because GetScriptingSymbolsResults has no
  // facts to read. A list that a test has filled itself is left alone.
  if (scripting_define_symbols.empty()) scripting_define_symbols = facts.defined_symbols;
  return std::all_of(needed_scripting_symbols.begin(), needed_scripting_symbols.end(),
                     [&](const std::string& s) { return Contains(scripting_define_symbols, s); });
}

// Reads the lists as the symbol check left them, so it must be called after TestIntegration;
// before that the defined symbols may still be empty and each line would read as failed.
IntegrationTestResults IntegrationTest::GetScriptingSymbolsResults() const {
  IntegrationTestResults lines;
  for (const std::string& symbol : needed_scripting_symbols) {
    lines.push_back({symbol, Contains(scripting_define_symbols, symbol)});
  }
  return lines;
}

// Replaces the four checks with account rules. The first element is a placeholder for the title,
// so a size of 1 at the end means that no rule was broken. Without integration_data each option
// counts as off and the test passes.
IntegrationTestResults CompliantIntegrationTest::TestIntegration(const IntegrationFacts& facts) {
  IntegrationTestResults results{{"", true}};
  const auto enabled = [&](const char* argument) {
    return integration_data && integration_data->ParameterEnabled(argument);
  };
  const bool studio = facts.account == ACCOUNT_STUDIO;
  // Pangle is accepted for ACCOUNT_STUDIO on any platform and for ACCOUNT_PLUMKIN on iOS only;
  // ACCOUNT_PLUMKIN elsewhere gets the failed line.
  if (enabled("ironsource_mediation_pangle") && !studio && !(facts.account == ACCOUNT_PLUMKIN && facts.ios)) {
    results.push_back({"Make sure IS Pangle is only allowed on Zenfig games and Plumkin games for iOS", false});
  }
  if (enabled("iron_source_mediation_facebook") && !studio) {
    results.push_back({"Make sure IS Facebook is only enabled on Zenfig games", false});
  }
  const bool passed = results.size() == 1;
  results.front() = {passed ? "Compliant test passed" : "Compliant test failed", passed};
  return results;
}

// Strips the common prefix, accepts the rest only if it is a known option, and upper-cases it:
// "ironsource_mediation_admob" becomes "GEN_IRONSOURCE_MEDIATION_ADMOB". An unknown option gives
// "", which IronSourceTest ignores.
std::string IronSourceMediation::SymbolOf(const std::string& argument) {
  static const std::array<const char*, 10> kOptions{"adcolony", "admob",  "applovin",   "zylix_ads", "vungle",
                                                    "inmobi",   "pangle", "chartboost", "facebook",  "superawesome"};
  const std::string canonical = Canonical(argument);
  constexpr std::string_view kPrefix = "ironsource_mediation_";
  if (!canonical.starts_with(kPrefix)) return "";
  const std::string option = canonical.substr(kPrefix.size());
  if (std::find(kOptions.begin(), kOptions.end(), option) == kOptions.end()) return "";
  std::string symbol = "GEN_IRONSOURCE_MEDIATION_";
  for (char c : option) symbol.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  return symbol;
}

// SymbolOf knows more options than are listed here. Enabling one outside this list, such as
// pangle, adds a needed symbol that isn't found, and the IronSource test fails.
const std::vector<std::string>& IronSourceMediation::DefinedSymbols() {
  static const std::vector<std::string> symbols{
      "GEN_IRONSOURCE_MEDIATION_ADCOLONY", "GEN_IRONSOURCE_MEDIATION_ADMOB", "GEN_IRONSOURCE_MEDIATION_APPLOVIN",
      "GEN_IRONSOURCE_MEDIATION_ZYLIX_ADS", "GEN_IRONSOURCE_MEDIATION_VUNGLE"};
  return symbols;
}

std::string IronSourceMediation::Canonical(const std::string& argument) {
  return argument == "iron_source_mediation_facebook" ? "ironsource_mediation_facebook" : argument;
}

std::unique_ptr<IntegrationTest> IntegrationTestRegistry::Create(const std::string& full_class_name) {
  auto found = TestClasses().find(full_class_name);
  return found == TestClasses().end() ? nullptr : found->second();
}

std::vector<std::unique_ptr<IntegrationTest>> IntegrationTestRegistry::GetTests(
    const std::optional<IntegrationTestDataRoot>& data) {
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  if (!data) return tests;
  // One copy is shared by all the tests, so the data lives as long as any of them and the caller's
  // optional may go away.
  auto shared = std::make_shared<const IntegrationTestDataRoot>(*data);
  tests.push_back(std::make_unique<CompliantIntegrationTest>());
  for (const IntegrationTestData& entry : data->data) {
    if (!entry.enabled || entry.test_class.empty()) continue;
    std::unique_ptr<IntegrationTest> test = Create(entry.test_class);
    // An unknown class stays in the list under its own name, so that it shows up as a failure
    // instead of vanishing.
    if (!test) {
      test = std::make_unique<IntegrationTest>(entry.test_class);
      test->class_not_found = true;
    }
    tests.push_back(std::move(test));
  }
  for (auto& test : tests) test->integration_data = shared;
  return tests;
}

// Counts down and reports a due run once. With the initial values the timer falls below 0 after 5
// s and is set to 10; the next wait is then 20, then 40.
bool IntegrationTestSchedule::Tick(double frameTime) {
  if (all_tests_passed) return false;
  timer -= static_cast<float>(frameTime);
  if (timer >= 0) return false;
  // Blocks further ticks until Finish gives the real outcome. If Finish is not called, no other
  // run comes due.
  all_tests_passed = true;
  timer = next_timer;
  next_timer *= 2;
  return true;
}

// A failed run clears the flag, and the countdown goes on from the value Tick has already set. The
// -1 of a passed run is what Status recognises as finished.
void IntegrationTestSchedule::Finish(bool allPassed) {
  all_tests_passed = allPassed;
  if (allPassed) timer = -1;
}

IntegrationRun IntegrationRun::Run(std::vector<std::unique_ptr<IntegrationTest>>& tests,
                                   const IntegrationFacts& facts) {
  IntegrationRun run;
  run.summary.push_back({"Scripting Define Symbols", true});
  // Each test has its own try block, so one that throws is reported as two failed lines and the
  // rest still run. Its symbols are missing from the summary, because they are read only after
  // TestIntegration returns.
  for (auto& test : tests) {
    try {
      IntegrationTestResults lines = test->TestIntegration(facts);
      if (lines.empty() || !lines.front().result) run.all_passed = false;
      run.tests.push_back(std::move(lines));
      for (const IntegrationTestResult& line : test->GetScriptingSymbolsResults()) run.summary.push_back(line);
    } catch (const std::exception& error) {
      run.tests.push_back({{test->name.empty() ? "Failed test" : test->name, false}, {error.what(), false}});
      run.all_passed = false;
    } catch (...) {
      run.tests.push_back({{test->name.empty() ? "Failed test" : test->name, false}, {"unknown exception", false}});
      run.all_passed = false;
    }
  }
  // Skips the heading at index 0, which gets the result. With no symbols at all the heading is
  // true.
  const bool symbolsOk = std::all_of(run.summary.begin() + 1, run.summary.end(),
                                     [](const IntegrationTestResult& line) { return line.result; });
  run.summary.front().result = symbolsOk;
  return run;
}

namespace IntegrationTexts {

std::string Status(float timer) {
  if (timer <= -1) return "All integration tests passed";
  return "Time till next attempt: " + ConsoleTexts::TwoDecimals(timer);
}

// Gives each line its own colour tag and a line break, including the last one, so the text ends
// with a newline.
std::string RowText(const IntegrationTestResults& results, const std::string& failedHex, const std::string& passedHex) {
  std::string text;
  for (const IntegrationTestResult& line : results) {
    text += "<color=#" + (line.result ? passedHex : failedHex) + ">" + line.text + "</color>\n";
  }
  return text;
}

}  // namespace IntegrationTexts

}  // namespace Plumkin
