// Feeds any bytes to the saved-data reader as a file. Nothing may crash, and whatever it reads
// must survive being written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/core/saved_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<Plumkin::SavedDataParserPairs> records = Plumkin::SavedData::ParseSavedData(text, &error);
  if (!records) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  Plumkin::InsertionOrderedMap pairs;
  for (const Plumkin::SavedDataParserPair& pair : records->pairs) pairs.Set(pair.k, pair.v);
  const std::string written = Plumkin::SavedData::AddPadding(Plumkin::SavedData::BuildFileText(pairs));
  std::optional<Plumkin::SavedDataParserPairs> again = Plumkin::SavedData::ParseSavedData(written);
  if (!again || again->pairs.size() != pairs.size()) std::abort();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (again->pairs[i].k != pairs.entries()[i].first || again->pairs[i].v != pairs.entries()[i].second) std::abort();
  }
  return 0;
}
