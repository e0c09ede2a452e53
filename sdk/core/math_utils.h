#pragma once

#include <string>
#include <string_view>

#include "sdk/core/culture_info.h"

namespace Plumkin {

// Number parsing that copes with either decimal separator whatever the device's locale.
class MathUtils {
 public:
  // Text with both "." and "," is read by the device's culture, then the culture that last
  // worked, then every known culture; other text has "," read as "." and any number style
  // allowed (white space, sign before or after, parentheses, exponent, currency symbol).
  // default_val when nothing parses; a parsed NaN is returned as it is.
  static double ParseDouble(std::string_view double_string, double default_val);
  // The same for a float; a NaN result gives default_val.
  static float ParseFloat(std::string_view float_string, float default_val);

  // The text the app stores for a double: the shortest form that reads back as the same value,
  // with the device culture's decimal separator ("NaN", "Infinity", "-Infinity" for the others).
  static std::string FormatDouble(double val);

  // The culture that last parsed text with both separators; nullptr at start.
  static const CultureInfo* culture_info();
  static void Reset();
};

}  // namespace Plumkin
