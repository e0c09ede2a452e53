/*
 * Runs MathUtils' number parsing and formatting through the device languages that decide the
 * decimal separator. The tests pass a default that differs from the right answer, so a failed
 * parse cannot look like a success. The culture that MathUtils remembers and the fixture's log
 * outlive a single call, which makes the order of calls matter within a test.
 */
#include <cmath>
#include <limits>

#include "tests/sdk/core/utils_fixture.h"

namespace Plumkin::utils_test {
namespace {

using MathUtilsTest = UtilsTest;

struct ParseCase {
  const char* text;
  double expected;
};

TEST_F(MathUtilsTest, EitherSeparatorAndAnyNumberStyleParseOnEveryDevice) {
  // A single separator is the decimal point in every language, so "1,5" is 1.5 on an English
  // device too. Parentheses and a trailing minus both negate, and a value too large for a double
  // becomes infinity instead of the default.
  const ParseCase cases[] = {
      {"1,5", 1.5},
      {"1.5", 1.5},
      {"  -2.5e3 ", -2500},
      {"+7", 7},
      {"(3)", -3},
      {"5-", -5},
      {"\xC2\xA4"
       "4",
       4},
      {".25", 0.25},
      {"3.", 3},
      {"1E-2", 0.01},
      {"00012", 12},
      {"-0", -0.0},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"Infinity", std::numeric_limits<double>::infinity()},
      {"-infinity", -std::numeric_limits<double>::infinity()},
  };
  for (const char* language : {"English", "German", "French", "Klingon"}) {
    SetLanguage(language);
    for (const ParseCase& c : cases) {
      EXPECT_EQ(MathUtils::ParseDouble(c.text, 99), c.expected) << c.text << " on a " << language << " device";
    }
  }
}

TEST_F(MathUtilsTest, TextThatIsNoNumberGivesTheDefaultAndIsLogged) {
  for (const char* text : {"", "abc", "1.2.3", "1,2,3", "--1", "(1", "1e", "e5", "1 2", "0x10", "1.5 apples"}) {
    EXPECT_EQ(MathUtils::ParseDouble(text, 42.0), 42.0) << text;
  }
  // There are 11 texts and each must log at least once; the count may be higher because each
  // culture that fails can log its own line.
  EXPECT_GE(CountLogged("ParseDouble parse failed with error: "), 11);
}

TEST_F(MathUtilsTest, BothSeparatorsAreReadByTheDeviceCultureFirst) {
  SetLanguage("German");
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1.234,5", 0), 1234.5);
  // The device's own culture read the text, so no fallback is remembered.
  EXPECT_EQ(MathUtils::culture_info(), nullptr);
  EXPECT_EQ(CountLogged("ParseDouble parse failed"), 0);
}

TEST_F(MathUtilsTest, BothSeparatorsFallBackToTheFirstCultureThatReadsThemWhichIsRemembered) {
  SetLanguage("English");
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1.234,5", 0), 1234.5);
  ASSERT_NE(MathUtils::culture_info(), nullptr);
  const CultureInfo* remembered = MathUtils::culture_info();
  EXPECT_EQ(remembered->decimal_separator, ",");
  EXPECT_EQ(remembered->group_separator, ".");

  // Emptying the log limits the next count to one call. The English culture fails once on
  // "2.000,25", then the remembered culture reads it without a new search.
  log_.clear();
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("2.000,25", 0), 2000.25);
  EXPECT_EQ(CountLogged("ParseDouble parse failed"), 1);  // only the device's culture failed
  EXPECT_EQ(MathUtils::culture_info(), remembered);

  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1,234.5", 0), 1234.5);  // the device's own grouping
  EXPECT_EQ(MathUtils::ParseDouble("1,2.3,4", 8), 8);
}

TEST_F(MathUtilsTest, NanIsKeptByParseDoubleButNotByParseFloat) {
  EXPECT_TRUE(std::isnan(MathUtils::ParseDouble("NaN", 1)));
  EXPECT_EQ(MathUtils::ParseFloat("nan", 2.0f), 2.0f);
  EXPECT_EQ(MathUtils::ParseFloat("3,25", 0), 3.25f);
  // 1e39 is above the largest float, about 3.4e38, but within double range, so it narrows to
  // infinity.
  EXPECT_EQ(MathUtils::ParseFloat("1e39", 0), std::numeric_limits<float>::infinity());
  EXPECT_EQ(MathUtils::ParseFloat("x", 4.5f), 4.5f);
  // Only "x" counts here: a NaN is swapped for the default without this log line.
  EXPECT_EQ(CountLogged("ParseFloat parse failed with error: "), 1);
}

TEST_F(MathUtilsTest, FormattedDoublesUseTheDeviceSeparatorAndReadBackExactly) {
  const double values[] = {0.1,
                           1e20,
                           -0.0,
                           123456789.125,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           -1718000000.123456,
                           std::numeric_limits<double>::infinity()};
  for (const char* language : {"English", "German"}) {
    SetLanguage(language);
    for (double value : values) {
      const std::string text = MathUtils::FormatDouble(value);
      EXPECT_EQ(MathUtils::ParseDouble(text, 7), value) << text;
      // -0.0 equals 0.0 under EXPECT_EQ, so a lost sign shows only through signbit.
      EXPECT_EQ(std::signbit(MathUtils::ParseDouble(text, 7)), std::signbit(value)) << text;
    }
  }
  // The loop ended on German, hence the comma.
  EXPECT_EQ(MathUtils::FormatDouble(0.5), "0,5");
  SetLanguage("English");
  EXPECT_EQ(MathUtils::FormatDouble(0.5), "0.5");
  // NaN equals nothing, not even itself, so it could not join the round-trip list above.
  EXPECT_EQ(MathUtils::FormatDouble(std::nan("")), "NaN");
}

}  // namespace
}  // namespace Plumkin::utils_test
