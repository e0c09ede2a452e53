#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/serial/scene_model.h"

namespace engine::field_values {

// "file: object 'A/B', component 'T', field 'f': message", leaving out the parts that are empty.
std::string Located(std::string_view file, std::string_view object, std::string_view component, std::string_view field,
                    std::string_view message);
// A short description of a value for "expected X, got Y" messages.
std::string Describe(const Json& value);
std::string Expected(std::string_view what, const Json& got);
// Expected, for values read as floats: adds which number is not one ("item 0 is "NaN", not a
// number") or does not fit a float, so that a bad element is named rather than the whole list.
std::string ExpectedFloats(std::string_view what, const Json& got);

// Readers: false when the value has the wrong shape (the caller names what was expected).
bool ReadNumber(const Json& value, double& out);
bool ReadInt32(const Json& value, std::int32_t& out);
bool ReadFloat(const Json& value, float& out);  // refuses numbers beyond float's range
bool ReadVec2(const Json& value, Vec2& out);
// [x, y] or [x, y, z]; a missing z takes defaultZ.
bool ReadVec3(const Json& value, Vec3& out, float defaultZ);
// A single number is a rotation about z.
bool ReadRotation(const Json& value, Vec3& out);
bool ReadColor(const Json& value, Color& out);
bool ReadColor32(const Json& value, Color32& out);

inline constexpr std::string_view kExpectVec2 = "[x, y]";
inline constexpr std::string_view kExpectVec3 = "[x, y] or [x, y, z]";
inline constexpr std::string_view kExpectRotation = "a number (degrees about z) or [x, y, z]";
inline constexpr std::string_view kExpectColor = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1)";
inline constexpr std::string_view kExpectColor32 =
    "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 255)";

// Writers. Rounded numbers keep 6 significant digits for floats and 10 for doubles, so that dumps
// of the same run read the same; exact ones keep every bit (used when cloning).
enum class Precision { Rounded, Exact };
Json WriteFloat(float value, Precision precision);
Json WriteDouble(double value, Precision precision);
Json WriteVec2(Vec2 value, Precision precision);
Json WriteVec3(Vec3 value, Precision precision);
Json WriteRotation(Vec3 value, Precision precision);
Json WriteColor(Color value, Precision precision);
std::string WriteColor32(Color32 value);  // "#RRGGBBAA"

}  // namespace engine::field_values
