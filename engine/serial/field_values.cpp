/*
 * Converts between Json and the engine's numbers, vectors and colours, and words the errors for
 * values that do not fit. Readers check shape and range and return false without a message; the
 * caller then builds one with Expected or ExpectedFloats and places it with Located. Plain floats,
 * vectors and rotations are narrowed in ToFloat, and colours go through ReadHex or ReadChannels.
 * Number decides how floating-point values are written. A reader that returns false may have
 * changed part of its output, so pass a temporary if the old value matters.
 */
#include "engine/serial/field_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine::field_values {
namespace {

// "#RRGGBB" or "#RRGGBBAA" into bytes; alpha defaults to opaque.
bool ReadHex(const std::string& text, std::uint8_t out[4]) {
  if (text.empty() || text[0] != '#') return false;
  // FromHex gets the digits without the '#', which is required here.
  const auto color = Color32::FromHex(std::string_view(text).substr(1));
  if (!color) return false;
  out[0] = color->r;
  out[1] = color->g;
  out[2] = color->b;
  out[3] = color->a;
  return true;
}

// Three or four numbers, each in [low, high]; the fourth defaults to `high`.
bool ReadChannels(const Json& value, double low, double high, bool integers, double out[4]) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
  // Set before the loop, so a fourth item overwrites it: [1, 0, 0] gets alpha 1 in the 0 to 1
  // range and 255 in the byte range.
  out[3] = high;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& v = value[i];
    // With integers set, even a whole number written as 128.0 is refused.
    if (integers ? !v.is_number_integer() : !v.is_number()) return false;
    out[i] = v.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(out[i] >= low && out[i] <= high)) return false;
  }
  return true;
}

// Numbers beyond float's range are refused rather than turned into infinities.
bool ToFloat(const Json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  // Compared as a double before the cast, since casting a number such as 1e39 to float is
  // undefined. The negation also catches NaN.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// Rounds to significant digits by printing and parsing back. The float 0.1 widens to
// 0.10000000149..., prints as "0.1" at 6 digits and returns as the double 0.1; 1234567 becomes
// 1234570. Both calls follow the same locale, so the decimal point agrees.
double Round(double value, int digits) {
  if (value == 0) return 0;  // also turns -0 into 0
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return std::strtod(text, nullptr);
}

Json Number(double value, int digits, Precision precision) {
  // JSON has no infinity or NaN, so these are written as null.
  if (!std::isfinite(value)) return nullptr;
  return precision == Precision::Exact ? value : Round(value, digits);
}

}  // namespace

std::string Located(std::string_view file, std::string_view object, std::string_view component, std::string_view field,
                    std::string_view message) {
  std::string out(file);
  std::string where;
  // Adds one labelled part and puts a comma before it unless it is the first.
  auto add = [&](std::string_view label, std::string_view value) {
    if (value.empty()) return;
    where += where.empty() ? "" : ", ";
    where.append(label).append(" '").append(value).append("'");
  };
  add("object", object);
  add("component", component);
  add("field", field);
  // The colon appears only after existing text: with no file and no parts, the result is the bare
  // message.
  if (!where.empty()) out += (out.empty() ? "" : ": ") + where;
  out += (out.empty() ? "" : ": ");
  out += message;
  return out;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::string: {
      std::string text = value.dump();
      if (text.size() > 40) {
        // The dump begins with a quote, and cutting may drop the closing one, so it is added back
        // after the dots. At most 36 bytes plus 4 remain, which keeps within the 40 allowed above.
        std::size_t cut = 36;
        while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        text = text.substr(0, cut) + "...\"";
      }
      return text;
    }
    default:
      return value.dump();
  }
}

std::string Expected(std::string_view what, const Json& got) {
  return "expected " + std::string(what) + ", got " + Describe(got);
}

// Reading [1, "a", 2] as a Vec3 adds (item 1 is "a", not a number). An array whose items are all
// fine but whose length is wrong gets the plain message.
std::string ExpectedFloats(std::string_view what, const Json& got) {
  auto problem = [](const Json& v) -> std::string {
    if (!v.is_number()) return Describe(v) + ", not a number";
    if (float f; !ToFloat(v, f)) return v.dump() + ", beyond the float range";
    return "";
  };
  std::string message = Expected(what, got);
  if (got.is_number()) {
    if (float f; !ToFloat(got, f)) message += " (beyond the float range)";
  } else if (got.is_array()) {
    for (std::size_t i = 0; i < got.size(); ++i)
      if (auto why = problem(got[i]); !why.empty()) return message + " (item " + std::to_string(i) + " is " + why + ")";
  }
  return message;
}

