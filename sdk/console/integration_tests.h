#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/app_config_data.h"

namespace Plumkin {

// One entry of the packed integration-test data: an option name, the test class it asks for,
// and whether it is switched on.
struct IntegrationTestData {
  std::string argument;
  std::string test_class;
  bool enabled = false;
};

struct IntegrationTestDataRoot {
  std::vector<IntegrationTestData> data;

  // Missing members keep their defaults; text that is not a JSON object fails with the reason.
  static std::optional<IntegrationTestDataRoot> Parse(const std::string& text, std::string* error = nullptr);
  // The `enabled` value of the first entry naming this option (either spelling of an option
  // that has two); false when none does.
  bool ParameterEnabled(const std::string& argument) const;
};

struct IntegrationTestResult {
  std::string text;
  bool result = false;
  friend bool operator==(const IntegrationTestResult&, const IntegrationTestResult&) = default;
};
using IntegrationTestResults = std::vector<IntegrationTestResult>;

// What the tests read of the running build, gathered in one place so that every test is a
// plain function of it.
struct IntegrationFacts {
  double game_time = 0;
  std::function<bool(const std::string& full_class_name)> class_exists;
  std::vector<std::string> defined_symbols;
  std::vector<AppConfigAdNetwork> ad_networks;
  std::vector<std::int32_t> enabled_service_ids;  // services of slots that are STATE_ENABLED
  bool firebase_initialised = false;
  bool singular_initialised = false;
  std::string singular_key, singular_secret;
  std::string kidoz_publisher_id, kidoz_security_token;
  bool chartboost_initialised = false;
  std::int32_t account = 0;
  bool ios = false;

  bool HasClass(const std::string& name) const { return class_exists && class_exists(name); }
  bool ServiceEnabled(std::int32_t service_id) const;
  // The settings of the first configured network with this id; nothing without one.
  const AppConfigAdNetworkSettings* NetworkSettings(std::int32_t ad_network_id, bool* found = nullptr) const;
};

// A key found in the configuration and listed in a result. Secrets are never shown whole.
struct NetworkId {
  std::string value;
  bool secret = false;
  std::string Shown() const;
};

// The base of every integration test: four checks, each true unless a test says otherwise.
class IntegrationTest {
 public:
  explicit IntegrationTest(std::string name = "") : name(std::move(name)) {}
  virtual ~IntegrationTest() = default;

  std::string name;
  bool class_not_found = false;
  std::vector<std::string> scripting_define_symbols;
  std::vector<std::string> needed_scripting_symbols;
  std::vector<NetworkId> network_ids;
  std::shared_ptr<const IntegrationTestDataRoot> integration_data;

  // The title line (the overall result) and one line per check. A check may throw; the
  // controller shows that as two failed lines.
  virtual IntegrationTestResults TestIntegration(const IntegrationFacts& facts);
  virtual bool CheckIfPackagesWereAdded(const IntegrationFacts&) { return true; }
  virtual bool CheckIfScriptingSymbolsWereAdded(const IntegrationFacts&);
  virtual bool CheckIfConfigsWereLoaded(const IntegrationFacts&) { return true; }
  virtual bool CheckIfPackagesInitialised(const IntegrationFacts&) { return true; }

  // One line per needed symbol: whether the build defines it.
  IntegrationTestResults GetScriptingSymbolsResults() const;
};

// Checks that certain mediation options are used only by the accounts allowed to use them.
class CompliantIntegrationTest : public IntegrationTest {
 public:
  static constexpr std::int32_t ACCOUNT_PLUMKIN = 0;
  static constexpr std::int32_t ACCOUNT_STUDIO = 3;

  CompliantIntegrationTest() : IntegrationTest("Compliant Test") {}
  IntegrationTestResults TestIntegration(const IntegrationFacts& facts) override;
};

// IronSource's mediation options and the build symbols their adapters need.
struct IronSourceMediation {
  // The symbol of an option name; "" for a name that is not a mediation option.
  static std::string SymbolOf(const std::string& argument);
  // The adapters this build carries.
  static const std::vector<std::string>& DefinedSymbols();
  // The facebook adapter is spelt two ways in the data; both mean the same adapter.
  static std::string Canonical(const std::string& argument);
};

// Full class names to test kinds, and the test list the data file asks for.
class IntegrationTestRegistry {
 public:
  // nullptr for a name without a test class.
  static std::unique_ptr<IntegrationTest> Create(const std::string& full_class_name);
  // The compliance test first, then one test per enabled entry with a class name, in order; an
  // unknown class becomes a base test marked class_not_found. No data: no tests at all.
  static std::vector<std::unique_ptr<IntegrationTest>> GetTests(const std::optional<IntegrationTestDataRoot>& data);
};

// When the tests run: 5 s after start, then after 10, 20, 40 s... while any fails; never again
// once a run passes.
class IntegrationTestSchedule {
 public:
  float timer = 5;
  float next_timer = 10;
  bool all_tests_passed = false;

  // True when a run is due this frame.
  bool Tick(double frameTime);
  // After a run: a passing one stops the schedule (timer -1).
  void Finish(bool allPassed);
};

// One run of every test.
struct IntegrationRun {
  std::vector<IntegrationTestResults> tests;  // each test's lines, in list order
  IntegrationTestResults summary;             // "Scripting Define Symbols" and every needed symbol
  bool all_passed = true;

  static IntegrationRun Run(std::vector<std::unique_ptr<IntegrationTest>>& tests, const IntegrationFacts& facts);
};

// The tab's texts.
namespace IntegrationTexts {
// "All integration tests passed" once finished (timer -1 or below), else the time to the next run.
std::string Status(float timer);
// Each line in its colour ("<color=#RRGGBBAA>text</color>\n").
std::string RowText(const IntegrationTestResults& results, const std::string& failedHex, const std::string& passedHex);
}  // namespace IntegrationTexts

}  // namespace Plumkin
