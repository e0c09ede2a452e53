/*
 * Turns version strings into comparable codes, date text into local wall-clock times and the
 * device language into a two-letter code. A date goes from DateTimeParse through a DateReader for
 * one culture after another until one succeeds, then through GetValidatedDate, which checks its
 * age against Now. The culture that worked and an optional replacement clock sit in one shared
 * state without a lock, so an earlier parse can decide how a later one is read. Unusable input
 * gives a fallback value rather than an exception.
 */
#include "sdk/core/system_utils.h"

#include <array>
#include <cctype>
#include <ctime>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/device_info.h"

namespace Plumkin {
namespace {

using namespace std::chrono;

struct SystemUtilsState {
  // Points at an element of CultureInfo::All() and is kept between calls, so those elements must
  // stay in place.
  const CultureInfo* current_culture = nullptr;
  std::function<DateTime()> clock;
};
SystemUtilsState g_state;

// Local wall-clock time of a UTC moment.
DateTime ToLocal(sys_seconds utc) {
  std::time_t moment = system_clock::to_time_t(utc);
  std::tm local{};
  localtime_r(&moment, &local);
  // std::tm counts years from 1900 and months from 0, hence the two additions.
  local_days day = local_days(year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                              static_cast<unsigned>(local.tm_mday));
  return day + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
}

DateTime RealNow() { return ToLocal(floor<seconds>(system_clock::now())); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A decimal integer of 32 bits: optional white space around it, an optional sign, digits.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Blank text and a lone sign end here; white space between sign and digits fails in the loop.
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The bound is one above the largest value so that -2147483648 can still be read. Testing it
    // after each digit also keeps a very long digit string from overflowing the 64-bit value.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Refuses 2147483648 without a minus sign, which the looser bound in the loop lets through.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Reads dates by one culture: its day-month-year order with "/", "." or "-" between the fields
// (a two-digit year is 1950-2049), or the culture-free "yyyy-MM-ddTHH:mm:ss" with an optional "Z"
// or offset; either may be followed by a time "H:mm[:ss]" with an optional AM or PM.
class DateReader {
 public:
  // Keeps a view of the text and a reference to the culture, so both must outlive the reader.
  DateReader(std::string_view text, const CultureInfo& culture) : text_(Trim(text)), culture_(culture) {}

  std::optional<DateTime> Read(std::string* error) {
    // The culture-free form goes first because it means the same in each culture. When it fails it
    // may have moved the position, so the culture reading starts again from 0; only that second
    // attempt fills in the error.
    if (std::optional<DateTime> iso = ReadIso()) return iso;
    pos_ = 0;
    std::optional<DateTime> date = ReadCultureDate(error);
    if (!date) return std::nullopt;
    return date;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipSpaces() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Up to `max_digits` digits; nothing when there is none.
  std::optional<int> Number(int max_digits, int* digits_read = nullptr) {
    int value = 0, count = 0;
    // Stops after max_digits even if more digits follow; the caller then finds a digit where it
    // expects a separator or the end, and refuses the text. No caller asks for more than 9 digits,
    // so the value fits an int.
    while (!AtEnd() && count < max_digits && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    if (digits_read != nullptr) *digits_read = count;
    if (count == 0) return std::nullopt;
    return value;
  }

  static std::optional<local_days> MakeDay(int y, int m, int d) {
    // Rough ranges come first because the fields can be as large as 9999, more than the chrono
    // month and day types are meant to hold. The ok() test below then refuses days such as 30
    // February.
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return std::nullopt;
    return local_days(ymd);
  }

  std::optional<DateTime> ReadIso() {
    pos_ = 0;
    int digits = 0;
    std::optional<int> y = Number(4, &digits);
    // Exactly four digits and a dash are needed, so "24-12-2023" is left to the culture reading.
    if (!y || digits != 4 || Peek() != '-') return std::nullopt;
    ++pos_;
    std::optional<int> m = Number(2);
    if (!m || Peek() != '-') return std::nullopt;
    ++pos_;
    std::optional<int> d = Number(2);
    if (!d) return std::nullopt;
    std::optional<local_days> day = MakeDay(*y, *m, *d);
    if (!day) return std::nullopt;
    // A date without a time means midnight.
    if (AtEnd()) return *day;
    if (Peek() != 'T' && Peek() != ' ') return std::nullopt;
    ++pos_;
    std::optional<seconds> time = ReadTime(/*allow_meridiem=*/false);
    if (!time) return std::nullopt;
    if (!AtEnd() && Peek() == '.') {  // fractions of a second are dropped
      ++pos_;
      // At least one digit must follow the point; digits beyond the ninth are skipped by the loop
      // below.
      if (!Number(9)) return std::nullopt;
      while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) ++pos_;
    }
    DateTime wall = *day + *time;
    // Without "Z" or an offset the time is already taken as local and is not converted.
    if (AtEnd()) return wall;
    std::optional<seconds> offset;
    if (Peek() == 'Z' || Peek() == 'z') {
      ++pos_;
      offset = seconds(0);
    } else if (Peek() == '+' || Peek() == '-') {
      int sign = Peek() == '-' ? -1 : 1;
      ++pos_;
      std::optional<int> oh = Number(2);
      // The colon is required: "+02:00" is read, "+0200" is not.
      if (!oh || Peek() != ':') return std::nullopt;
      ++pos_;
      std::optional<int> om = Number(2);
      if (!om || *oh > 14 || *om > 59) return std::nullopt;
      offset = seconds(sign * (*oh * 3600 + *om * 60));
    }
    if (!offset || !AtEnd()) return std::nullopt;
    // Subtracting the offset gives UTC, which is then moved to the device's time zone:
    // 12:00:00+02:00 is 10:00 UTC, or 11:00 on a device one hour ahead of UTC.
    return ToLocal(sys_seconds((wall - *offset).time_since_epoch()));
  }

  // "H:mm[:ss]" and, when allowed, " AM"/" PM".
  std::optional<seconds> ReadTime(bool allow_meridiem) {
    std::optional<int> h = Number(2);
    if (!h || Peek() != ':') return std::nullopt;
    ++pos_;
    std::optional<int> mi = Number(2);
    if (!mi) return std::nullopt;
    int s = 0;
    if (Peek() == ':') {
      ++pos_;
      std::optional<int> sec = Number(2);
      if (!sec) return std::nullopt;
      s = *sec;
    }
    if (allow_meridiem) {
      std::size_t before = pos_;
      SkipSpaces();
      std::string_view rest = text_.substr(pos_);
      auto is = [&](std::string_view word) {
        // The size is compared first, so the two characters are read only when they exist. It also
        // means that the marker must be the last thing in the text.
        return rest.size() == word.size() && std::toupper(static_cast<unsigned char>(rest[0])) == word[0] &&
               std::toupper(static_cast<unsigned char>(rest[1])) == word[1];
      };
      if (is("AM") || is("PM")) {
        // With a marker the hour runs from 1 to 12, and 12 counts as 0 before the PM half-day is
        // added: 12 AM gives 0, 12 PM gives 12 and 5 PM gives 17.
        if (*h < 1 || *h > 12) return std::nullopt;
        bool pm = is("PM");
        *h = *h % 12 + (pm ? 12 : 0);
        pos_ = text_.size();
      } else {
        // Puts the skipped spaces back, so the caller sees the text after the time as unread.
        pos_ = before;
      }
    }
    if (*h > 23 || *mi > 59 || s > 59) return std::nullopt;
    return hours(*h) + minutes(*mi) + seconds(s);
  }

  std::optional<DateTime> ReadCultureDate(std::string* error) {
    auto fail = [&](std::string why) -> std::optional<DateTime> {
      std::string name = culture_.name.empty() ? "invariant" : std::string(culture_.name);
      engine::SetError(error, "\"" + std::string(text_) + "\" is not a date in the " + name + " culture (" + why + ")");
      return std::nullopt;
    };
    std::array<int, 3> fields{};
    std::array<int, 3> widths{};
    char separator = '\0';
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        char c = Peek();
        // The first separator fixes the second: "24/12.2023" is refused.
        if ((c != '/' && c != '.' && c != '-') || (separator != '\0' && c != separator)) {
          return fail("expected a date separator");
        }
        separator = c;
        ++pos_;
      }
      // The width counts leading zeros, so a year "05" has width 2 and can be told from "5" or
      // "0005".
      std::optional<int> value = Number(4, &widths[i]);
      if (!value) return fail("expected digits");
      fields[i] = *value;
    }
    int y = 0, m = 0, d = 0;
    switch (culture_.date_order) {
      case CultureInfo::DateOrder::MonthDayYear:
        m = fields[0], d = fields[1], y = fields[2];
        break;
      case CultureInfo::DateOrder::DayMonthYear:
        d = fields[0], m = fields[1], y = fields[2];
        break;
      case CultureInfo::DateOrder::YearMonthDay:
        y = fields[0], m = fields[1], d = fields[2];
        break;
    }
    int yearWidth = culture_.date_order == CultureInfo::DateOrder::YearMonthDay ? widths[0] : widths[2];
    if (yearWidth == 2) {
      // 49 becomes 2049 and 50 becomes 1950.
      y += y < 50 ? 2000 : 1900;
    } else if (yearWidth != 4) {
      return fail("expected a year of two or four digits");
    }
    std::optional<local_days> day = MakeDay(y, m, d);
    if (!day) return fail("no such day");
    if (separator == '.' && Peek() == '.') ++pos_;  // "24.12.2023." is written in some cultures
    if (AtEnd()) return *day;
    // A time must be set off by white space; a "T" is accepted only in the culture-free form.
    if (!std::isspace(static_cast<unsigned char>(Peek()))) return fail("unexpected text after the date");
    SkipSpaces();
    std::optional<seconds> time = ReadTime(/*allow_meridiem=*/true);
    if (!time || !AtEnd()) return fail("expected a time");
    return *day + *time;
  }

  std::string_view text_;
  const CultureInfo& culture_;
  std::size_t pos_ = 0;
};

// Logs one warning for each culture that fails, so a date that is read in the end may still leave
// several warnings behind.
std::optional<DateTime> ParseDateLogged(std::string_view text, const CultureInfo& culture) {
  std::string error;
  std::optional<DateTime> date = DateReader(text, culture).Read(&error);
  if (!date) engine::Log::Warning("DateTime parse failed with error: " + error);
  return date;
}

// Letters only, lower case: "Serbo-Croatian" and "SerboCroatian" compare equal.
std::string LanguageKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (std::isalpha(static_cast<unsigned char>(c)))
      key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

struct LanguageCode {
  const char* language;
  const char* code;
};
// The size must equal the number of rows: a surplus element would hold null pointers, which
// LanguageKey cannot read. Lookup goes row by row, so the order is free.
constexpr std::array<LanguageCode, 40> kLanguageCodes{{
    {"Afrikaans", "af"},  {"Arabic", "ar"},         {"Basque", "eu"},   {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"},    {"Chinese", "zh"},        {"Czech", "cs"},    {"Danish", "da"},     {"Dutch", "nl"},
    {"English", "en"},    {"Estonian", "et"},       {"Faroese", "fo"},  {"Finnish", "fi"},    {"French", "fr"},
    {"German", "de"},     {"Greek", "el"},          {"Hebrew", "he"},   {"Hungarian", "hu"},  {"Icelandic", "is"},
    {"Indonesian", "id"}, {"Italian", "it"},        {"Japanese", "ja"}, {"Korean", "ko"},     {"Latvian", "lv"},
    {"Lithuanian", "lt"}, {"Norwegian", "no"},      {"Polish", "pl"},   {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"},    {"Serbo-Croatian", "sr"}, {"Slovak", "sk"},   {"Slovenian", "sl"},  {"Spanish", "es"},
    {"Swedish", "sv"},    {"Thai", "th"},           {"Turkish", "tr"},  {"Ukrainian", "uk"},  {"Vietnamese", "vi"},
}};

}  // namespace

std::string SystemUtils::GetBundleID() { return GetBundleID(engine::DeviceInfo::Get().bundleIdentifier); }

std::string SystemUtils::GetBundleID(std::string_view bundle_id) {
  constexpr std::string_view kPrefix = "air.";
  if (bundle_id.substr(0, kPrefix.size()) == kPrefix) bundle_id.remove_prefix(kPrefix.size());
  return std::string(bundle_id);
}

std::int32_t SystemUtils::ConvertVersionStringToCode(std::string_view version) {
  std::int64_t code = 0;
  while (true) {
    std::size_t dot = version.find('.');
    // Without a further dot, find gives npos and substr takes all that is left. An empty version
    // or a trailing dot therefore yields an empty part, which is refused.
    std::optional<std::int32_t> part = ParseInt32(version.substr(0, dot));
    if (!part) {
      engine::Log::Error(
          "SystemUtils.ConvertVersionStringToCode(string version) - string parameter couldn't be converted into an "
          "int");
      return -1;
    }
    // For "1.2.3" the code goes 1, 1002, 1002003.
    code = code * 1000 + *part;
    // Checked after each part, so the next multiplication by 1000 stays far inside 64 bits. The
    // highest code that passes is 2147483647, from "2147.483.647".
    if (code > std::numeric_limits<std::int32_t>::max() || code < std::numeric_limits<std::int32_t>::min()) {
      engine::Log::Error(
          "SystemUtils.ConvertVersionStringToCode(string version) - CHECKED and CAUGHT: "
          "the version code of \"" +
          std::string(version) + "\" does not fit in 32 bits");
      return -1;
    }
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  return static_cast<std::int32_t>(code);
}

std::string SystemUtils::ConvertVersionCodeToString(std::int32_t code) {
  // Splits the code into three groups of three decimal digits, the first open-ended. It expects a
  // three-part code: 1002, made from "1.2", comes out as "0_1_2".
  return std::to_string(code / 1000000) + "_" + std::to_string(code / 1000 % 1000) + "_" + std::to_string(code % 1000);
}

DateTime SystemUtils::DateTimeParse(std::string_view date_string, DateTime default_date_time) {
  // The device's culture wins whenever it can read the text, even if another culture was
  // remembered. With a month-first culture "05/06/2023" is 6 May, while "24/12/2023" has no month
  // 24 and moves on to the next steps.
  if (auto date = ParseDateLogged(date_string, CultureInfo::Current()))
    return GetValidatedDate(*date, default_date_time);
  if (g_state.current_culture != nullptr) {
    if (auto date = ParseDateLogged(date_string, *g_state.current_culture)) {
      return GetValidatedDate(*date, default_date_time);
    }
  }
  for (const CultureInfo& culture : CultureInfo::All()) {
    if (auto date = ParseDateLogged(date_string, culture)) {
      // Remembered so that later dates the device's culture cannot read try this one before the
      // full list. For text that fits several cultures, the order of All() decides.
      g_state.current_culture = &culture;
      return GetValidatedDate(*date, default_date_time);
    }
  }
  return default_date_time;
}

DateTime SystemUtils::DateTimeParse(std::string_view date_string) { return DateTimeParse(date_string, Now()); }

DateTime SystemUtils::GetValidatedDate(DateTime date_to_validate, DateTime default_date_time) {
  const DateTime now = Now();
  const seconds max_age(MAX_DATE_DIFF_SECONDS);
  // A future date gives a negative age and passes. An age of exactly MAX_DATE_DIFF_SECONDS is
  // already too old.
  if (now - date_to_validate < max_age) return date_to_validate;

  // A date this old may have been written with day and month the other way round.
  local_days day = floor<days>(date_to_validate);
  seconds time_of_day = date_to_validate - day;
  year_month_day ymd{day};
  // With now at 7 December 2024, "05/12/2024" read month-first is 12 May, far too old; swapped it
  // is 5 December, two days old, and is returned.
  unsigned swapped_month = static_cast<unsigned>(ymd.day());
  unsigned swapped_day = static_cast<unsigned>(ymd.month());
  year_month_day swapped{ymd.year(), month(swapped_month), std::chrono::day(swapped_day)};
  // Fails when the original day is above 12, as no such month exists; the original month always
  // fits as a day.
  if (!swapped.ok()) {
    engine::Log::Warning("GetValidatedDate failed to retrieve alternative date with error: month " +
                         std::to_string(swapped_month) + " day " + std::to_string(swapped_day) + " is not a date");
    return default_date_time;
  }
  // The original is too old, so only a more recent alternative can pass.
  DateTime alternative = local_days(swapped) + time_of_day;
  // The swapped date may also lie in the future. When day and month are equal the swap changes
  // nothing, so the default is returned.
  if (now - alternative < max_age) return alternative;
  return default_date_time;
}

std::string SystemUtils::GetSystemLanguageISOCode() {
  // Both sides go through LanguageKey, so case, spaces and punctuation do not affect the match. An
  // empty language matches no row and falls through to "en".
  const std::string key = LanguageKey(engine::DeviceInfo::Get().language);
  for (const LanguageCode& entry : kLanguageCodes) {
    if (LanguageKey(entry.language) == key) return entry.code;
  }
  return "en";
}

DateTime SystemUtils::Now() { return g_state.clock ? g_state.clock() : RealNow(); }

// An empty function brings the real clock back, since Now tests it before calling.
void SystemUtils::SetClock(std::function<DateTime()> clock) { g_state.clock = std::move(clock); }

const CultureInfo* SystemUtils::current_culture() { return g_state.current_culture; }

void SystemUtils::Reset() { g_state = {}; }

}  // namespace Plumkin
