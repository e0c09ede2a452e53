#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// A saved item list: item IDs, each followed by ",". Membership and removal work on whole
// members, so "workerA" is never found in, or cut out of, "bigworkerA,".
struct ItemList {
  static constexpr const char* kUnlocked = "UnlockedItems";
  static constexpr const char* kBought = "BoughtItems";
  static constexpr const char* kBench = "BenchItems";
  static constexpr const char* kSelected = "SelectedItems";
  static constexpr const char* kNotificationShown = "NotificationShownItems";

  // The non-empty members in order.
  static std::vector<std::string> Members(std::string_view text);
  static bool Contains(std::string_view text, std::string_view id);
  static std::string Added(std::string_view text, std::string_view id);
  // Every member equal to id taken out; the rest keep their order and their ",".
  static std::string Removed(std::string_view text, std::string_view id);
};

}  // namespace game
