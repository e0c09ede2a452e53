/*
 * Declares the configuration's records as plain data and the reader that fills them from text.
 * AppConfigData is the root and nests the others; each record's Fields template presents its
 * members to a visitor, and JsonRecordReader is the one used for parsing. The records check
 * nothing themselves: ranges, cross-references and duplicates are left to the code that uses them.
 * AppConfig::InitData moves the parts of an accepted document into AppConfig, and UDPData is read
 * separately from its own file.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_key.h"

namespace Plumkin {

// The records of the downloaded configuration. Member names are the JSON member names; each
// record lists its members once, in Fields, which drives reading. A member that is absent, null or
// of another JSON type keeps the default written here; members no record names are ignored.
// Absent text reads as empty text, except where a field is optional because "absent" means
// something of its own.

struct AppConfigInfo {
  // InitData logs this but does not compare it with the app's own bundle identifier.
  std::string bundle_id;
  std::string title;
  std::string updated;
  std::string updated_readable;
  // InitData copies this to AppConfig::production_app_id, and the XML summary repeats it. It is
  // text, so a JSON number such as 2104 without quotes is skipped and leaves it empty.
  std::string production_app_id;
  std::string app_version;
  std::string platform;
  // FailedToLoad sets this to "XX" after taking the packed copy.
  std::string country;  // country code; A/B tests compare it

  // The visitor is a template parameter, so the records need no JSON header. A member declared
  // above but not listed here would keep its default without any error.
  template <class V>
  void Fields(V& v) {
    // The C++ name serves as the JSON key, so renaming a member changes which value is read.
    RB_FIELD(v, bundle_id);
    RB_FIELD(v, title);
    RB_FIELD(v, updated);
    RB_FIELD(v, updated_readable);
    RB_FIELD(v, production_app_id);
    RB_FIELD(v, app_version);
    RB_FIELD(v, platform);
    RB_FIELD(v, country);
  }
};

// One ad slot at a placement.
struct AppConfigAd {
  // The numbers start at 0, so after reading, an absent member and a sent 0 look the same.
  std::int32_t campaign_id = 0;
  std::int32_t ad_id = 0;
  // Reading does not check that ad_networks has an entry with this number.
  std::int32_t ad_network_id = 0;
  // Whole numbers only: 0.5 would be skipped and leave 0. No range is enforced.
  std::int32_t fill_rate = 0;
  // The reader keeps the order of the document and does not sort by this value.
  std::int32_t priority = 0;
  // A slot is off unless the document says true; 1 or "true" in quotes is not a boolean and leaves
  // it off.
  bool enabled = false;
  std::string key;
  std::string key_no_comp;
  std::string type;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, campaign_id);
    RB_FIELD(v, ad_id);
    RB_FIELD(v, ad_network_id);
    RB_FIELD(v, fill_rate);
    RB_FIELD(v, priority);
    RB_FIELD(v, enabled);
    RB_FIELD(v, key);
    RB_FIELD(v, key_no_comp);
    RB_FIELD(v, type);
  }
};

// One ad placement.
struct AppConfigLocation {
  std::string keyword;
  std::int32_t location_id = 0;
  // Elements that are not objects are dropped, so an index here can differ from the one in the
  // document. An absent list reads as empty.
  std::vector<AppConfigAd> ad;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, keyword);
    RB_FIELD(v, location_id);
    RB_FIELD(v, ad);
  }
};

// An empty JSON object produces this record with enabled false, which is not the same as a network
// without settings.
struct AppConfigAdNetworkSettings {
  bool enabled = false;
  std::string key1;
  std::string key2;
  std::string key3;
  std::string key1_no_comp;
  std::string key2_no_comp;
  std::string key3_no_comp;
  // A number despite its switch-like name: JSON true is skipped and leaves 0.
  std::int32_t test_mode = 0;
  bool allow_no_comp = false;
  // The five attempt counts start at -1, so an absent member stays distinct from a sent 0.
  // Negative values from the document are accepted as they are.
  std::int32_t max_interstitial_attempts = -1;
  std::int32_t max_interstitial_video_attempts = -1;
  std::int32_t max_rewarded_video_attempts = -1;
  std::int32_t max_panel_attempts = -1;
  std::int32_t max_banner_attempts = -1;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, enabled);
    RB_FIELD(v, key1);
    RB_FIELD(v, key2);
    RB_FIELD(v, key3);
    RB_FIELD(v, key1_no_comp);
    RB_FIELD(v, key2_no_comp);
    RB_FIELD(v, key3_no_comp);
    RB_FIELD(v, test_mode);
    RB_FIELD(v, allow_no_comp);
    RB_FIELD(v, max_interstitial_attempts);
    RB_FIELD(v, max_interstitial_video_attempts);
    RB_FIELD(v, max_rewarded_video_attempts);
    RB_FIELD(v, max_panel_attempts);
    RB_FIELD(v, max_banner_attempts);
  }
};

// Two entries with the same ad_network_id are both kept; reading neither merges nor refuses them.
struct AppConfigAdNetwork {
  std::int32_t ad_network_id = 0;
  std::string keyword;
  std::string title;
  // Absent settings mean the network is not switched off.
  std::optional<AppConfigAdNetworkSettings> settings;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, ad_network_id);
    RB_FIELD(v, keyword);
    RB_FIELD(v, title);
    RB_FIELD(v, settings);
  }
};

// One element of AppConfigSettings::ad_priorities; the campaign data is stored here directly
// instead of being looked up elsewhere.
struct AppConfigAdPriorities {
  std::string type;
  std::int32_t campaign_id = 0;
  std::string campaign_title;
  std::int32_t campaign_priority = 0;
  // Plain numbers instead of records, in document order: [3, "x", 7] is read as 3 and 7.
  std::vector<std::int32_t> ad_networks;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, type);
    RB_FIELD(v, campaign_id);
    RB_FIELD(v, campaign_title);
    RB_FIELD(v, campaign_priority);
    RB_FIELD(v, ad_networks);
  }
};

struct AppConfigABTestVariant {
  std::int32_t variant_id = 0;
  // Carried as uninterpreted text. A JSON object here, instead of a string containing one, would
  // be skipped and leave empty text.
  std::string parameters;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, variant_id);
    RB_FIELD(v, parameters);
  }
};

struct AppConfigABTest {
  std::int32_t test_id = 0;
  // 0.25 means a quarter. Reading neither limits the value to 0..1 nor checks that the shares of
  // several tests add up to 1 or less.
  double percentage = 0;  // share of new players, as a fraction of 1
  // Can be empty. SamplingRandom::Index returns 0 for a count of 0, so a choice made with it needs
  // a check for an empty list first.
  std::vector<AppConfigABTestVariant> variants;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, test_id);
    RB_FIELD(v, percentage);
    RB_FIELD(v, variants);
  }
};

// An empty JSON object gives a record with no tests and no country restriction.
struct AppConfigABTests {
  // "ALL", or country codes separated by ";". Absent: every country.
  std::optional<std::string> enabled_countries;
  std::vector<AppConfigABTest> tests;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, enabled_countries);
    RB_FIELD(v, tests);
  }
};

// One flat record, so adding a setting takes a member and a line in Fields. Switches start false
// and numbers start at 0, with ga_track_amount as the exception; a document that leaves a feature
// out therefore leaves its switch off.
struct AppConfigSettings {
  // structure
  std::vector<AppConfigAdPriorities> ad_priorities;
  // Absent when the document has no such object, which is distinct from an object with an empty
  // list of tests.
  std::optional<AppConfigABTests> ab_tests;
  std::string adjust_app_token;

  // own ad network
  bool plumkin_ads_debug_enabled = false;
  // This and the other whole-number timings carry no unit, and a fractional value such as 2.5 is
  // skipped, leaving 0.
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
  // These switches are read independently of one another and of the limits further down.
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
  // A limit can hold a value while its switch is false, so the number alone does not say that
  // capping is on.
  std::int32_t plumkin_ads_capping_limit_campaigns_in_a_row = 0;
  std::int32_t plumkin_ads_capping_limit_creatives_in_a_row = 0;
  // The name differs in pattern from its two neighbours. It is also the JSON key, so aligning it
  // would stop the value from being read.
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
  // A plain number with 0 as its default, so "no delay" and "not sent" are the same after reading.
  std::int32_t first_ad_delay = 0;
  std::int32_t first_banner_delay = 0;
  std::int32_t forced_video_ad_interval = 0;
  std::string gift_box_item_frequent;
  std::string gift_box_item_infrequent;
  std::string gift_box_item_special;
  std::string gift_box_item_very_rare;
  std::string kidoz_app_token;
  bool kidoz_enabled = false;
  // A whole number, unlike the token above; an identifier sent in quotes is skipped and leaves 0.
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
  // Also a number and not a switch: JSON true leaves it at 0.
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
  // Starts at 1.0, so a document without this member does not read as an amount of 0.
  double ga_track_amount = 1.0;
  std::string global_ga_id;
  // Text, not a switch: a JSON boolean here leaves it empty.
  std::string push_notifications;
  bool override_privacy_comp = false;
  bool override_data_settings = false;
  bool override_age_settings = false;
  // InitData logs this and the next switch each time a configuration is taken.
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
  // The spelling is the JSON key; correcting it here alone would leave the switch false.
  bool super_awesome_skipable_ads = false;
  // Starts at 0, unlike ga_track_amount, so an absent amount reads as none.
  double tallybird_init_amount = 0;
  std::string fb_app_id;
  std::string app_version_live;
  std::string update_image_live;
  // Read as a double and narrowed to float, so a value such as 0.1 is rounded a second time.
  float ad_reward_time = 0;

  // Follows the groups of the declarations, which makes a forgotten member easier to spot. The
  // order does not affect the result, since each value is looked up by name.
  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, ad_priorities);
    RB_FIELD(v, ab_tests);
    RB_FIELD(v, adjust_app_token);

    RB_FIELD(v, plumkin_ads_debug_enabled);
    RB_FIELD(v, plumkin_ads_cache_idle_timeout);
    RB_FIELD(v, plumkin_ads_cache_failed_timeout);
    RB_FIELD(v, plumkin_ads_cache_handle_timeout);
    RB_FIELD(v, plumkin_ads_connection_speed_limit);
    RB_FIELD(v, plumkin_ads_connection_timeout);
    RB_FIELD(v, plumkin_ads_speed_test_packet_url);
    RB_FIELD(v, plumkin_ads_speed_test_packet_size);
    RB_FIELD(v, plumkin_ads_vast_url);
    RB_FIELD(v, plumkin_ads_cache_static_limit);
    RB_FIELD(v, plumkin_ads_cache_video_limit);
    RB_FIELD(v, plumkin_ads_cache_panel_limit);
    RB_FIELD(v, plumkin_ads_auto_cache_static_enabled);
    RB_FIELD(v, plumkin_ads_auto_cache_video_enabled);
    RB_FIELD(v, plumkin_ads_auto_cache_panel_enabled);
    RB_FIELD(v, plumkin_ads_install_tracking_url);
    RB_FIELD(v, plumkin_ads_closable_video_enabled);
    RB_FIELD(v, plumkin_ads_video_interstitial_duration);
    RB_FIELD(v, plumkin_ads_capping_campaign_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_creative_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_game_capping_enabled);
    RB_FIELD(v, plumkin_ads_campaigns_in_a_row_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_creative_in_a_row_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_game_in_a_row_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_max_campaigns_per_session_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_max_creatives_per_session_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_max_game_per_session_capping_enabled);
    RB_FIELD(v, plumkin_ads_capping_campaigns_capped_by_ad_type);
    RB_FIELD(v, plumkin_ads_capping_creatives_capped_by_ad_type);
    RB_FIELD(v, plumkin_ads_capping_games_by_ad_type);
    RB_FIELD(v, plumkin_ads_capping_limit_campaigns_in_a_row);
    RB_FIELD(v, plumkin_ads_capping_limit_creatives_in_a_row);
    RB_FIELD(v, plumkin_ads_capping_limit_games_in_row);
    RB_FIELD(v, plumkin_ads_capping_by_campaign_limit);
    RB_FIELD(v, plumkin_ads_capping_by_creative_limit);
    RB_FIELD(v, plumkin_ads_capping_by_game_limit);
    RB_FIELD(v, plumkin_ads_shared_data_suite_name);
    RB_FIELD(v, plumkin_ads_singular_enabled);

    RB_FIELD(v, ads_enabled);
    RB_FIELD(v, ad_tracker_enabled);
    RB_FIELD(v, ad_tracker_link);
    RB_FIELD(v, branch_lock_with_video_ad_timeout);
    RB_FIELD(v, branch_tracker_enabled);
    RB_FIELD(v, branch_video_ad_count);
    RB_FIELD(v, chartboost_restrict_data_collection);
    RB_FIELD(v, disable_external_ads);
    RB_FIELD(v, first_ad_delay);
    RB_FIELD(v, first_banner_delay);
    RB_FIELD(v, forced_video_ad_interval);
    RB_FIELD(v, gift_box_item_frequent);
    RB_FIELD(v, gift_box_item_infrequent);
    RB_FIELD(v, gift_box_item_special);
    RB_FIELD(v, gift_box_item_very_rare);
    RB_FIELD(v, kidoz_app_token);
    RB_FIELD(v, kidoz_enabled);
    RB_FIELD(v, kidoz_publisher_id);
    RB_FIELD(v, more_apps_enabled);
    RB_FIELD(v, next_ad_delay);
    RB_FIELD(v, next_banner_delay);
    RB_FIELD(v, ownership);
    RB_FIELD(v, players_tracker_enabled);
    RB_FIELD(v, privacy_policy_link);
    RB_FIELD(v, promo_tracker_enabled);
    RB_FIELD(v, rate_dialog_interval);
    RB_FIELD(v, rewarded_video_reward);
    RB_FIELD(v, show_privacy_policy);
    RB_FIELD(v, show_rate_us);
    RB_FIELD(v, stats_tracker_enabled);
    RB_FIELD(v, target_age);
    RB_FIELD(v, target_gender);
    RB_FIELD(v, tracker_enabled);
    RB_FIELD(v, tracker_link);
    RB_FIELD(v, unlock_all_video_ad_count);

    RB_FIELD(v, app_key);
    RB_FIELD(v, flurry_app_key);
    RB_FIELD(v, flurry_id);
    RB_FIELD(v, ga_id);
    RB_FIELD(v, ga_track_amount);
    RB_FIELD(v, global_ga_id);
    RB_FIELD(v, push_notifications);
    RB_FIELD(v, override_privacy_comp);
    RB_FIELD(v, override_data_settings);
    RB_FIELD(v, override_age_settings);
    RB_FIELD(v, rewarded_ads_enabled);
    RB_FIELD(v, interstitial_ads_enabled);
    RB_FIELD(v, ad_requests_tracker_enabled);
    RB_FIELD(v, singular_api_key);
    RB_FIELD(v, singular_api_secret);
    RB_FIELD(v, soomla_app_key);
    RB_FIELD(v, safedk_id);
    RB_FIELD(v, safedk_key);
    RB_FIELD(v, tallybird_enabled);
    RB_FIELD(v, tallybird_url);
    RB_FIELD(v, tallybird_max_events);
    RB_FIELD(v, super_awesome_skipable_ads);
    RB_FIELD(v, tallybird_init_amount);
    RB_FIELD(v, fb_app_id);
    RB_FIELD(v, app_version_live);
    RB_FIELD(v, update_image_live);
    RB_FIELD(v, ad_reward_time);
  }
};

// The whole document. `info` and `settings` are optional here so that a document lacking them
// can be told apart; such a document is never taken (AppConfig::InitData).
struct AppConfigData {
  // {} counts as present and gives a record of empty texts, while null or a list leaves this
  // absent.
  std::optional<AppConfigInfo> info;
  // Not optional here, although AppConfig::ads is: once a document has been taken, that field is
  // present even if the list is empty or was not sent.
  std::vector<AppConfigLocation> ads;
  // An empty "settings" object is enough for InitData and yields the defaults above.
  std::optional<AppConfigSettings> settings;
  // As with ads, a missing list and an empty one cannot be told apart after reading.
  std::vector<AppConfigAdNetwork> ad_networks;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, info);
    RB_FIELD(v, ads);
    RB_FIELD(v, settings);
    RB_FIELD(v, ad_networks);
  }
};

// The store-distribution file ("udp.json").
struct UDPData {
  std::string key;
  // UpdatePlafromNameFromUDP compares this with the PLATFORM_NAME_UDP_ constants, and case
  // matters: "Huawei" matches, while "huawei" leaves the platform name alone.
  std::string udpStore;
  std::string udpClientId;
  // The capital letters belong to the JSON key. UDPFilePath takes its folder from the options and
  // not from this member, because the path is needed before the file can be read.
  std::string CloudProjectId;

  template <class V>
  void Fields(V& v) {
    RB_FIELD(v, key);
    RB_FIELD(v, udpStore);
    RB_FIELD(v, udpClientId);
    RB_FIELD(v, CloudProjectId);
  }
};

// Reads JSON text into the records above. Pure functions of the text: no state, no logging.
class AppConfigReader {
 public:
  // Nothing when the text is not a JSON object; `error` then gets the parser's message.
  static std::optional<AppConfigData> ParseAppConfigData(std::string_view text, std::string* error = nullptr);
  // Fails under the same conditions as ParseAppConfigData. No member is required, so {} gives a
  // record of empty texts and not a failure.
  static std::optional<UDPData> ParseUDPData(std::string_view text, std::string* error = nullptr);
};

}  // namespace Plumkin
