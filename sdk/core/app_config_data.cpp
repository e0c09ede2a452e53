/*
 * Turns JSON text into the configuration records through one generic reader. ParseRecord parses
 * the text, requires an object at the top and passes a JsonRecordReader to the record's Fields;
 * the reader looks each member up by name, and the Read overload for its C++ type converts the
 * value, recursing into nested records and lists. Exceptions from parsing or reading end in
 * ParseRecord, which returns nothing and reports the message.
 */
#include "sdk/core/app_config_data.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/error.h"

namespace Plumkin {
namespace {

using Json = nlohmann::json;

// Fills a record from one JSON object by member name. Members of an unexpected JSON type are
// skipped, so one odd value never costs the rest of the document.
// A JSON number that is a whole number within 32 bits ("5.0" counts); nothing otherwise.
std::optional<std::int32_t> ToInt32(const Json& value) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Tested first because is_number_integer is also true for unsigned values, and a large one would
  // not fit the signed 64-bit read below.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<std::int32_t>(number);
  } else if (value.is_number_float()) {
    double number = value.get<double>();
    // 5.0 passes, while 5.5 fails the trunc test and 3000000000.0 the range test. The range must
    // be checked before the cast, which is undefined for a double that does not fit.
    if (std::trunc(number) == number && number >= kMin && number <= kMax) return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

class JsonRecordReader {
 public:
  // Only a reference is kept, so the JSON object must outlive the reader.
  explicit JsonRecordReader(const Json& object) : object_(object) {}

  template <class T>
  void Field(const char* name, T& field) {
    auto found = object_.find(name);
    // An absent member leaves the field untouched, which is how the defaults in the records
    // survive.
    if (found != object_.end()) Read(*found, field);
  }

 private:
  static void Read(const Json& value, std::string& field) {
    if (value.is_string()) field = value.get<std::string>();
  }
  // As a non-template, this overload is preferred to the optional record template below, which
  // would look for Fields on std::string.
  static void Read(const Json& value, std::optional<std::string>& field) {
    if (value.is_string()) field = value.get<std::string>();
  }
  static void Read(const Json& value, bool& field) {
    if (value.is_boolean()) field = value.get<bool>();
  }
  static void Read(const Json& value, std::int32_t& field) {
    if (auto number = ToInt32(value)) field = *number;
  }
  static void Read(const Json& value, double& field) {
    if (value.is_number()) field = value.get<double>();
  }
  static void Read(const Json& value, float& field) {
    if (value.is_number()) field = static_cast<float>(value.get<double>());
  }
  template <class Record>
  static void Read(const Json& value, Record& field) {
    if (!value.is_object()) return;
    JsonRecordReader reader(value);
    field.Fields(reader);
  }
  template <class Record>
  static void Read(const Json& value, std::optional<Record>& field) {
    if (!value.is_object()) return;
    // Built aside from defaults, so {} gives a present record with default members, while null
    // leaves the optional as it was.
    Record record;
    Read(value, record);
    field = std::move(record);
  }
  template <class Element>
  static void Read(const Json& value, std::vector<Element>& field) {
    if (!value.is_array()) return;
    // Cleared only once the value is known to be an array; anything else keeps the old contents.
    field.clear();
    for (const Json& element : value) {
      if constexpr (std::is_same_v<Element, std::int32_t>) {
        // Unfit elements are dropped, not replaced: [1, "x", 3] becomes 1 and 3.
        if (auto number = ToInt32(element)) field.push_back(*number);
      } else {
        if (!element.is_object()) continue;
        Element record;
        Read(element, record);
        field.push_back(std::move(record));
      }
    }
  }

  const Json& object_;
};

template <class Record>
std::optional<Record> ParseRecord(std::string_view text, std::string* error) {
  try {
    Json document = Json::parse(text.begin(), text.end());
    // A list or a bare number is valid JSON but has no members to look up.
    if (!document.is_object()) {
      engine::SetError(error, "the document is not a JSON object");
      return std::nullopt;
    }
    Record record;
    JsonRecordReader reader(document);
    record.Fields(reader);
    return record;
  } catch (const std::exception& failure) {
    engine::SetError(error, failure.what());
    return std::nullopt;
  }
}

}  // namespace

std::optional<AppConfigData> AppConfigReader::ParseAppConfigData(std::string_view text, std::string* error) {
  return ParseRecord<AppConfigData>(text, error);
}

std::optional<UDPData> AppConfigReader::ParseUDPData(std::string_view text, std::string* error) {
  return ParseRecord<UDPData>(text, error);
}

}  // namespace Plumkin
