#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Plumkin {

// The records of the downloaded configuration. Member names are the JSON member names; each
// record lists its members once, in Fields, which drives reading. A member that is absent, null or
// of another JSON type keeps the default written here; members no record names are ignored.
// Absent text reads as empty text, except where a field is optional because "absent" means
// something of its own.

struct AppConfigInfo {
  std::string bundle_id;
  std::string title;
  std::string updated;
  std::string updated_readable;
  std::string production_app_id;
  std::string app_version;
  std::string platform;
  std::string country;  // country code; A/B tests compare it

  template <class V>
  void Fields(V& v) {
    v("bundle_id", bundle_id);
    v("title", title);
    v("updated", updated);
    v("updated_readable", updated_readable);
    v("production_app_id", production_app_id);
    v("app_version", app_version);
    v("platform", platform);
    v("country", country);
  }
};

// One ad slot at a placement.
struct AppConfigAd {
  std::int32_t campaign_id = 0;
  std::int32_t ad_id = 0;
  std::int32_t ad_network_id = 0;
  std::int32_t fill_rate = 0;
  std::int32_t priority = 0;
  bool enabled = false;
  std::string key;
  std::string key_no_comp;
  std::string type;

  template <class V>
  void Fields(V& v) {
    v("campaign_id", campaign_id);
    v("ad_id", ad_id);
    v("ad_network_id", ad_network_id);
    v("fill_rate", fill_rate);
    v("priority", priority);
    v("enabled", enabled);
    v("key", key);
    v("key_no_comp", key_no_comp);
    v("type", type);
  }
};

// One ad placement.
struct AppConfigLocation {
  std::string keyword;
  std::int32_t location_id = 0;
  std::vector<AppConfigAd> ad;

  template <class V>
  void Fields(V& v) {
    v("keyword", keyword);
    v("location_id", location_id);
    v("ad", ad);
  }
};

struct AppConfigAdNetworkSettings {
  bool enabled = false;
  std::string key1;
  std::string key2;
  std::string key3;
  std::string key1_no_comp;
  std::string key2_no_comp;
  std::string key3_no_comp;
  std::int32_t test_mode = 0;
  bool allow_no_comp = false;
  std::int32_t max_interstitial_attempts = -1;
  std::int32_t max_interstitial_video_attempts = -1;
  std::int32_t max_rewarded_video_attempts = -1;
  std::int32_t max_panel_attempts = -1;
  std::int32_t max_banner_attempts = -1;

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("key1", key1);
    v("key2", key2);
    v("key3", key3);
    v("key1_no_comp", key1_no_comp);
    v("key2_no_comp", key2_no_comp);
    v("key3_no_comp", key3_no_comp);
    v("test_mode", test_mode);
    v("allow_no_comp", allow_no_comp);
    v("max_interstitial_attempts", max_interstitial_attempts);
    v("max_interstitial_video_attempts", max_interstitial_video_attempts);
    v("max_rewarded_video_attempts", max_rewarded_video_attempts);
    v("max_panel_attempts", max_panel_attempts);
    v("max_banner_attempts", max_banner_attempts);
  }
};

struct AppConfigAdNetwork {
  std::int32_t ad_network_id = 0;
  std::string keyword;
  std::string title;
  // Absent settings mean the network is not switched off.
  std::optional<AppConfigAdNetworkSettings> settings;

  template <class V>
  void Fields(V& v) {
    v("ad_network_id", ad_network_id);
    v("keyword", keyword);
    v("title", title);
    v("settings", settings);
  }
};

struct AppConfigAdPriorities {
  std::string type;
  std::int32_t campaign_id = 0;
  std::string campaign_title;
  std::int32_t campaign_priority = 0;
  std::vector<std::int32_t> ad_networks;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("campaign_id", campaign_id);
    v("campaign_title", campaign_title);
    v("campaign_priority", campaign_priority);
    v("ad_networks", ad_networks);
  }
};

struct AppConfigABTestVariant {
  std::int32_t variant_id = 0;
  std::string parameters;

  template <class V>
  void Fields(V& v) {
    v("variant_id", variant_id);
    v("parameters", parameters);
  }
};

struct AppConfigABTest {
  std::int32_t test_id = 0;
  double percentage = 0;  // share of new players, as a fraction of 1
  std::vector<AppConfigABTestVariant> variants;

  template <class V>
  void Fields(V& v) {
    v("test_id", test_id);
    v("percentage", percentage);
    v("variants", variants);
  }
};

struct AppConfigABTests {
  // "ALL", or country codes separated by ";". Absent: every country.
  std::optional<std::string> enabled_countries;
  std::vector<AppConfigABTest> tests;

  template <class V>
  void Fields(V& v) {
    v("enabled_countries", enabled_countries);
    v("tests", tests);
  }
};

