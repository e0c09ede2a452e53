/*
 * Exercises bundle ids, version codes, language codes and date reading in SystemUtils. The date
 * cases replace the clock with a fixed one, because a parsed date is accepted only when it is
 * recent enough against the current time. Parsing tries the device's culture first, then others,
 * and the result goes through the same recency check as GetValidatedDate. The clock, the
 * remembered culture and the device profile are static, so the fixtures reset them around each
 * case.
 */
#include "tests/sdk/core/utils_fixture.h"

namespace Plumkin::utils_test {
namespace {

using namespace std::chrono;
using SystemUtilsTest = UtilsTest;

// Builds a local time without a zone; At(2024, 6, 5, 15, 4) is 15:04 on 5 June.
DateTime At(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return local_days(year(y) / month(m) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST_F(SystemUtilsTest, BundleIdLosesOnlyALeadingAirPrefix) {
  EXPECT_EQ(SystemUtils::GetBundleID("air.a.b.c"), "a.b.c");
  EXPECT_EQ(SystemUtils::GetBundleID("a.air.b"), "a.air.b");
  // The prefix includes its dot, so a bare "air" stays whole.
  EXPECT_EQ(SystemUtils::GetBundleID("air"), "air");
  engine::DeviceProfile profile = engine::DeviceInfo::Desktop();
  profile.bundleIdentifier = "air.com.example.rails";
  engine::DeviceInfo::Set(profile);
  EXPECT_EQ(SystemUtils::GetBundleID(), "com.example.rails");
}

TEST_F(SystemUtilsTest, VersionStringsBecomeCodesAndBack) {
  // A part weighs 1000 times the one to its right: 1 * 1000000 + 2 * 1000 + 3 = 1002003.
  EXPECT_EQ(SystemUtils::ConvertVersionStringToCode("1.2.3"), 1002003);
  // Parts are weighed from the right, so "2.10" has the code of "0.2.10". That is why 2010 turns
  // back into "0_2_10" below.
  EXPECT_EQ(SystemUtils::ConvertVersionStringToCode("2.10"), 2010);
  EXPECT_EQ(SystemUtils::ConvertVersionStringToCode("7"), 7);
  // The largest 32-bit signed value still fits; one more in the last part is refused in the next
  // test.
  EXPECT_EQ(SystemUtils::ConvertVersionStringToCode("2147.483.647"), 2147483647);
  EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(1002003), "1_2_3");
  EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(2010), "0_2_10");
}

TEST_F(SystemUtilsTest, BadVersionStringsLogTheirErrorAndGiveMinusOne) {
  for (const char* version : {"1.2.x", "", "1..2", "1.2.", "99999999999"}) {
    EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(version), -1) << version;
  }
  EXPECT_EQ(CountLogged("SystemUtils.ConvertVersionStringToCode(string version) - string parameter couldn't be "
                        "converted into an int"),
            5);
  // Here the parts are readable but their weighted sum overflows, which is logged with a different
  // message from the unreadable ones.
  EXPECT_EQ(SystemUtils::ConvertVersionStringToCode("3000000.0.0"), -1);
  EXPECT_EQ(SystemUtils::ConvertVersionStringToCode("2147.483.648"), -1);
  EXPECT_EQ(CountLogged("SystemUtils.ConvertVersionStringToCode(string version) - CHECKED and CAUGHT: "), 2);
}

TEST_F(SystemUtilsTest, LanguagesMapToTheirCodesAndOthersToEnglish) {
  const std::pair<const char*, const char*> cases[] = {
      {"German", "de"},     {"Japanese", "ja"},          {"SerboCroatian", "sr"},      {"Serbo-Croatian", "sr"},
      {"Chinese", "zh"},    {"ChineseSimplified", "en"}, {"ChineseTraditional", "en"}, {"Unknown", "en"},
      {"Vietnamese", "vi"}, {"Afrikaans", "af"},         {"Norwegian", "no"},
  };
  for (const auto& [language, code] : cases) {
    SetLanguage(language);
    EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(), code) << language;
  }
}

class DateTest : public SystemUtilsTest {
 protected:
  void SetUp() override {
    // The base set-up resets SystemUtils, so it has to run before the clock is replaced.
    SystemUtilsTest::SetUp();
    SystemUtils::SetClock([] { return At(2024, 6, 8, 12, 0, 0); });
  }
  const DateTime fallback_ = At(2000, 1, 1);
};

