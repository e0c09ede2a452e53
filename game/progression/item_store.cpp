/*
 * Forwards each call straight to the app's static saved-data and analytics functions and keeps no
 * state of its own, which is why a caller can create a short-lived instance wherever it needs one.
 */
#include "game/progression/item_store.h"

#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace game {

std::string SavedItemStore::GetString(const std::string& key) const { return Plumkin::SavedData::GetString(key, ""); }

void SavedItemStore::SetString(const std::string& key, const std::string& value) {
  Plumkin::SavedData::SetString(key, value);
}

std::int32_t SavedItemStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  return Plumkin::SavedData::GetInt(key, defaultValue);
}

void SavedItemStore::SetInt(const std::string& key, std::int32_t value) { Plumkin::SavedData::SetInt(key, value); }

// The "Items" category is fixed here; callers supply only the ID and the label.
void SavedItemStore::TrackItemEvent(const std::string& itemID, const std::string& label) {
  Plumkin::GoogleAnalytics::TrackEvent("Items", itemID, label);
}

}  // namespace game
