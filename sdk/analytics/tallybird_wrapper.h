#pragma once

#include <cstdint>
#include <string>

namespace Plumkin {

// Everything TallybirdWrapper keeps, in one place so that a test can start from a clean state.
struct TallybirdWrapperState {
  std::string logging_url;
  bool enabled = false;
  std::int32_t max_events_per_session = 0;
  std::int32_t events_logged = 0;
  bool initialized = false;
};

// The maker's own event log: errors and facts about ads and the configuration, one GET each,
// sampled per install and capped per run. Configured from AppConfig when a configuration loads.
class TallybirdWrapper {
  static inline TallybirdWrapperState values_{};

 public:
  static constexpr const char* LOG_CATEGORY_NONE = "none";
  static constexpr const char* LOG_CATEGORY_APP_CONFIG = "app_config";
  static constexpr const char* LOG_CATEGORY_ADS = "ads";
  static constexpr const char* LOG_OBJECT_NONE = "none";
  static constexpr const char* LOG_OBJECT_APP_CONFIG = "app_config";
  static constexpr const char* LOG_TYPE_NONE = "none";
  static constexpr const char* LOG_TYPE_ADS_FAILED_INIT = "ads_failed_init";
  static constexpr const char* LOG_TYPE_ADS_FAILED_LOAD = "ads_failed_load";
  static constexpr const char* LOG_TYPE_ADS_FAILED_SHOW = "ads_failed_show";
  static constexpr const char* LOG_TYPE_ADS_REMOVED_SHOW_LOCK = "ads_removed_show_lock";
  static constexpr const char* LOG_TYPE_CONFIG_LOADED = "config_loaded";
  static constexpr const char* LOG_TYPE_AD_SHOWN = "ads_shown";
  static constexpr const char* LOG_TYPE_AD_QUIT = "ads_exit_while_playing";
  static constexpr const char* LOG_TYPE_AD_LOADED = "ads_loaded";
  static constexpr const char* TALLYBIRD_TRACK_AMOUNT = "tallybird_track_amount";
  static constexpr double REQUEST_TIMEOUT = 30.0;

  static inline std::string& logging_url = values_.logging_url;
  static inline bool& enabled = values_.enabled;
  static inline std::int32_t& max_events_per_session = values_.max_events_per_session;
  static inline std::int32_t& events_logged = values_.events_logged;
  static inline bool& initialized = values_.initialized;

  // Reads the address, the cap and the share from the loaded configuration.
  static void Init();
  // LogEvent, except for "ads_loaded", which is never sent.
  static void Log(const std::string& category, const std::string& object, const std::string& type,
                  const std::string& message, double value);
  static void LogError(const std::string& category, const std::string& object, const std::string& type,
                       const std::string& message);
  static void LogEvent(const std::string& category, const std::string& object, const std::string& type,
                       const std::string& message, double value);
  // "ads_chartboost" for 1 and so on; "none" for an unknown id.
  static std::string GetAdNetworkObjectByServiceID(std::int32_t adNetworkId);

  static TallybirdWrapperState& values() { return values_; }
  static void Reset();
};

}  // namespace Plumkin
