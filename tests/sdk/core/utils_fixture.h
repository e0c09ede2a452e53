/*
 * Gives utility tests a common base that resets the static device profile, math and system
 * utilities before and after a case, and gathers log lines in log_ for CountLogged.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "sdk/core/math_utils.h"
#include "sdk/core/system_utils.h"

namespace Plumkin::utils_test {

// Clean utilities on a device whose language a test can choose; log lines are recorded.
class UtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DeviceInfo::Reset();
    MathUtils::Reset();
    SystemUtils::Reset();
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    MathUtils::Reset();
    SystemUtils::Reset();
    engine::DeviceInfo::Reset();
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    engine::Log::ResetSink();
  }

  static void SetLanguage(const std::string& language) {
    // Starts from the desktop profile, so earlier changes to other profile fields are lost.
    engine::DeviceProfile profile = engine::DeviceInfo::Desktop();
    profile.language = language;
    engine::DeviceInfo::Set(profile);
  }

  int CountLogged(std::string_view text) const {
    int count = 0;
    // Counts matching lines, not occurrences within a line.
    for (const std::string& line : log_) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::string> log_;
};

}  // namespace Plumkin::utils_test
