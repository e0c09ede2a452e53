#pragma once

#include <cstdint>
#include <string>

namespace Plumkin {

class AdService;
struct AdLocation;

// One ad slot: one network, one placement key, one ad type, and its load state. The rules of
// loading (back-off waits, the attempt cap) live here as plain arithmetic; the coordinator counts
// `preload_timeout` down and asks the owning service to load when it runs out.
class AdData {
 public:
  static constexpr std::int32_t STATE_EMPTY = 0;
  static constexpr std::int32_t STATE_LOADING = 1;
  static constexpr std::int32_t STATE_LOADED = 2;

  static constexpr std::int32_t DEFAULT_TIMEOUT_LENGHT = 3;
  // How long a load may take before the coordinator counts it as failed.
  static constexpr double LOAD_TIMEOUT = 10.0;

  static constexpr const char* TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* TYPE_INTERSTITIAL_VIDEO = "interstitial_video";
  static constexpr const char* TYPE_STATIC = "static";
  static constexpr const char* TYPE_VIDEO = "video";
  static constexpr const char* TYPE_BANNER = "banner";
  static constexpr const char* TYPE_MORE_APPS = "more_apps";
  static constexpr const char* TYPE_PANEL = "panel";
  static constexpr const char* TYPE_PLAYABLE = "playable";

  AdData(std::int32_t ad_network_id, std::string key, std::string key_no_comp, std::string type,
         AdLocation* ad_location);

  std::int32_t state = STATE_EMPTY;
  std::int32_t ad_network_id = 0;
  AdLocation* ad_location = nullptr;
  std::string key;
  std::string key_no_comp;
  std::string type;
  double preload_timeout = 0;
  double start_load_time = 0;  // seconds since app start
  AdService* ad_service = nullptr;
  std::int32_t max_attempts = -1;  // negative: no cap
  std::int32_t attempt = 0;        // empty results since the last load; -1 right after one

  // Attaches the owner and takes its cap for this slot's type.
  void SetAdService(AdService* service);
  void SetMaxAttempts();
  void SetStartedLoading(double seconds_since_start);
  // Returns how long the load took (for the caller's log), then marks the slot loaded.
  double SetLoaded(double seconds_since_start);
  void SetEmpty();
  void SetFailedToLoad();
  bool CanLoadAd() const;
  void UpdateAdLocation(AdLocation* location) { ad_location = location; }
  // 0 for n < 1, else 3 * 2^(n-1) in 32-bit arithmetic.
  static std::int32_t GetTimeoutLenght(std::int32_t iteration);
};

}  // namespace Plumkin
