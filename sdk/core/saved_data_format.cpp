// The saved-data file's text: writing it from the map and reading it back into records.

#include <algorithm>
#include <array>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/saved_data_text.h"

namespace Plumkin {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence that starts at text[i] (a byte of 0x80 or more);
// 0 when it is not one. JSON readers refuse anything else, so such bytes are never written.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(byte(i + k))) return 0;
  }
  return length;
}

// Bytes a JSON string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// Appends `text` as the inside of a JSON string, so that any text reads back as itself. Bytes
// that are not UTF-8 become U+FFFD; the result is true when there were none.
bool AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  bool clean = true;
  const auto plain = [](unsigned char c) { return kPlain[c]; };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = i;
    while (run < text.size() && plain(static_cast<unsigned char>(text[run]))) ++run;
    if (run != i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        clean = false;
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return clean;
}

// Fills the records straight from the parser's events: no document tree is built, nesting costs
// no recursion, and members the records don't name are skipped.
class PairsReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  SavedDataParserPairs records;
  std::string error;

  bool null() override { return Scalar(/*is_null=*/true); }
  bool boolean(bool) override { return Scalar(false); }
  bool number_integer(number_integer_t) override { return Scalar(false); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(false); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(false); }
  bool binary(binary_t&) override { return Scalar(false); }

  bool string(string_t& text) override {
    if (!CheckElement()) return false;
    switch (std::exchange(slot_, Slot::None)) {
      case Slot::Key:
        records.pairs.back().k = std::move(text);
        return true;
      case Slot::Value:
        records.pairs.back().v = std::move(text);
        return true;
      case Slot::PairList:
        return Fail("\"pairs\" is not a list");
      case Slot::None:
        return true;
    }
    return true;
  }

  bool start_object(std::size_t) override {
    if (scopes_.empty()) {
      scopes_.push_back(Scope::Root);
      return true;
    }
    if (scopes_.back() == Scope::PairList) {
      records.pairs.emplace_back();
      scopes_.push_back(Scope::Pair);
      return true;
    }
    if (!Unfilled()) return false;
    scopes_.push_back(Scope::Skipped);
    return true;
  }

  bool key(string_t& name) override {
    switch (scopes_.back()) {
      case Scope::Root:
        slot_ = name == "pairs" ? Slot::PairList : Slot::None;
        break;
      case Scope::Pair:
        slot_ = name == "k" ? Slot::Key : name == "v" ? Slot::Value : Slot::None;
        break;
      default:
        slot_ = Slot::None;
    }
    return true;
  }

  bool start_array(std::size_t) override {
    if (!CheckElement()) return false;
    if (slot_ == Slot::PairList) {
      slot_ = Slot::None;
      records.pairs.clear();  // a repeated "pairs" member replaces the earlier one
      scopes_.push_back(Scope::PairList);
      return true;
    }
    if (!Unfilled()) return false;
    scopes_.push_back(Scope::Skipped);
    return true;
  }

  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  // The parser's own message quotes the text around the fault, which may be the player's data;
  // only where it is is kept.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    if (error.empty()) error_position = position;
    return false;
  }
  std::optional<std::size_t> error_position;

 private:
  enum class Scope { Root, PairList, Pair, Skipped };
  // What the value after the current member name fills.
  enum class Slot { None, PairList, Key, Value };

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  // A value other than an object where it must be one.
  bool CheckElement() {
    if (scopes_.empty()) return Fail("the saved data is not a JSON object");
    if (scopes_.back() == Scope::PairList) return Fail("an element of \"pairs\" is not an object");
    return true;
  }
  // A nested value that fills nothing; a member the records name must not hold one.
  bool Unfilled() {
    switch (std::exchange(slot_, Slot::None)) {
      case Slot::PairList:
        return Fail("\"pairs\" is not a list");
      case Slot::Key:
      case Slot::Value:
        return Fail("a key or value is not text");
      case Slot::None:
        return true;
    }
    return true;
  }
  bool Scalar(bool is_null) {
    if (!CheckElement()) return false;
    Slot slot = std::exchange(slot_, Slot::None);
    if (slot == Slot::None || is_null) return true;  // a null member leaves the record's default
    return Fail(slot == Slot::PairList ? "\"pairs\" is not a list" : "a key or value is not text");
  }
  bool Close() {
    scopes_.pop_back();
    return true;
  }

  std::vector<Scope> scopes_;
  Slot slot_ = Slot::None;
};

