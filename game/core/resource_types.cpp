/*
 * Keeps resource counts in a vector of entries searched from the front, so iteration follows
 * insertion order. Lookups go through IndexOf, which throws for an absent kind, while Add and Set
 * keep each kind to one entry. Both call Touch before they change anything, which moves on the
 * write generation shared by all maps.
 */
#include "game/core/resource_types.h"

#include <algorithm>
#include <numeric>

namespace game {
std::string_view ToString(ResourceTypes kind) {
  const auto i = static_cast<std::size_t>(kind);
  // The cast turns a negative value into a huge index, so -1 fails the bound check just as 7 does,
  // and both give "unknown".
  return i < kResourceTypesNames.size() ? kResourceTypesNames[i] : std::string_view("unknown");
}

MissingResourceKind::MissingResourceKind(ResourceTypes kind)
    : std::out_of_range("resource kind '" + std::string(ToString(kind)) + "' is not in this level's catalogue") {}

ResourceCountMap::ResourceCountMap(std::initializer_list<std::pair<ResourceTypes, std::int32_t>> entries) {
  for (auto& [kind, count] : entries) Add(kind, count);
}

std::size_t ResourceCountMap::IndexOf(ResourceTypes kind) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [kind](const Entry& e) { return e.resourceType == kind; });
  if (it == entries_.end()) throw MissingResourceKind(kind);
  return static_cast<std::size_t>(it - entries_.begin());
}

bool ResourceCountMap::ContainsKey(ResourceTypes kind) const {
  return std::any_of(entries_.begin(), entries_.end(), [kind](const Entry& e) { return e.resourceType == kind; });
}

void ResourceCountMap::Add(ResourceTypes kind, std::int32_t count) {
  // Checked before Touch, so a refused duplicate leaves both the entries and the write generation
  // as they were.
  if (ContainsKey(kind))
    throw std::invalid_argument("resource kind '" + std::string(ToString(kind)) + "' is listed twice");
  Touch();
  entries_.push_back({kind, count});
}

void ResourceCountMap::Set(ResourceTypes kind, std::int32_t count) {
  if (ContainsKey(kind)) {
    (*this)[kind] = count;
  } else {
    Touch();
    entries_.push_back({kind, count});
  }
}

std::int32_t ResourceCountMap::Sum() const {
  return std::accumulate(entries_.begin(), entries_.end(), 0,
                         [](std::int32_t s, const Entry& e) { return s + e.count; });
}

}  // namespace game
