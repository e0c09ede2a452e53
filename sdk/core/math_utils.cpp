/*
 * Turns text in differing number conventions into floating-point values, and formats doubles for
 * the device's culture. Parse looks at which separators occur: with both a point and a comma it
 * tries whole cultures in turn, otherwise it treats a comma as a decimal point and reads by the
 * invariant culture. Each attempt runs a fresh NumberReader, which strips the conventions away and
 * converts a canonical text. The culture found by searching the table is shared by later calls
 * until Reset.
 */
#include "sdk/core/math_utils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace Plumkin {
namespace {

// Number styles, as bit flags.
enum Style : unsigned {
  kLeadingWhite = 1u << 0,
  kTrailingWhite = 1u << 1,
  kLeadingSign = 1u << 2,
  kTrailingSign = 1u << 3,
  kParentheses = 1u << 4,
  kDecimalPoint = 1u << 5,
  kThousands = 1u << 6,
  kExponent = 1u << 7,
  kCurrency = 1u << 8,
};
// What a culture's plain number reading allows.
constexpr unsigned kFloatAndThousands =
    kLeadingWhite | kTrailingWhite | kLeadingSign | kDecimalPoint | kExponent | kThousands;
// Used only for the invariant reading, which therefore also takes "5-" and "(5)" as -5.
constexpr unsigned kAnyStyle = kFloatAndThousands | kTrailingSign | kParentheses | kCurrency;

// Null until a search of the table succeeds. It points into the static culture table and is not
// owned.
const CultureInfo* g_culture_info = nullptr;

// Covers the space and the ASCII controls from tab to carriage return. A non-breaking space is not
// white here.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads `text` by one culture's conventions into a number. Builds a canonical text for
// from_chars, which never looks at the process locale.
template <class Number>
class NumberReader {
 public:
  // Keeps a view and a reference, so text and culture must outlive the reader. Read consumes the
  // state, so each reader serves for one call.
  NumberReader(std::string_view text, const CultureInfo& culture, unsigned styles)
      : text_(text), culture_(culture), styles_(styles) {}

  std::optional<Number> Read() {
    // Symbols are matched against the whole text first, whatever the styles, because the digit
    // reader below would reject them.
    if (std::optional<Number> symbol = ReadSymbol()) return symbol;
    if (Allowed(kLeadingWhite)) SkipWhite();
    ReadAffixes(/*leading=*/true);
    if (!ReadDigits()) return std::nullopt;
    ReadAffixes(/*leading=*/false);
    // Still set when "(" found no ")", as in "(5".
    if (openParenthesis_) return std::nullopt;
    if (Allowed(kTrailingWhite)) SkipWhite();
    // Leftover characters reject the text, which is how a wrong culture is noticed: en-US reads
    // "1.234" from "1.234,5" and stops at the comma.
    if (pos_ != text_.size()) return std::nullopt;
    return Convert();
  }

