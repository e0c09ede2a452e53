#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Plumkin {

// Everything ABTesting keeps, in one place so that a test can start from a clean state.
struct ABTestingState {
  std::int32_t state = 0;  // STATE_DISABLED
  std::int32_t test_id = 0;
  std::int32_t variant_id = 0;
  std::optional<std::string> variant_parameters;
};

// Assigns a new player once, on the first run and as soon as the configuration has loaded, to
// one of the configuration's A/B tests, and remembers the assignment in saved data. Class-level,
// main thread only; nothing throws.
class ABTesting {
  static inline ABTestingState values_{};

 public:
  static constexpr std::int32_t STATE_DISABLED = 0;
  static constexpr std::int32_t STATE_INITIALIZING = 1;
  static constexpr std::int32_t STATE_ENABLED = 2;

  static constexpr const char* KEY_TEST_ID = "ab_test_id";
  static constexpr const char* KEY_VARIANT_ID = "ab_test_variant_id";
  static constexpr const char* KEY_VARIANT_PARAMETERS = "ab_test_variant_parameters";

  static inline std::int32_t& state = values_.state;
  static inline std::int32_t& test_id = values_.test_id;
  static inline std::int32_t& variant_id = values_.variant_id;
  static inline std::optional<std::string>& variant_parameters = values_.variant_parameters;

  // First run: wait for the configuration. Later runs: the stored assignment, if any.
  static void Init();
  // Per-frame tick: assigns once the configuration is loaded.
  static void Update();
  // Chooses a test (by a draw against the tests' shares) and one of its variants.
  static void AssignTest();

  static ABTestingState& values() { return values_; }
  static void Reset();
};

}  // namespace Plumkin