// "line L, column C" of a byte offset (the parser's offset is one past the byte it stopped at).
std::string DescribePosition(std::string_view text, std::size_t position) {
  const std::size_t offset = std::min(position == 0 ? 0 : position - 1, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string SavedData::BuildFileText(const InsertionOrderedMap& pairs) { return saved_data_layout::WholeText(pairs); }

std::string saved_data_layout::WholeText(const InsertionOrderedMap& pairs, std::vector<std::size_t>* starts) {
  // Sized once: growing a large text step by step copies it over and over.
  std::size_t size = 32;
  for (const auto& [key, value] : pairs) size += key.size() + value.size() + 32;
  std::string text;
  text.reserve(std::max<std::size_t>(size, SavedData::PADDED_FILE_SIZE));
  text = kHead;
  if (starts) starts->clear();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (starts) starts->push_back(text.size());
    const auto& [key, value] = pairs.entries()[i];
    AppendPair(text, i, key, value);
  }
  if (starts) starts->push_back(text.size());
  text += kTail;
  return text;
}

void saved_data_layout::AppendPair(std::string& text, std::size_t index, const std::string& key,
                                   const std::string& value) {
  if (index > 0) text += ',';
  text += kKeyStart;
  bool clean = AppendJsonString(text, key);
  text += '"';
  text += kValueStart;
  clean = AppendJsonString(text, value) && clean;
  text += '"';
  text += kPairEnd;
  if (!clean) {
    engine::Log::Warning("SavedData: the pair \"" + key +
                         "\" holds bytes that are not UTF-8 text; they are saved as U+FFFD");
  }
}

std::string SavedData::AddPadding(std::string fileData) {
  if (fileData.size() < PADDED_FILE_SIZE) {
    fileData += "\n";
    fileData.append(PADDED_FILE_SIZE - fileData.size(), ' ');
  }
  return fileData;
}

namespace {

// Reads the fixed layout BuildFileText writes, accepting only what is certainly valid JSON of the
// right shape; false says "not sure", never "invalid".
class LayoutCheck {
 public:
  explicit LayoutCheck(std::string_view text) : text_(text) {}

  bool Run() {
    if (!Skip(saved_data_layout::kHead)) return false;
    for (std::size_t i = 0; !Skip(saved_data_layout::kTail); ++i)
      if (!Pair(i == 0)) return false;
    for (; at_ < text_.size(); ++at_)
      if (text_[at_] != ' ' && text_[at_] != '\n' && text_[at_] != '\t' && text_[at_] != '\r') return false;
    return true;
  }

  // One pair's part, the comma before it included unless it is the first.
  bool Pair(bool first) {
    namespace layout = saved_data_layout;
    return (first || Skip(",")) && Skip(layout::kKeyStart) && String() && Skip(layout::kValueStart) && String() &&
           Skip(layout::kPairEnd);
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  bool Skip(std::string_view literal) {
    if (text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }

  // The rest of a string whose opening quote is read, and its closing quote.
  bool String() {
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (kPlain[c]) {
        ++at_;
        continue;
      }
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t length = Utf8SequenceLength(text_, at_);
        if (length == 0) return false;
        at_ += length;
      } else if (c == '\\') {
        if (!Escape()) return false;
      } else {
        ++at_;
      }
    }
    return false;
  }

  // The escapes the writer makes; \u only below 0x80, so no surrogate needs a partner.
  bool Escape() {
    if (at_ + 1 >= text_.size()) return false;
    const char e = text_[at_ + 1];
    if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
      at_ += 2;
      return true;
    }
    if (e != 'u' || at_ + 6 > text_.size() || text_[at_ + 2] != '0' || text_[at_ + 3] != '0') return false;
    const auto hex = [](char h) { return (h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'); };
    if (text_[at_ + 4] > '7' || !hex(text_[at_ + 4]) || !hex(text_[at_ + 5])) return false;
    at_ += 6;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool saved_data_layout::IsLaidOut(std::string_view text) { return LayoutCheck(text).Run(); }

bool saved_data_layout::IsPairPart(std::string_view part, std::size_t index) {
  LayoutCheck check(part);
  return check.Pair(index == 0) && check.AtEnd();
}

bool SavedData::IsValidSavedData(std::string_view text, std::string* error) {
  return saved_data_layout::IsLaidOut(text) || ParseSavedData(text, error).has_value();
}

std::optional<SavedDataParserPairs> SavedData::ParseSavedData(std::string_view text, std::string* error) {
  // The padding is JSON white space; trimming it first spares the parser most of a small file.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  PairsReader reader;
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text, &reader);
  } catch (const std::exception&) {
    reader.error.clear();
  }
  if (parsed && reader.error.empty() && !reader.error_position) return std::move(reader.records);
  if (error != nullptr) {
    if (reader.error_position) {
      *error = "not valid JSON at " + DescribePosition(text, *reader.error_position);
    } else {
      *error = reader.error.empty() ? "the saved data could not be read" : reader.error;
    }
  }
  return std::nullopt;
}

}  // namespace Plumkin