struct AppConfigSettings {
  // structure
  std::vector<AppConfigAdPriorities> ad_priorities;
  std::optional<AppConfigABTests> ab_tests;
  std::string adjust_app_token;

  // own ad network
  bool plumkin_ads_debug_enabled = false;
  std::int32_t plumkin_ads_cache_idle_timeout = 0;
  std::int32_t plumkin_ads_cache_failed_timeout = 0;
  std::int32_t plumkin_ads_cache_handle_timeout = 0;
  std::int32_t plumkin_ads_connection_speed_limit = 0;
  std::int32_t plumkin_ads_connection_timeout = 0;
  std::string plumkin_ads_speed_test_packet_url;
  std::int32_t plumkin_ads_speed_test_packet_size = 0;
  std::string plumkin_ads_vast_url;
  std::int32_t plumkin_ads_cache_static_limit = 0;
  std::int32_t plumkin_ads_cache_video_limit = 0;
  std::int32_t plumkin_ads_cache_panel_limit = 0;
  bool plumkin_ads_auto_cache_static_enabled = false;
  bool plumkin_ads_auto_cache_video_enabled = false;
  bool plumkin_ads_auto_cache_panel_enabled = false;
  std::string plumkin_ads_install_tracking_url;
  bool plumkin_ads_closable_video_enabled = false;
  std::int32_t plumkin_ads_video_interstitial_duration = 0;
  bool plumkin_ads_capping_campaign_capping_enabled = false;
  bool plumkin_ads_capping_creative_capping_enabled = false;
  bool plumkin_ads_capping_game_capping_enabled = false;
  bool plumkin_ads_campaigns_in_a_row_capping_enabled = false;
  bool plumkin_ads_capping_creative_in_a_row_capping_enabled = false;
  bool plumkin_ads_capping_game_in_a_row_capping_enabled = false;
  bool plumkin_ads_capping_max_campaigns_per_session_capping_enabled = false;
  bool plumkin_ads_capping_max_creatives_per_session_capping_enabled = false;
  bool plumkin_ads_capping_max_game_per_session_capping_enabled = false;
  bool plumkin_ads_capping_campaigns_capped_by_ad_type = false;
  bool plumkin_ads_capping_creatives_capped_by_ad_type = false;
  bool plumkin_ads_capping_games_by_ad_type = false;
  std::int32_t plumkin_ads_capping_limit_campaigns_in_a_row = 0;
  std::int32_t plumkin_ads_capping_limit_creatives_in_a_row = 0;
  std::int32_t plumkin_ads_capping_limit_games_in_row = 0;
  std::int32_t plumkin_ads_capping_by_campaign_limit = 0;
  std::int32_t plumkin_ads_capping_by_creative_limit = 0;
  std::int32_t plumkin_ads_capping_by_game_limit = 0;
  std::string plumkin_ads_shared_data_suite_name;
  bool plumkin_ads_singular_enabled = false;

  // ads and trackers
  bool ads_enabled = false;
  bool ad_tracker_enabled = false;
  std::string ad_tracker_link;
  std::int32_t branch_lock_with_video_ad_timeout = 0;
  bool branch_tracker_enabled = false;
  std::int32_t branch_video_ad_count = 0;
  bool chartboost_restrict_data_collection = false;
  bool disable_external_ads = false;
  std::int32_t first_ad_delay = 0;
  std::int32_t first_banner_delay = 0;
  std::int32_t forced_video_ad_interval = 0;
  std::string gift_box_item_frequent;
  std::string gift_box_item_infrequent;
  std::string gift_box_item_special;
  std::string gift_box_item_very_rare;
  std::string kidoz_app_token;
  bool kidoz_enabled = false;
  std::int32_t kidoz_publisher_id = 0;
  bool more_apps_enabled = false;
  std::int32_t next_ad_delay = 0;
  std::int32_t next_banner_delay = 0;
  std::int32_t ownership = 0;
  bool players_tracker_enabled = false;
  std::string privacy_policy_link;
  bool promo_tracker_enabled = false;
  std::int32_t rate_dialog_interval = 0;
  std::int32_t rewarded_video_reward = 0;
  bool show_privacy_policy = false;
  std::int32_t show_rate_us = 0;
  bool stats_tracker_enabled = false;
  std::string target_age;
  std::string target_gender;
  bool tracker_enabled = false;
  std::string tracker_link;
  std::int32_t unlock_all_video_ad_count = 0;

