#pragma once

#include <charconv>
#include <type_traits>

// Locale-free number text. Integers use <charconv> everywhere. Floating-point numbers use it where
// the standard library has it; the web build's library lacks floating-point to_chars/from_chars,
// and there the fallbacks below give the same text and the same parse.
namespace engine {

std::to_chars_result ShortestFloatText(char* first, char* last, double value, bool isFloat, bool fixedOnly);
std::to_chars_result FixedFloatText(char* first, char* last, double value, int precision);
std::from_chars_result ParseFloatText(const char* first, const char* last, double& value, bool isFloat);

#if defined(__EMSCRIPTEN__)
inline constexpr bool kNativeFloatCharconv = false;
#else
inline constexpr bool kNativeFloatCharconv = true;
#endif

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  if constexpr (std::is_floating_point_v<T> && !kNativeFloatCharconv) {
    return ShortestFloatText(first, last, static_cast<double>(value), std::is_same_v<T, float>, false);
  } else {
    return std::to_chars(first, last, value);
  }
}

// Fixed notation: with a precision, that many decimals; without, the shortest text that reads back.
template <class T>
std::to_chars_result ToCharsFixed(char* first, char* last, T value, int precision = -1) {
  static_assert(std::is_floating_point_v<T>);
  if constexpr (!kNativeFloatCharconv) {
    if (precision >= 0) return FixedFloatText(first, last, static_cast<double>(value), precision);
    return ShortestFloatText(first, last, static_cast<double>(value), std::is_same_v<T, float>, true);
  } else {
    if (precision >= 0) return std::to_chars(first, last, value, std::chars_format::fixed, precision);
    return std::to_chars(first, last, value, std::chars_format::fixed);
  }
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T> && !kNativeFloatCharconv) {
    double parsed = 0;
    std::from_chars_result result = ParseFloatText(first, last, parsed, std::is_same_v<T, float>);
    if (result.ec == std::errc()) value = static_cast<T>(parsed);
    return result;
  } else {
    return std::from_chars(first, last, value);
  }
}

}  // namespace engine