bool ReadNumber(const Json& value, double& out) {
  if (!value.is_number()) return false;
  out = value.get<double>();
  return true;
}

bool ReadInt32(const Json& value, std::int32_t& out) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Tested first because is_number_integer is also true for unsigned values. Comparing as uint64
  // keeps a huge value from wrapping negative: 2147483648 is refused here.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMax)) return false;
    out = static_cast<std::int32_t>(v);
  } else if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < kMin || v > kMax) return false;
    out = static_cast<std::int32_t>(v);
  } else if (value.is_number_float()) {
    // 3.0 is as good as 3; 3.5 is not.
    auto v = value.get<double>();
    // NaN differs from its own floor, and infinity fails the range test, so neither reaches the
    // cast.
    if (v != std::floor(v) || v < kMin || v > kMax) return false;
    out = static_cast<std::int32_t>(v);
  } else {
    return false;
  }
  return true;
}

bool ReadFloat(const Json& value, float& out) { return ToFloat(value, out); }

bool ReadVec2(const Json& value, Vec2& out) {
  return value.is_array() && value.size() == 2 && ToFloat(value[0], out.x) && ToFloat(value[1], out.y);
}

bool ReadVec3(const Json& value, Vec3& out, float defaultZ) {
  if (!value.is_array() || (value.size() != 2 && value.size() != 3)) return false;
  // Stays in place when the array has two items.
  out.z = defaultZ;
  return ToFloat(value[0], out.x) && ToFloat(value[1], out.y) && (value.size() == 2 || ToFloat(value[2], out.z));
}

bool ReadRotation(const Json& value, Vec3& out) {
  if (value.is_number()) {
    out = {};
    return ToFloat(value, out.z);
  }
  // The size is checked here as well, because ReadVec3 would accept two numbers and [10, 20] is
  // not a rotation.
  return value.is_array() && value.size() == 3 && ReadVec3(value, out, 0);
}

bool ReadColor(const Json& value, Color& out) {
  if (value.is_string()) {
    std::uint8_t bytes[4];
    if (!ReadHex(value.get<std::string>(), bytes)) return false;
    out = Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
    return true;
  }
  double c[4];
  if (!ReadChannels(value, 0, 1, false, c)) return false;
  out = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
  return true;
}

bool ReadColor32(const Json& value, Color32& out) {
  std::uint8_t bytes[4];
  if (value.is_string()) {
    if (!ReadHex(value.get<std::string>(), bytes)) return false;
  } else {
    double c[4];
    if (!ReadChannels(value, 0, 255, true, c)) return false;
    // Exact, as ReadChannels let through only integers from 0 to 255.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(c[i]);
  }
  out = {bytes[0], bytes[1], bytes[2], bytes[3]};
  return true;
}

Json WriteFloat(float value, Precision precision) { return Number(value, 6, precision); }
Json WriteDouble(double value, Precision precision) { return Number(value, 10, precision); }

Json WriteVec2(Vec2 value, Precision precision) {
  return Json::array({WriteFloat(value.x, precision), WriteFloat(value.y, precision)});
}

Json WriteVec3(Vec3 value, Precision precision) {
  return Json::array({WriteFloat(value.x, precision), WriteFloat(value.y, precision), WriteFloat(value.z, precision)});
}

// The short form is used when x and y are both zero: (0, 0, 90) becomes 90, (10, 0, 90) stays an
// array. ReadRotation accepts either.
Json WriteRotation(Vec3 value, Precision precision) {
  if (value.x == 0 && value.y == 0) return WriteFloat(value.z, precision);
  return WriteVec3(value, precision);
}

Json WriteColor(Color value, Precision precision) {
  return Json::array({WriteFloat(value.r, precision), WriteFloat(value.g, precision), WriteFloat(value.b, precision),
                      WriteFloat(value.a, precision)});
}

std::string WriteColor32(Color32 value) {
  // Nine characters and the terminator. Alpha is written even when opaque, so red is #FF0000FF.
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", value.r, value.g, value.b, value.a);
  return text;
}

}  // namespace engine::field_values
