#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/app_config_data.h"

namespace engine {
class WebRequest;
}

namespace Plumkin {

// Where the configuration comes from and what the app is, as far as the configuration service
// is concerned. Defaults are the shipped values; $RB_SDK_CONFIG_URL_1 and $RB_SDK_CONFIG_URL_2
// replace the two base addresses (a development server, docs/sdk-dev-server.md).
struct AppConfigOptions {
  static constexpr const char* BUILT_IN_PRODUCTION_APP_ID = "2104";

  // Base addresses of the configuration service and of its fallback, each ending in "/".
  std::string config_url_1 = "https://config.plumkin.example/";
  std::string config_url_2 = "https://config-fallback.plumkin.example/";
  // Bundle-identifier prefixes of the four accounts: the maker's own apps, a sister brand, a
  // partner firm and the studio.
  std::array<std::string, 4> bundle_prefixes{"com.plumkin.", "com.plumkinjunior.", "com.tandemplay.", "com.zenfig."};
  // The app's identifier in the maker's catalogue until a configuration brings its own.
  std::string production_app_id = BUILT_IN_PRODUCTION_APP_ID;
  // Names the store-distribution folder (UpdatePlafromNameFromUDP).
  std::string cloud_project_id = "railbuddies";

  static AppConfigOptions FromEnvironment();
};

// What the layers above learn from the configuration. AppConfig sits below the analytics
// wrappers, so they register here instead of being called by name.
struct AppConfigListener {
  // A configuration was just taken: the records are in place, the state is not yet LOADED.
  std::function<void()> on_config_taken;
  // A load finished from `source` ("cached", "embedded" or the endpoint's label) after
  // `load_time` seconds.
  std::function<void(const std::string& source, double load_time)> on_config_logged;
};

// Everything AppConfig keeps, in one place so that a test can start from a clean state.
struct AppConfigState {
  std::optional<AppConfigInfo> info;
  std::optional<std::vector<AppConfigLocation>> ads;
  std::optional<AppConfigSettings> settings;
  std::optional<std::vector<AppConfigAdNetwork>> ad_networks;
  std::string platform_name;
  std::optional<UDPData> udp_store_data;
  std::string production_app_id = AppConfigOptions::BUILT_IN_PRODUCTION_APP_ID;
  std::string bundle_id_postfix = ".free";
  double load_time = 0;
  std::int32_t account = 0;
  bool using_embeded_config = false;
  bool initializing_app_config_data = false;
  std::int32_t state = 0;  // STATE_LOADING
  std::shared_ptr<engine::WebRequest> config_loader;
  std::vector<std::string> config_urls;
  std::int32_t url_index = 0;
  double retry_timeout = 0;
};

// The app's remote configuration: downloaded from the configuration service, else its fallback,
// else the copy cached from the last good download, else the copy packed with the app; when all
// fail, a new round every 30 seconds. Class-level, main thread only; nothing throws.
class AppConfig {
  static inline AppConfigState values_{};

 public:
  static constexpr std::int32_t STATE_LOADING = 0;
  static constexpr std::int32_t STATE_LOADED = 1;
  static constexpr std::int32_t STATE_FAILED = 2;
  static constexpr std::int32_t STATE_DISABLED = 3;

  static constexpr std::int32_t version = 1;
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";
  static constexpr const char* BUNDLE_ID_POSTFIX_FREE = ".free";
  static constexpr const char* BUNDLE_ID_POSTFIX_FULL = ".full";
  static constexpr const char* PLATFORM_NAME_ANDROID = "android";
  static constexpr const char* PLATFORM_NAME_IOS = "ios";
  static constexpr const char* PLATFORM_NAME_AMAZON = "amazon";
  static constexpr const char* PLATFORM_NAME_UDP = "udp";
  static constexpr const char* PLATFORM_NAME_UDP_SANDBOX = "UdpSandbox";
  static constexpr const char* PLATFORM_NAME_UDP_ONE_STORE = "OneStore";
  static constexpr const char* PLATFORM_NAME_UDP_APPTUTTI = "Apptutti";
  static constexpr const char* PLATFORM_NAME_UDP_VIVEPORT = "Htc";
  static constexpr const char* PLATFORM_NAME_UDP_MI_GETAPPS = "XiaomiStore";
  static constexpr const char* PLATFORM_NAME_UDP_HUAWEI_APP_GALLERY = "Huawei";
  static constexpr const char* PLATFORM_NAME_UDP_SAMSUNG_GALAXY_STORE = "SamsungGalaxyStore";
  static constexpr const char* PLATFORM_NAME_UDP_QOOAPP_GAME_STORE = "QooApp";
  static constexpr const char* PLATFORM_NAME_UDP_TPAY_MOBILE_STORE = "Tpay";
  static constexpr const char* PLATFORM_NAME_UDP_UPTODOWN = "Uptodown";
  static constexpr const char* PLATFORM_NAME_UDP_JIOGAMES = "JioGamesStore";
  static constexpr const char* CONFIG_FILE_NAME = "app_config";
  static constexpr const char* CONFIG_FILE_NAME_ANDROID = "app_config.android";
  static constexpr const char* CONFIG_FILE_NAME_AMAZON = "app_config.amazon";
  static constexpr const char* CONFIG_FILE_NAME_IOS = "app_config.ios";
  static constexpr const char* CONFIG_FILE_NAME_JSON = "app_config.json";
  static constexpr const char* CONFIG_FILE_NAME_XML = "app_config.xml";
  // Packed text resources are files of this folder under the streaming-assets folder.
  static constexpr const char* PACKED_RESOURCE_FOLDER = "config";
  static constexpr double CONFIG_LOAD_TIMEOUT = 30.0;
  static constexpr double CONFIG_RETRY_TIMEOUT = 30.0;

