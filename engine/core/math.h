/*
 * Small value types for 2D and 3D vectors and for colours, passed by value and holding no shared
 * state. Color is the form for blending, Color32 the compact form read from hex text, and ToColor
 * and FromColor convert between them.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Compares exactly, with no tolerance for rounding.
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // t is not clamped, so values outside 0 to 1 go past the ends.
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    // Returns the target itself when it is within reach, so repeated steps land on it exactly and
    // do not overshoot. The zero test prevents a division by zero when maxStep is negative.
    if (len <= maxStep || len == 0) return to;
    // From (0,0,0) to (10,0,0) with a step of 4, the factor is 4 / 10 and the result (4,0,0).
    return from + d * (maxStep / len);
  }
};

// Colour with float channels in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Colour with 8 bits per channel, as authored in level files.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Color32 a, Color32 b) = default;
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  // "RRGGBB" or "RRGGBBAA" (no '#'); alpha defaults to opaque.
  static std::optional<Color32> FromHex(std::string_view digits) {
    // The even length also keeps digits[i + 1] in range in the loop below.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    auto nibble = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Six digits fill the first three channels and leave alpha at 255. "FF8000" gives 255, 8 * 16
    // + 0 = 128, 0 and 255.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int hi = nibble(digits[i]), lo = nibble(digits[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color32{channels[0], channels[1], channels[2], channels[3]};
  }
  static Color32 FromColor(Color c) {
    // Clamps before the cast, since a value outside the byte range would not survive it; NaN
    // becomes 0. Rounds to nearest: 0.5 gives 127.5, which becomes 128.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
  }
};

}  // namespace engine
