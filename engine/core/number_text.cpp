/*
 * Turns floating-point numbers into text and back with the C library, reporting results the way
 * <charconv> does. For the shortest text, the value is reduced to its significant digits and a
 * decimal exponent, laid out in fixed and scientific form, and the shorter one is copied out.
 * Parsing first finds where the number ends by its own grammar, then hands just that part to
 * strtof or strtod. Sign, infinity and NaN are dealt with before any digits are produced.
 */
#include "engine/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  // All or nothing: text that does not fit leaves the range untouched. An exact fit is accepted,
  // as no terminating null is written.
  if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool RoundTrips(const char* text, double value, bool isFloat) {
  // Parsed straight to float, because going through double would round twice and could give a
  // neighbouring float.
  if (isFloat) return std::strtof(text, nullptr) == static_cast<float>(value);
  return std::strtod(text, nullptr) == value;
}

// The fewest significant digits that read back as the same number, and the decimal exponent of
// the first of them.
void ShortestDigits(double magnitude, bool isFloat, std::string& digits, int& exponent) {
  // Nine significant digits identify any float and seventeen any double, so the last attempt needs
  // no check.
  const int maxDigits = isFloat ? 9 : 17;
  char buffer[64];
  for (int count = 1; count <= maxDigits; ++count) {
    // %e prints one digit before the point, hence count - 1 decimals. The float nearest 0.1
    // already reads back from "1e-01", giving digits "1" and exponent -1.
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, magnitude);
    if (count == maxDigits || RoundTrips(buffer, magnitude, isFloat)) break;
  }
  const char* mark = std::strchr(buffer, 'e');
  exponent = std::atoi(mark + 1);
  digits.clear();
  for (const char* c = buffer; c < mark; ++c) {
    if (*c != '.') digits += *c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string FixedForm(double magnitude, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  // The digits end at or before the units place: 1500 has digits "15" and exponent 3, so there is
  // no fraction to write.
  if (exponent >= count - 1) {
    // A whole number: its exact digits, which read back as well as padding zeros and are closer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return buffer;
  }
  std::string text;
  if (exponent >= 0) {
    // The point falls inside the digits: "125" with exponent 1 becomes "12.5".
    text.assign(digits, 0, static_cast<std::size_t>(exponent + 1));
    text += '.';
    text.append(digits, static_cast<std::size_t>(exponent + 1));
  } else {
    // The number is below one: "125" with exponent -3 needs 3 - 1 = 2 zeros after the point and
    // becomes "0.00125".
    text = "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  }
  return text;
}

std::string ScientificForm(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1);
  }
  char tail[16];
  // At least two exponent digits, as to_chars writes them: "125" with exponent 1 becomes
  // "1.25e+01".
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return text + tail;
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    // Setting bit 0x20 lowers an ASCII letter, so word must be given in lower case. The bound is
    // tested before the character is read.
    if (p >= last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// The end of the longest prefix that reads as a number the way from_chars reads it (an optional
// minus, no plus, no blanks, no hexadecimal), or nullptr when there is none.
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  // The longer word goes first, or "infinity" would end after "inf".
  if (StartsWithNoCase(p, last, "infinity")) return p + 8;
  if (StartsWithNoCase(p, last, "inf")) return p + 3;
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    const char* q = p;
    // A bracketed suffix counts only when it is closed; otherwise the number ends right after
    // "nan".
    if (q < last && *q == '(') {
      ++q;
      while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q < last && *q == ')') return q + 1;
    }
    return p;
  }
  // Counts digits on both sides of the point, so "5." and ".5" are numbers but "." and "-" are
  // not.
  int digitCount = 0;
  while (p < last && *p >= '0' && *p <= '9') ++p, ++digitCount;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digitCount;
  }
  if (digitCount == 0) return nullptr;
  if (p < last && (*p == 'e' || *p == 'E')) {
    // Looks ahead with q and moves p only once a digit is found, so "2e+" ends after the 2.
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && *q >= '0' && *q <= '9') {
      while (q < last && *q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  return p;
}

}  // namespace

std::to_chars_result ShortestFloatText(char* first, char* last, double value, bool isFloat, bool fixedOnly) {
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
  // signbit also catches negative zero, which a comparison with zero would miss; it is written as
  // "-0".
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return Copy(first, last, sign + "inf");
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), isFloat, digits, exponent);
  const std::string fixed = FixedForm(std::fabs(value), digits, exponent);
  if (fixedOnly) return Copy(first, last, sign + fixed);
  const std::string scientific = ScientificForm(digits, exponent);
  // Fixed form wins a tie: 10000 stays as it is against "1e+04", while 100000 becomes "1e+05".
  return Copy(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::to_chars_result FixedFloatText(char* first, char* last, double value, int precision) {
  char buffer[512];
  const int written = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  // snprintf returns the length it needed, so a value at or above the buffer size means the text
  // was cut.
  if (written < 0 || written >= static_cast<int>(sizeof buffer)) return {last, std::errc::value_too_large};
  return Copy(first, last, std::string(buffer, static_cast<std::size_t>(written)));
}

std::from_chars_result ParseFloatText(const char* first, const char* last, double& value, bool isFloat) {
  const char* end = NumberEnd(first, last);
  if (end == nullptr) return {first, std::errc::invalid_argument};
  // The copy supplies the terminating null and keeps strtod from reading further than NumberEnd
  // allows: of "0x10" just the 0 is parsed.
  const std::string text(first, end);
  // The conversion sets errno on failure but does not clear it on success, so an old ERANGE would
  // look like a new one.
  errno = 0;
  const double parsed = isFloat ? static_cast<double>(std::strtof(text.c_str(), nullptr)) : std::strtod(text.c_str(), nullptr);
  // value keeps its old content, yet the returned pointer is past the number so the caller can go
  // on from there.
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace engine