TEST_F(DateTest, RecentDatesAreKeptAndOldOnesTryTheirDayMonthSwap) {
  // A date less than seven days old, or in the future, is kept. An older one has its day and month
  // exchanged, and the result is used only if it passes the same check.
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 6, 5), fallback_), At(2024, 6, 5));
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2025, 1, 1), fallback_), At(2025, 1, 1));  // the future
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 5, 19), fallback_), fallback_);      // 20 days ago
  // The limit itself counts as old, and the swap, 6 January, is older still; one second later, on
  // the next line, is kept.
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 6, 1, 12), fallback_), fallback_);   // exactly 7 days
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 6, 1, 12, 0, 1), fallback_), At(2024, 6, 1, 12, 0, 1));
  // 5 June read the wrong way round is 6 May; its swap, 3 days ago, is taken.
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 5, 6, 8, 30), fallback_), At(2024, 6, 5, 8, 30));
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 2, 1), fallback_), fallback_);  // swap: 2 January
}

TEST_F(DateTest, AnOldDateWithoutASwapLogsAndGivesTheDefault) {
  // 25 cannot be a month, so building the swapped date fails; the error is logged and the default
  // returned.
  EXPECT_EQ(SystemUtils::GetValidatedDate(At(2024, 2, 25), fallback_), fallback_);
  EXPECT_EQ(CountLogged("GetValidatedDate failed to retrieve alternative date with error: "), 1);
}

TEST_F(DateTest, DatesAreReadByTheDeviceCulture) {
  SetLanguage("English");
  // English reads the month first and German the day first, so both texts mean 5 June.
  EXPECT_EQ(SystemUtils::DateTimeParse("6/5/2024 3:04:05 PM", fallback_), At(2024, 6, 5, 15, 4, 5));
  SetLanguage("German");
  EXPECT_EQ(SystemUtils::DateTimeParse("05.06.2024 15:04", fallback_), At(2024, 6, 5, 15, 4));
  EXPECT_EQ(SystemUtils::DateTimeParse("2024-06-05T09:30:00", fallback_), At(2024, 6, 5, 9, 30));
  // No culture is remembered while the device's own can read the text.
  EXPECT_EQ(SystemUtils::current_culture(), nullptr);
  EXPECT_EQ(CountLogged("DateTime parse failed"), 0);
}

TEST_F(DateTest, ADateTheDeviceCannotReadIsReadByTheFirstCultureThatCanWhichIsRemembered) {
  SetLanguage("English");
  // 18 cannot be a month, so the month-first reading fails and the search moves on to a day-first
  // culture.
  EXPECT_EQ(SystemUtils::DateTimeParse("18/06/2024", fallback_), At(2024, 6, 18));
  ASSERT_NE(SystemUtils::current_culture(), nullptr);
  EXPECT_EQ(SystemUtils::current_culture()->date_order, CultureInfo::DateOrder::DayMonthYear);
  EXPECT_GE(CountLogged("DateTime parse failed with error: "), 2);  // the device's and the invariant culture

  log_.clear();
  EXPECT_EQ(SystemUtils::DateTimeParse("19/06/2024", fallback_), At(2024, 6, 19));
  // One failure instead of at least two: the remembered culture spares the wider search.
  EXPECT_EQ(CountLogged("DateTime parse failed with error: "), 1);
}

// A two-digit year is read within 1950-2049. Each date is three days before its clock, so it is
// kept only when its century is read right.
TEST_F(DateTest, TwoDigitYearsFrom50AreOfThe1900sAndBelowOfThe2000s) {
  SetLanguage("German");
  const std::pair<const char*, int> cases[] = {{"05.06.49", 2049}, {"05.06.50", 1950}, {"05.06.00", 2000},
                                               {"05.06.99", 1999}};
  for (const auto& [text, year] : cases) {
    // The year is copied into the clock because the clock stays installed after this pass of the
    // loop.
    SystemUtils::SetClock([y = year] { return At(y, 6, 8, 12); });
    EXPECT_EQ(SystemUtils::DateTimeParse(text, fallback_), At(year, 6, 5)) << text;
  }
}

TEST_F(DateTest, UnreadableOrStaleDatesGiveTheDefault) {
  EXPECT_EQ(SystemUtils::DateTimeParse("yesterday", fallback_), fallback_);
  EXPECT_EQ(SystemUtils::DateTimeParse("31/31/2024", fallback_), fallback_);
  // Readable, but stale in either order of day and month, so the recency check rejects it.
  EXPECT_EQ(SystemUtils::DateTimeParse("1/5/2020", fallback_), fallback_);
  EXPECT_EQ(SystemUtils::DateTimeParse("garbage"), At(2024, 6, 8, 12));  // now by default
}

}  // namespace
}  // namespace Plumkin::utils_test
