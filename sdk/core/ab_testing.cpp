/*
 * Assigns the player to at most one A/B test and variant, and restores that choice on later
 * starts. On a first run Init only marks the state as initializing; Update then waits for the app
 * configuration to load and calls AssignTest once. Later starts never draw: they take the saved
 * ids, and a saved test id of 0 means no test.
 */
#include "sdk/core/ab_testing.h"

#include <exception>
#include <string_view>

#include "engine/core/log.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"

namespace Plumkin {
namespace {

// Compares whole items, case included: "US;CA" matches "CA" but not "C". An empty country matches
// only an empty item.
bool CountryEnabled(const std::string& enabled_countries, const std::string& country) {
  std::string_view rest = enabled_countries;
  while (true) {
    std::size_t separator = rest.find(';');
    if (rest.substr(0, separator) == country) return true;
    if (separator == std::string_view::npos) return false;
    rest.remove_prefix(separator + 1);
  }
}

}  // namespace

void ABTesting::Init() {
  try {
    if (SavedData::state().first_run) {
      state = STATE_INITIALIZING;
      return;
    }
    test_id = SavedData::GetInt(KEY_TEST_ID, 0);
    if (test_id != 0) {
      variant_id = SavedData::GetInt(KEY_VARIANT_ID, 0);
      variant_parameters = SavedData::GetString(KEY_VARIANT_PARAMETERS, std::nullopt);
      state = STATE_ENABLED;
    } else {
      state = STATE_DISABLED;
    }
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("ABTesting.Init failed: ") + error.what());
  }
}

void ABTesting::Update() {
  if (state == STATE_INITIALIZING && AppConfig::state == AppConfig::STATE_LOADED) AssignTest();
}

// Each path out sets the state to enabled or disabled, which stops Update from drawing again on
// the next frame.
void ABTesting::AssignTest() {
  try {
    if (!AppConfig::settings || !AppConfig::settings->ab_tests || AppConfig::settings->ab_tests->tests.empty()) {
      state = STATE_DISABLED;
      return;
    }
    const AppConfigABTests& ab_tests = *AppConfig::settings->ab_tests;
    if (ab_tests.enabled_countries && *ab_tests.enabled_countries != "ALL") {
      const std::string country = AppConfig::info ? AppConfig::info->country : std::string();
      if (!CountryEnabled(*ab_tests.enabled_countries, country)) {
        state = STATE_DISABLED;
        return;
      }
    }

    // One draw is compared with the running sum of the percentages. With tests of 10 and 20, a
    // draw of 15 passes the first (10) and takes the second (30); a draw of 30 takes none.
    double draw = SamplingRandom::Value();
    double runningSum = 0;
    for (const AppConfigABTest& test : ab_tests.tests) {
      runningSum += test.percentage;
      if (runningSum <= draw) continue;
      if (test.variants.empty()) {
        // A test without variants has nothing to assign; the player stays outside every test.
        engine::Log::Warning("ABTesting: test " + std::to_string(test.test_id) + " has no variants");
        state = STATE_DISABLED;
        return;
      }
      const AppConfigABTestVariant& variant =
          test.variants[static_cast<std::size_t>(SamplingRandom::Index(static_cast<std::int32_t>(test.variants.size())))];
      test_id = test.test_id;
      variant_id = variant.variant_id;
      variant_parameters = variant.parameters;
      // Saved so that Init finds the same test and variant on the next start.
      SavedData::SetInt(KEY_TEST_ID, test_id);
      SavedData::SetInt(KEY_VARIANT_ID, variant_id);
      SavedData::SetString(KEY_VARIANT_PARAMETERS, variant.parameters);
      state = STATE_ENABLED;
      engine::Log::Info("ABTesting selected test: " + std::to_string(test_id) + ", variant: " + std::to_string(variant_id));
      return;
    }
    state = STATE_DISABLED;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("ABTesting.AssignTest failed: ") + error.what());
    state = STATE_DISABLED;
  }
}

// Resets the values in memory only; the saved ids stay, so a later Init can restore them.
void ABTesting::Reset() { values_ = ABTestingState{}; }

}  // namespace Plumkin
