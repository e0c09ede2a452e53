/*
 * Tells whether a keyword is in the forced or the soft list by comparing its text, case included,
 * with each entry.
 */
#include "sdk/ads/ad_location.h"

#include <algorithm>

namespace Plumkin {
namespace {

// The array length is part of its type, so N lets lists of different sizes share this search.
template <std::size_t N>
bool Contains(const std::array<const AdLocationKeyword*, N>& keywords, std::string_view keyword) {
  return std::any_of(keywords.begin(), keywords.end(),
                     [keyword](const AdLocationKeyword* k) { return k->keyword() == keyword; });
}

}  // namespace

bool AdLocation::IsLocationForced(std::string_view keyword) { return Contains(forced_locations, keyword); }

bool AdLocation::IsLocationSoft(std::string_view keyword) { return Contains(soft_locations, keyword); }

}  // namespace Plumkin
