#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Plumkin {

class AdData;

// The name of a place in the app where an ad may show ("watch_ad_button").
class AdLocationKeyword {
 public:
  AdLocationKeyword() = default;
  explicit AdLocationKeyword(std::string keyword) : keyword_(std::move(keyword)) {}
  const std::string& keyword() const { return keyword_; }
  const std::string& getKeyword() const { return keyword_; }
  bool operator==(const AdLocationKeyword& other) const { return keyword_ == other.keyword_; }

 private:
  std::string keyword_;
};

// One enabled ad of one configured location: what to show there and how it competes with the
// other ready ads of the same location.
struct AdLocation {
  AdLocationKeyword keyword;
  std::int32_t location_id = 0;
  std::int32_t campaign_id = 0;
  std::int32_t ad_id = 0;
  double fill_rate = 0;
  std::int32_t priority = 0;
  AdData* ad = nullptr;  // the slot, owned by the coordinator

  static inline const AdLocationKeyword KEYWORD_START{"start"};
  static inline const AdLocationKeyword KEYWORD_BETWEEN_SCENES{"between_scenes"};
  static inline const AdLocationKeyword KEYWORD_MOVIE_THEATER{"movie_theater"};
  static inline const AdLocationKeyword KEYWORD_SCENE_BANNER{"scene_banner"};
  static inline const AdLocationKeyword KEYWORD_BRANCH_END{"forced"};
  static inline const AdLocationKeyword KEYWORD_PURCHASE_BRANCH{"purchase_branch"};
  static inline const AdLocationKeyword KEYWORD_PURCHASE_UNLOCK_ALL{"purchase_unlock_all"};
  static inline const AdLocationKeyword KEYWORD_PURCHASE_TIME_LIMIT{"purchase_time_limit"};
  static inline const AdLocationKeyword KEYWORD_DRESS_UP_ITEM{"dressup_item"};
  static inline const AdLocationKeyword KEYWORD_DECORATE_ITEM{"decorate_item"};
  static inline const AdLocationKeyword KEYWORD_DRAWING_COLOR{"drawing_color"};
  static inline const AdLocationKeyword KEYWORD_DRAWING_ITEM{"drawing_item"};
  static inline const AdLocationKeyword KEYWORD_MAIN_MAP_PANEL{"main_map_panel"};
  static inline const AdLocationKeyword KEYWORD_MAP_PANEL{"map_panel"};
  static inline const AdLocationKeyword KEYWORD_START_PANEL{"start_panel"};
  static inline const AdLocationKeyword KEYWORD_PURCHASE_LIVE{"purchase_live"};
  static inline const AdLocationKeyword KEYWORD_INCREASE_STATUS{"increase_status"};
  static inline const AdLocationKeyword KEYWORD_DRAG_ITEM{"drag_and_drop_item"};
  static inline const AdLocationKeyword KEYWORD_REWARD_COINS{"reward_coins"};
  static inline const AdLocationKeyword KEYWORD_DOUBLE_COINS{"double_coins"};
  static inline const AdLocationKeyword KEYWORD_TOOL_UNLOCK{"tool_unlock"};
  static inline const AdLocationKeyword KEYWORD_NOT_ENOUGH_COINS{"not_enough_coins"};
  static inline const AdLocationKeyword KEYWORD_TIMED_GIFT{"timed_gift"};
  static inline const AdLocationKeyword KEYWORD_CUSTOM_MORE_APPS{"custom_more_apps"};
  static inline const AdLocationKeyword KEYWORD_WATCH_AD_BUTTON{"watch_ad_button"};
  static inline const AdLocationKeyword KEYWORD_BRANCH_START_END{"branch_start_end"};
  static inline const AdLocationKeyword KEYWORD_DEBUG_CONSOLE{"debug_console"};

  // Shown without the user asking; these obey the forced-ad timers.
  static inline const std::array<const AdLocationKeyword*, 4> forced_locations{
      &KEYWORD_START, &KEYWORD_BETWEEN_SCENES, &KEYWORD_BRANCH_END, &KEYWORD_BRANCH_START_END};
  // The only places a paid (".full") app may show ads.
  static inline const std::array<const AdLocationKeyword*, 4> soft_locations{
      &KEYWORD_START_PANEL, &KEYWORD_MAIN_MAP_PANEL, &KEYWORD_MAP_PANEL, &KEYWORD_MOVIE_THEATER};

  // Every keyword an app may configure, in table order (the debug console's is not one).
  static inline const std::array<const AdLocationKeyword*, 26> all_locations{
      &KEYWORD_START,          &KEYWORD_BETWEEN_SCENES,   &KEYWORD_MOVIE_THEATER,       &KEYWORD_SCENE_BANNER,
      &KEYWORD_BRANCH_END,     &KEYWORD_PURCHASE_BRANCH,  &KEYWORD_PURCHASE_UNLOCK_ALL, &KEYWORD_PURCHASE_TIME_LIMIT,
      &KEYWORD_DRESS_UP_ITEM,  &KEYWORD_DECORATE_ITEM,    &KEYWORD_DRAWING_COLOR,       &KEYWORD_DRAWING_ITEM,
      &KEYWORD_MAIN_MAP_PANEL, &KEYWORD_MAP_PANEL,        &KEYWORD_START_PANEL,         &KEYWORD_PURCHASE_LIVE,
      &KEYWORD_INCREASE_STATUS, &KEYWORD_DRAG_ITEM,       &KEYWORD_REWARD_COINS,        &KEYWORD_DOUBLE_COINS,
      &KEYWORD_TOOL_UNLOCK,    &KEYWORD_NOT_ENOUGH_COINS, &KEYWORD_TIMED_GIFT,          &KEYWORD_CUSTOM_MORE_APPS,
      &KEYWORD_WATCH_AD_BUTTON, &KEYWORD_BRANCH_START_END};

  static bool IsLocationForced(std::string_view keyword);
  static bool IsLocationSoft(std::string_view keyword);
};

// Banner size and position passed into every load.
class AdPreferences {
 public:
  enum class BannerSize : std::int32_t { SMALL = 0, LARGE = 1, SMART = 2 };
  enum class BannerPosition : std::int32_t { TOP = 0, BOTTOM = 1 };

  BannerSize banner_size = BannerSize::SMALL;
  BannerPosition banner_position = BannerPosition::TOP;
};

}  // namespace Plumkin