  // The state, by the names readers use (AppConfig::state, AppConfig::settings->ads_enabled).
  // The records are absent until the first successful load.
  static inline std::optional<AppConfigInfo>& info = values_.info;
  static inline std::optional<std::vector<AppConfigLocation>>& ads = values_.ads;
  static inline std::optional<AppConfigSettings>& settings = values_.settings;
  static inline std::optional<std::vector<AppConfigAdNetwork>>& ad_networks = values_.ad_networks;
  static inline std::string& platform_name = values_.platform_name;
  static inline std::optional<UDPData>& udp_store_data = values_.udp_store_data;
  static inline std::string& production_app_id = values_.production_app_id;
  static inline std::string& bundle_id_postfix = values_.bundle_id_postfix;
  static inline double& load_time = values_.load_time;
  static inline std::int32_t& account = values_.account;
  static inline bool& using_embeded_config = values_.using_embeded_config;
  static inline bool& initializing_app_config_data = values_.initializing_app_config_data;
  static inline std::int32_t& state = values_.state;
  static inline std::shared_ptr<engine::WebRequest>& config_loader = values_.config_loader;
  static inline std::vector<std::string>& config_urls = values_.config_urls;
  static inline std::int32_t& url_index = values_.url_index;
  static inline double& retry_timeout = values_.retry_timeout;

  // Works out the platform, account and request URLs and starts the first download.
  static void Init();
  // Starts the download of config_urls[url_index].
  static void LoadConfig();
  // Per-frame tick: watches the download (30 s of real time at most) and, after a failed round,
  // counts down to the next one. Time runs while the game is paused.
  static void Update();
  // Takes the configuration when `data` is a JSON document with "info" and "settings"; false
  // (nothing changed) otherwise, or when called from inside another InitData.
  static bool InitData(std::string_view data);
  // Moves on to the next source: the fallback endpoint, the cached copy, the packed copy, or a
  // failed round.
  static void FailedToLoad();
  // Caches a taken download as "app_config.json" and "app_config.xml"; text that does not begin
  // with "{" is not written.
  static void WriteConfigToFile(std::string_view data);
  // The small XML summary of a configuration; empty text when it does not parse.
  static std::string GenerateAppConfigXML(std::string_view json_data);
  // Reports the load (source and load time) to the analytics layer.
  static void LogConfigInitData(const std::string& source);
  // The first label of the URL's host ("config" for https://config.plumkin.example/...),
  // "undefined" when there is none.
  static std::string GetURLSubdomain(std::string_view url);
  // Takes the store name from the store-distribution file, when there is one.
  static void UpdatePlafromNameFromUDP();

  // The store-distribution file: <persistent data>/engine/<cloud project id>/udp/udp.json.
  static std::filesystem::path UDPFilePath();
  // The packed copy: <streaming assets>/config/app_config.android.
  static std::filesystem::path PackedConfigPath();
  static std::filesystem::path CachedConfigPath();

  static void SetOptions(AppConfigOptions options);
  static const AppConfigOptions& options();
  static void SetListener(AppConfigListener listener);

  static AppConfigState& values() { return values_; }
  // Back to the state before Init: no records, default options, no listener. Abandons a
  // download in flight; files are not touched.
  static void Reset();
};

}  // namespace Plumkin
