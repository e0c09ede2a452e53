#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/insertion_ordered_map.h"

namespace Plumkin {

// The saved-data file's layout, piece by piece, written and checked in saved_data_format.cpp
// (SavedData::BuildFileText puts it together). A pair's part is: a comma unless it is the first,
// kKeyStart, the key as a JSON string's inside, a quote, kValueStart, the value likewise, a quote,
// kPairEnd.
namespace saved_data_layout {
inline constexpr std::string_view kHead = "{\n\t\"pairs\":[";
inline constexpr std::string_view kKeyStart = "\n\t\t{\n\t\t\t\"k\":\"";
inline constexpr std::string_view kValueStart = ",\n\t\t\t\"v\":\"";
inline constexpr std::string_view kPairEnd = "\n\t\t}";
inline constexpr std::string_view kTail = "\n\t]\n}";
// Appends the part of pair `index` (a comma first, after the first pair). Bytes that are not UTF-8
// are written as U+FFFD and reported.
void AppendPair(std::string& text, std::size_t index, const std::string& key, const std::string& value);
// The whole text (SavedData::BuildFileText), with where each pair's part begins and then where
// the tail does.
std::string WholeText(const InsertionOrderedMap& pairs, std::vector<std::size_t>* starts = nullptr);
// Whether `part` is certainly a valid part for pair `index`, as AppendPair writes one.
bool IsPairPart(std::string_view part, std::size_t index);
// Whether the whole text certainly has the layout WholeText writes (padding after it allowed).
bool IsLaidOut(std::string_view text);
}  // namespace saved_data_layout

// The file text kept from save to save. A save writes and checks again only the parts of the
// pairs added or changed since the last one and copies the others, byte for byte, from the text
// it wrote and checked before, so the result is always what SavedData::BuildFileText writes.
class SavedDataText {
 public:
  struct Built {
    std::string text;  // not yet padded
    bool checked;      // every byte was checked against the layout when it was written
  };
  // Takes the map's changes: the map must be the same one from build to build, or new.
  Built Build(InsertionOrderedMap& pairs);

 private:
  std::string text_;
  std::vector<std::size_t> starts_;  // where each pair's part begins in text_, then where the tail does
  bool checked_ = false;
};

}  // namespace Plumkin
