#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/core/culture_info.h"

namespace Plumkin {

// A local wall-clock date and time, to the second.
using DateTime = std::chrono::local_seconds;

// Bundle identifier, version codes, tolerant date parsing and the device language.
class SystemUtils {
 public:
  static constexpr std::int64_t MAX_DATE_DIFF_SECONDS = 604800;

  // The app's own bundle identifier, or the given one; a leading "air." is removed.
  static std::string GetBundleID();
  static std::string GetBundleID(std::string_view bundle_id);

  // "1.2.3" gives 1002003 (each part times 1000); -1 (logged) for a part that is not a decimal
  // integer or a code that overflows 32 bits.
  static std::int32_t ConvertVersionStringToCode(std::string_view version);
  // 1002003 gives "1_2_3".
  static std::string ConvertVersionCodeToString(std::int32_t code);

  // Reads a date (and optional time) by the device's culture, then the culture that last worked,
  // then every known culture; the result goes through GetValidatedDate. default_date_time when
  // nothing parses.
  static DateTime DateTimeParse(std::string_view date_string, DateTime default_date_time);
  static DateTime DateTimeParse(std::string_view date_string);  // default: now
  // A date less than 7 days old (or in the future) as it is; else the earlier of it and its
  // day-month swap when that one is less than 7 days old; else default_date_time.
  static DateTime GetValidatedDate(DateTime date_to_validate, DateTime default_date_time);

  // The device language as a two-letter code; "en" for languages without one.
  static std::string GetSystemLanguageISOCode();

  // Local time now; tests can set the clock.
  static DateTime Now();
  static void SetClock(std::function<DateTime()> clock);

  // The culture that last parsed a date after the device's culture failed; nullptr at start.
  static const CultureInfo* current_culture();
  // Forgets the culture and restores the real clock.
  static void Reset();
};

}  // namespace Plumkin
