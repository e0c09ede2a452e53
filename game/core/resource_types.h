#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/fields.h"

namespace game {

enum class ResourceTypes : std::int32_t {
  wood = 0,
  metal = 1,
  rail = 2,
  diamond = 3,
  sand = 4,
  glass = 5,
  mushroomFood = 6
};

inline constexpr std::array<std::string_view, 7> kResourceTypesNames = {"wood", "metal", "rail",        "diamond",
                                                                        "sand", "glass", "mushroomFood"};
inline std::span<const std::string_view> EnumNames(ResourceTypes) { return kResourceTypesNames; }
std::string_view ToString(ResourceTypes kind);

// Reading a kind that a count map does not hold: the level data is missing that kind.
class MissingResourceKind : public std::out_of_range {
 public:
  explicit MissingResourceKind(ResourceTypes kind);
};

// Counts per resource kind, iterated in the order the kinds were added (catalogue order for the
// maps a ledger makes). Reading an absent kind throws MissingResourceKind; Add refuses a kind that
// is already present; Set overwrites, or appends a kind that is absent.
class ResourceCountMap {
 public:
  struct Entry {
    ResourceTypes resourceType = ResourceTypes::wood;
    std::int32_t count = 0;
    void Fields(engine::FieldVisitor& v) {
      RB_FIELD(v, resourceType);
      RB_FIELD(v, count);
    }
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  ResourceCountMap() = default;
  ResourceCountMap(std::initializer_list<std::pair<ResourceTypes, std::int32_t>> entries);
  ResourceCountMap(const ResourceCountMap& other) : entries_(other.entries_) { Touch(); }
  ResourceCountMap(ResourceCountMap&& other) noexcept : entries_(std::move(other.entries_)) { Touch(); }
  ResourceCountMap& operator=(const ResourceCountMap& other) {
    entries_ = other.entries_;
    Touch();
    return *this;
  }
  ResourceCountMap& operator=(ResourceCountMap&& other) noexcept {
    entries_ = std::move(other.entries_);
    Touch();
    return *this;
  }

  std::int32_t operator[](ResourceTypes kind) const { return entries_[IndexOf(kind)].count; }
  std::int32_t& operator[](ResourceTypes kind) {
    Touch();
    return entries_[IndexOf(kind)].count;
  }
  void Add(ResourceTypes kind, std::int32_t count);
  void Set(ResourceTypes kind, std::int32_t count);
  bool ContainsKey(ResourceTypes kind) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::int32_t Sum() const;

  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }
  auto begin() {
    Touch();
    return entries_.begin();
  }
  auto end() { return entries_.end(); }

  // The authored form: a list of {resourceType, count} records.
  std::vector<Entry>& entries() {
    Touch();
    return entries_;
  }
  friend bool operator==(const ResourceCountMap& a, const ResourceCountMap& b) { return a.entries_ == b.entries_; }

  // Grows with every access that may change any count map, so a cache drawn from counts can tell
  // when it may be out of date without watching each map.
  static std::uint64_t WriteGeneration() { return writeGeneration_; }

 private:
  std::size_t IndexOf(ResourceTypes kind) const;
  static void Touch() { ++writeGeneration_; }

  std::vector<Entry> entries_;
  static inline std::uint64_t writeGeneration_ = 0;
};

}  // namespace game