  // keys and services
  std::string app_key;
  std::string flurry_app_key;
  std::string flurry_id;
  std::string ga_id;
  double ga_track_amount = 1.0;
  std::string global_ga_id;
  std::string push_notifications;
  bool override_privacy_comp = false;
  bool override_data_settings = false;
  bool override_age_settings = false;
  bool rewarded_ads_enabled = false;
  bool interstitial_ads_enabled = false;
  bool ad_requests_tracker_enabled = false;
  std::string singular_api_key;
  std::string singular_api_secret;
  std::string soomla_app_key;
  std::string safedk_id;
  std::string safedk_key;
  bool tallybird_enabled = false;
  std::string tallybird_url;
  std::int32_t tallybird_max_events = 0;
  bool super_awesome_skipable_ads = false;
  double tallybird_init_amount = 0;
  std::string fb_app_id;
  std::string app_version_live;
  std::string update_image_live;
  float ad_reward_time = 0;

  template <class V>
  void Fields(V& v) {
    v("ad_priorities", ad_priorities);
    v("ab_tests", ab_tests);
    v("adjust_app_token", adjust_app_token);

    v("plumkin_ads_debug_enabled", plumkin_ads_debug_enabled);
    v("plumkin_ads_cache_idle_timeout", plumkin_ads_cache_idle_timeout);
    v("plumkin_ads_cache_failed_timeout", plumkin_ads_cache_failed_timeout);
    v("plumkin_ads_cache_handle_timeout", plumkin_ads_cache_handle_timeout);
    v("plumkin_ads_connection_speed_limit", plumkin_ads_connection_speed_limit);
    v("plumkin_ads_connection_timeout", plumkin_ads_connection_timeout);
    v("plumkin_ads_speed_test_packet_url", plumkin_ads_speed_test_packet_url);
    v("plumkin_ads_speed_test_packet_size", plumkin_ads_speed_test_packet_size);
    v("plumkin_ads_vast_url", plumkin_ads_vast_url);
    v("plumkin_ads_cache_static_limit", plumkin_ads_cache_static_limit);
    v("plumkin_ads_cache_video_limit", plumkin_ads_cache_video_limit);
    v("plumkin_ads_cache_panel_limit", plumkin_ads_cache_panel_limit);
    v("plumkin_ads_auto_cache_static_enabled", plumkin_ads_auto_cache_static_enabled);
    v("plumkin_ads_auto_cache_video_enabled", plumkin_ads_auto_cache_video_enabled);
    v("plumkin_ads_auto_cache_panel_enabled", plumkin_ads_auto_cache_panel_enabled);
    v("plumkin_ads_install_tracking_url", plumkin_ads_install_tracking_url);
    v("plumkin_ads_closable_video_enabled", plumkin_ads_closable_video_enabled);
    v("plumkin_ads_video_interstitial_duration", plumkin_ads_video_interstitial_duration);
    v("plumkin_ads_capping_campaign_capping_enabled", plumkin_ads_capping_campaign_capping_enabled);
    v("plumkin_ads_capping_creative_capping_enabled", plumkin_ads_capping_creative_capping_enabled);
    v("plumkin_ads_capping_game_capping_enabled", plumkin_ads_capping_game_capping_enabled);
    v("plumkin_ads_campaigns_in_a_row_capping_enabled", plumkin_ads_campaigns_in_a_row_capping_enabled);
    v("plumkin_ads_capping_creative_in_a_row_capping_enabled", plumkin_ads_capping_creative_in_a_row_capping_enabled);
    v("plumkin_ads_capping_game_in_a_row_capping_enabled", plumkin_ads_capping_game_in_a_row_capping_enabled);
    v("plumkin_ads_capping_max_campaigns_per_session_capping_enabled",
      plumkin_ads_capping_max_campaigns_per_session_capping_enabled);
    v("plumkin_ads_capping_max_creatives_per_session_capping_enabled",
      plumkin_ads_capping_max_creatives_per_session_capping_enabled);
    v("plumkin_ads_capping_max_game_per_session_capping_enabled", plumkin_ads_capping_max_game_per_session_capping_enabled);
    v("plumkin_ads_capping_campaigns_capped_by_ad_type", plumkin_ads_capping_campaigns_capped_by_ad_type);
    v("plumkin_ads_capping_creatives_capped_by_ad_type", plumkin_ads_capping_creatives_capped_by_ad_type);
    v("plumkin_ads_capping_games_by_ad_type", plumkin_ads_capping_games_by_ad_type);
    v("plumkin_ads_capping_limit_campaigns_in_a_row", plumkin_ads_capping_limit_campaigns_in_a_row);
    v("plumkin_ads_capping_limit_creatives_in_a_row", plumkin_ads_capping_limit_creatives_in_a_row);
    v("plumkin_ads_capping_limit_games_in_row", plumkin_ads_capping_limit_games_in_row);
    v("plumkin_ads_capping_by_campaign_limit", plumkin_ads_capping_by_campaign_limit);
    v("plumkin_ads_capping_by_creative_limit", plumkin_ads_capping_by_creative_limit);
    v("plumkin_ads_capping_by_game_limit", plumkin_ads_capping_by_game_limit);
    v("plumkin_ads_shared_data_suite_name", plumkin_ads_shared_data_suite_name);
    v("plumkin_ads_singular_enabled", plumkin_ads_singular_enabled);

    v("ads_enabled", ads_enabled);
    v("ad_tracker_enabled", ad_tracker_enabled);
    v("ad_tracker_link", ad_tracker_link);
    v("branch_lock_with_video_ad_timeout", branch_lock_with_video_ad_timeout);
    v("branch_tracker_enabled", branch_tracker_enabled);
    v("branch_video_ad_count", branch_video_ad_count);
    v("chartboost_restrict_data_collection", chartboost_restrict_data_collection);
    v("disable_external_ads", disable_external_ads);
    v("first_ad_delay", first_ad_delay);
    v("first_banner_delay", first_banner_delay);
    v("forced_video_ad_interval", forced_video_ad_interval);
    v("gift_box_item_frequent", gift_box_item_frequent);
    v("gift_box_item_infrequent", gift_box_item_infrequent);
    v("gift_box_item_special", gift_box_item_special);
    v("gift_box_item_very_rare", gift_box_item_very_rare);
    v("kidoz_app_token", kidoz_app_token);
    v("kidoz_enabled", kidoz_enabled);
    v("kidoz_publisher_id", kidoz_publisher_id);
    v("more_apps_enabled", more_apps_enabled);
    v("next_ad_delay", next_ad_delay);
    v("next_banner_delay", next_banner_delay);
    v("ownership", ownership);
    v("players_tracker_enabled", players_tracker_enabled);
    v("privacy_policy_link", privacy_policy_link);
    v("promo_tracker_enabled", promo_tracker_enabled);
    v("rate_dialog_interval", rate_dialog_interval);
    v("rewarded_video_reward", rewarded_video_reward);
    v("show_privacy_policy", show_privacy_policy);
    v("show_rate_us", show_rate_us);
    v("stats_tracker_enabled", stats_tracker_enabled);
    v("target_age", target_age);
    v("target_gender", target_gender);
    v("tracker_enabled", tracker_enabled);
    v("tracker_link", tracker_link);
    v("unlock_all_video_ad_count", unlock_all_video_ad_count);

    v("app_key", app_key);
    v("flurry_app_key", flurry_app_key);
    v("flurry_id", flurry_id);
    v("ga_id", ga_id);
    v("ga_track_amount", ga_track_amount);
    v("global_ga_id", global_ga_id);
    v("push_notifications", push_notifications);
    v("override_privacy_comp", override_privacy_comp);
    v("override_data_settings", override_data_settings);
    v("override_age_settings", override_age_settings);
    v("rewarded_ads_enabled", rewarded_ads_enabled);
    v("interstitial_ads_enabled", interstitial_ads_enabled);
    v("ad_requests_tracker_enabled", ad_requests_tracker_enabled);
    v("singular_api_key", singular_api_key);
    v("singular_api_secret", singular_api_secret);
    v("soomla_app_key", soomla_app_key);
    v("safedk_id", safedk_id);
    v("safedk_key", safedk_key);
    v("tallybird_enabled", tallybird_enabled);
    v("tallybird_url", tallybird_url);
    v("tallybird_max_events", tallybird_max_events);
    v("super_awesome_skipable_ads", super_awesome_skipable_ads);
    v("tallybird_init_amount", tallybird_init_amount);
    v("fb_app_id", fb_app_id);
    v("app_version_live", app_version_live);
    v("update_image_live", update_image_live);
    v("ad_reward_time", ad_reward_time);
  }
};

// The whole document. `info` and `settings` are optional here so that a document lacking them
// can be told apart; such a document is never taken (AppConfig::InitData).
struct AppConfigData {
  std::optional<AppConfigInfo> info;
  std::vector<AppConfigLocation> ads;
  std::optional<AppConfigSettings> settings;
  std::vector<AppConfigAdNetwork> ad_networks;

  template <class V>
  void Fields(V& v) {
    v("info", info);
    v("ads", ads);
    v("settings", settings);
    v("ad_networks", ad_networks);
  }
};

// The store-distribution file ("udp.json").
struct UDPData {
  std::string key;
  std::string udpStore;
  std::string udpClientId;
  std::string CloudProjectId;

  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("udpStore", udpStore);
    v("udpClientId", udpClientId);
    v("CloudProjectId", CloudProjectId);
  }
};

// Reads JSON text into the records above. Pure functions of the text: no state, no logging.
class AppConfigReader {
 public:
  // Nothing when the text is not a JSON object; `error` then gets the parser's message.
  static std::optional<AppConfigData> ParseAppConfigData(std::string_view text, std::string* error = nullptr);
  static std::optional<UDPData> ParseUDPData(std::string_view text, std::string* error = nullptr);
};

}  // namespace Plumkin
