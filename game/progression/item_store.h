#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

// Where the item catalogue keeps the player's progress: the saved lists, the statistics and the
// gem balance, plus the analytics calls of the catalogue. The level and the item screens use the
// saved-data store; tests use the in-memory one.
class ItemStore {
 public:
  virtual ~ItemStore() = default;
  virtual std::string GetString(const std::string& key) const = 0;  // empty when absent
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
  virtual void SetInt(const std::string& key, std::int32_t value) = 0;
  // "Items" / itemID / label ("Unlocked" or "Bought").
  virtual void TrackItemEvent(const std::string& itemID, const std::string& label) = 0;
};

// The app's saved data and web analytics.
class SavedItemStore final : public ItemStore {
 public:
  std::string GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
  void SetInt(const std::string& key, std::int32_t value) override;
  void TrackItemEvent(const std::string& itemID, const std::string& label) override;
};

// A store in memory that records the analytics calls it gets.
class MemoryItemStore final : public ItemStore {
 public:
  std::map<std::string, std::string> strings;
  std::map<std::string, std::int32_t> ints;
  std::vector<std::pair<std::string, std::string>> events;  // itemID, label

  std::string GetString(const std::string& key) const override {
    const auto found = strings.find(key);
    return found == strings.end() ? std::string() : found->second;
  }
  void SetString(const std::string& key, const std::string& value) override { strings[key] = value; }
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override {
    const auto found = ints.find(key);
    return found == ints.end() ? defaultValue : found->second;
  }
  void SetInt(const std::string& key, std::int32_t value) override { ints[key] = value; }
  void TrackItemEvent(const std::string& itemID, const std::string& label) override { events.emplace_back(itemID, label); }
};

}  // namespace game
