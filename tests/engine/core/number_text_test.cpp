/*
 * Checks the engine's own number writing and reading, with std::to_chars and std::from_chars as
 * the reference. For writing, both sides get the same value and the texts must match character for
 * character. For reading, the error code, the number of characters used and the value are checked.
 * The values come from hand-picked lists and a seeded random run.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

template <class T>
std::string Native(T value, bool fixed) {
  char buffer[128];
  auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                      : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class T>
std::string Fallback(T value, bool fixed) {
  char buffer[128];
  // The float is widened to double, so the flag has to say where it came from: 0.1f taken as a
  // double would need 0.10000000149011612 instead of 0.1.
  auto result = engine::ShortestFloatText(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                          std::is_same_v<T, float>, fixed);
  return std::string(buffer, result.ptr);
}

template <class T>
void ExpectSameText(T value) {
  EXPECT_EQ(Fallback(value, false), Native(value, false)) << "shortest of " << value;
  // Fixed notation grows with the value: 1e300 would take 301 digits, more than the 128 characters
  // of the buffers.
  if (std::fabs(value) < 1e15) {
    EXPECT_EQ(Fallback(value, true), Native(value, true)) << "fixed of " << value;
  }
}

// The fallback is what the web build uses; on the desktop it must write exactly what the standard
// library writes.
TEST(NumberText, FallbackWritesWhatTheStandardLibraryWrites) {
  for (double value : {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, 37.5, 100.0, 1e5, 123456.0, 1e20, 1e21, 1e-5, 1e-7,
                       0.000123, 3.14159, 1.0 / 3.0, 2.0 / 3.0, 12.5, 1e300, 5e-324, 1.7976931348623157e308}) {
    ExpectSameText(value);
  }
  for (float value : {0.0f, 1.0f, 0.1f, 0.2f, 37.5f, 100.0f, 1.0f / 3.0f, 16777216.0f, 3.4e38f, 1e-40f, 2.5e-3f}) {
    ExpectSameText(value);
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    // A fraction between -1 and 1 times a power of two from 2^-40 to 2^60 reaches about 1e18, so
    // values can fall on both sides of the limit for fixed text.
    const double wide = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                   std::uniform_int_distribution<int>(-40, 60)(random));
    ExpectSameText(wide);
    ExpectSameText(static_cast<float>(wide));
  }
}

TEST(NumberText, FixedWithDecimals) {
  char buffer[64];
  for (double value : {0.0, 12.5, -3.14159, 2.675, 1e10}) {
    for (int precision : {0, 2, 5}) {
      auto mine = engine::FixedFloatText(buffer, buffer + sizeof buffer, value, precision);
      // Copied out before the next call writes over the same buffer.
      std::string fallback(buffer, mine.ptr);
      auto theirs = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
      EXPECT_EQ(fallback, std::string(buffer, theirs.ptr)) << value << " with " << precision;
    }
  }
}

TEST(NumberText, FallbackReadsWhatTheStandardLibraryReads) {
  struct Case {
    std::string text;
    std::errc error;
    std::size_t used;
  };
  // An exponent without digits is left unread, so "1e" uses 1 character, and "0x10" stops after
  // the 0; "1e999" is out of range but still uses all 5.
  const Case cases[] = {
      {"12.5", std::errc(), 4},    {"-0.25e2x", std::errc(), 7}, {"1e", std::errc(), 1},
      {"inf", std::errc(), 3},     {".5", std::errc(), 2},        {"5.", std::errc(), 2},
      {"+1", std::errc::invalid_argument, 0}, {" 1", std::errc::invalid_argument, 0},
      {"x", std::errc::invalid_argument, 0},  {"", std::errc::invalid_argument, 0},
      {"0x10", std::errc(), 1},    {"1e999", std::errc::result_out_of_range, 5},
  };
  for (const Case& c : cases) {
    double mine = -1;
    auto result = engine::ParseFloatText(c.text.data(), c.text.data() + c.text.size(), mine, false);
    EXPECT_EQ(result.ec, c.error) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(result.ptr - c.text.data()), c.used) << c.text;
    double theirs = -1;
    auto native = std::from_chars(c.text.data(), c.text.data() + c.text.size(), theirs);
    EXPECT_EQ(native.ec, c.error) << c.text;
    if (c.error == std::errc()) {
      EXPECT_EQ(mine, theirs) << c.text;
    }
  }
}

}  // namespace