 private:
  bool Allowed(unsigned style) const { return (styles_ & style) != 0; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  bool Consume(std::string_view token) {
    // An empty token would match without advancing, and the digit loop would never end if a group
    // separator were empty.
    if (token.empty() || text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }
  void SkipWhite() {
    while (!AtEnd() && IsWhite(text_[pos_])) ++pos_;
  }

  // "NaN", "Infinity" and their signed forms, in any letter case.
  std::optional<Number> ReadSymbol() const {
    std::string_view trimmed = text_;
    while (!trimmed.empty() && IsWhite(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsWhite(trimmed.back())) trimmed.remove_suffix(1);
    if (EqualsIgnoreCase(trimmed, "NaN")) return std::numeric_limits<Number>::quiet_NaN();
    bool negative = false;
    if (!trimmed.empty() && (trimmed.front() == '-' || trimmed.front() == '+')) {
      negative = trimmed.front() == '-';
      trimmed.remove_prefix(1);
    }
    // The byte sequence is the infinity sign, U+221E.
    if (EqualsIgnoreCase(trimmed, "Infinity") || trimmed == "\xE2\x88\x9E") {
      Number infinity = std::numeric_limits<Number>::infinity();
      return negative ? -infinity : infinity;
    }
    return std::nullopt;
  }

  // Signs, parentheses, currency symbols and the white space between them, before or after the
  // digits; each at most once.
  void ReadAffixes(bool leading) {
    while (!AtEnd()) {
      // hasSign_ is shared by both passes, so "-5-" is refused. An opening parenthesis sets it as
      // well, which rules out "(-5)".
      if (!hasSign_ && Allowed(leading ? kLeadingSign : kTrailingSign) && (text_[pos_] == '-' || text_[pos_] == '+')) {
        negative_ = text_[pos_] == '-';
        hasSign_ = true;
        ++pos_;
      } else if (leading && !hasSign_ && Allowed(kParentheses) && text_[pos_] == '(') {
        openParenthesis_ = negative_ = hasSign_ = true;
        ++pos_;
      } else if (!leading && openParenthesis_ && text_[pos_] == ')') {
        // Only the open flag is cleared; negative_ stays set, so "(5)" ends as -5.
        openParenthesis_ = false;
        ++pos_;
      } else if (!hasCurrency_ && Allowed(kCurrency) && Consume(culture_.currency_symbol)) {
        hasCurrency_ = true;
      } else if ((hasSign_ || hasCurrency_) && IsWhite(text_[pos_]) &&
                 Allowed(leading ? kLeadingWhite : kTrailingWhite)) {
        SkipWhite();
      } else {
        return;
      }
    }
  }

  bool ConsumeGroupSeparator() {
    if (Consume(culture_.group_separator)) return true;
    // Cultures that group with a non-breaking space also accept a plain one.
    bool spaceGrouping = culture_.group_separator == "\xC2\xA0" || culture_.group_separator == "\xE2\x80\xAF";
    // The digit after the space is required so that a trailing space is left for the white-space
    // step. With the fr-FR row, "1 234" is one number, while "12 " stops after the 2.
    if (spaceGrouping && text_[pos_] == ' ' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Collects digits without their separators. Group widths are not checked, so en-US reads
  // "1,2,34.5" as 1234.5. A group separator counts only after a digit, and one digit on either
  // side of the decimal separator is enough: ".5" and "5." both pass, "." does not.
  bool ReadDigits() {
    bool anyDigit = false;
    while (!AtEnd()) {
      if (IsDigit(text_[pos_])) {
        integer_.push_back(text_[pos_++]);
        anyDigit = true;
      } else if (anyDigit && Allowed(kThousands) && ConsumeGroupSeparator()) {
      } else {
        break;
      }
    }
    if (Allowed(kDecimalPoint) && !AtEnd() && Consume(culture_.decimal_separator)) {
      while (!AtEnd() && IsDigit(text_[pos_])) {
        fraction_.push_back(text_[pos_++]);
        anyDigit = true;
      }
    }
    if (!anyDigit) return false;
    if (Allowed(kExponent) && !AtEnd() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      bool exponentNegative = false;
      if (!AtEnd() && (text_[pos_] == '-' || text_[pos_] == '+')) exponentNegative = text_[pos_++] == '-';
      // An "e" without digits rejects the whole text.
      if (AtEnd() || !IsDigit(text_[pos_])) return false;
      // Can reach 999999999 at most, since 99999999 still takes one more digit; later digits are
      // consumed but ignored.
      std::int64_t exponent = 0;
      while (!AtEnd() && IsDigit(text_[pos_])) {
        // Far beyond any finite double either way; clamping keeps the arithmetic in range.
        if (exponent < 100000000) exponent = exponent * 10 + (text_[pos_] - '0');
        ++pos_;
      }
      exponent_ = exponentNegative ? -exponent : exponent;
    }
    return true;
  }

  // Joins the parts into a text such as "1234.5e0". The sign is applied after conversion, so "-0"
  // gives negative zero.
  std::optional<Number> Convert() const {
    std::string canonical = integer_.empty() ? std::string("0") : integer_;
    if (!fraction_.empty()) canonical += "." + fraction_;
    canonical += "e" + std::to_string(exponent_);
    Number value{};
    auto [end, error] = engine::FromChars(canonical.data(), canonical.data() + canonical.size(), value);
    // The error alone does not tell too large from too small. "1e999" has magnitude 1000 and
    // becomes infinity; "1e-999" has -998 and becomes zero.
    if (error == std::errc::result_out_of_range) {
      value = Magnitude() > 0 ? std::numeric_limits<Number>::infinity() : Number{0};
    } else if (error != std::errc() || end != canonical.data() + canonical.size()) {
      return std::nullopt;
    }
    return negative_ ? -value : value;
  }

  // The decimal exponent of the leading significant digit, roughly: above 0 for huge values.
  std::int64_t Magnitude() const {
    std::size_t first = integer_.find_first_not_of('0');
    // "0012e3" gives 3 + (4 - 2) = 5.
    if (first != std::string::npos) return exponent_ + static_cast<std::int64_t>(integer_.size() - first);
    std::size_t leadingZeros = fraction_.find_first_not_of('0');
    // All digits are zero, so the minimum keeps the value from ever being taken as huge.
    if (leadingZeros == std::string::npos) return std::numeric_limits<std::int64_t>::min();
    return exponent_ - static_cast<std::int64_t>(leadingZeros);
  }

  std::string_view text_;
  const CultureInfo& culture_;
  unsigned styles_;
  std::size_t pos_ = 0;
  std::string integer_;
  std::string fraction_;
  std::int64_t exponent_ = 0;
  bool negative_ = false;
  bool hasSign_ = false;
  bool openParenthesis_ = false;
  bool hasCurrency_ = false;
};

// Logs a warning for each culture that fails, so one text may log several even if a later culture
// accepts it.
template <class Number>
std::optional<Number> TryCulture(std::string_view text, const CultureInfo& culture, unsigned styles,
                                 std::string_view log_prefix) {
  std::optional<Number> value = NumberReader<Number>(text, culture, styles).Read();
  if (!value) {
    std::string cultureName = culture.name.empty() ? "invariant" : std::string(culture.name);
    engine::Log::Warning(std::string(log_prefix) + "\"" + std::string(text) + "\" is not a number in the " +
                         cultureName + " culture");
  }
  return value;
}

// Returns nothing when no attempt succeeds, leaving the default to the callers.
template <class Number>
std::optional<Number> Parse(std::string_view text, std::string_view log_prefix) {
  bool hasPoint = text.find('.') != std::string_view::npos;
  bool hasComma = text.find(',') != std::string_view::npos;
  if (hasPoint && hasComma) {
    // Only a culture can tell which of the two separates the decimals.
    if (auto value = TryCulture<Number>(text, CultureInfo::Current(), kFloatAndThousands, log_prefix)) return value;
    if (g_culture_info != nullptr) {
      if (auto value = TryCulture<Number>(text, *g_culture_info, kFloatAndThousands, log_prefix)) return value;
    }
    // On an English device "1.234,5" fails for the first three rows and succeeds as 1234.5 with
    // de-DE, which is then remembered and tried right after the device's culture next time.
    for (const CultureInfo& culture : CultureInfo::All()) {
      if (auto value = TryCulture<Number>(text, culture, kFloatAndThousands, log_prefix)) {
        g_culture_info = &culture;
        return value;
      }
    }
    return std::nullopt;
  }
  // A lone kind of separator is always decimal: "1,234" becomes 1.234, and "1,234,567" is refused
  // because a second point remains.
  std::string normalised(text);
  for (char& c : normalised) {
    if (c == ',') c = '.';
  }
  return TryCulture<Number>(normalised, CultureInfo::Invariant(), kAnyStyle, log_prefix);
}

}  // namespace

// NaN text is passed on as NaN, whereas ParseFloat replaces it with the default.
double MathUtils::ParseDouble(std::string_view double_string, double default_val) {
  return Parse<double>(double_string, "ParseDouble parse failed with error: ").value_or(default_val);
}

// Reads as float directly, so "1e39" overflows to infinity, which is returned rather than the
// default.
float MathUtils::ParseFloat(std::string_view float_string, float default_val) {
  std::optional<float> value = Parse<float>(float_string, "ParseFloat parse failed with error: ");
  if (!value || std::isnan(*value)) return default_val;
  return *value;
}

// Writes no group separators. A German device gets "1,5" for 1.5, which Parse reads back through
// its lone-comma path.
std::string MathUtils::FormatDouble(double val) {
  if (std::isnan(val)) return "NaN";
  if (std::isinf(val)) return val > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, error] = engine::ToChars(buffer, buffer + sizeof buffer, val);
  // A failed conversion gives an empty text.
  std::string text(buffer, error == std::errc() ? end : buffer);
  std::string_view separator = CultureInfo::Current().decimal_separator;
  std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

const CultureInfo* MathUtils::culture_info() { return g_culture_info; }

// The next text with both separators starts again from the device's culture and then the table.
void MathUtils::Reset() { g_culture_info = nullptr; }

}  // namespace Plumkin
