/*
 * Obtains a configuration by trying its sources in a fixed order and publishes it through
 * AppConfig's static fields. Init builds the request URLs and LoadConfig starts the first request;
 * Update then polls it on each tick and passes the answer to InitData, which parses it, fills the
 * records and sets STATE_LOADED. When a source yields nothing, FailedToLoad starts the next
 * request, takes a stored copy, or sets STATE_FAILED, from which the countdown in Update leads
 * back to LoadConfig. Init has to come first, since config_urls is empty until it has run.
 */
#include "sdk/core/app_config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/web_request.h"
#include "sdk/core/app_config_xml.h"
#include "sdk/core/system_utils.h"

namespace Plumkin {
namespace {

using engine::Log;

// Kept apart from AppConfigState, so replacing values_ alone leaves the options and the listener
// in place; Reset replaces both.
struct AppConfigWiring {
  AppConfigOptions options = AppConfigOptions::FromEnvironment();
  AppConfigListener listener;
};

// Constructed on first use, which is when the environment variables are read; Reset reads them
// again.
AppConfigWiring& Wiring() {
  static AppConfigWiring wiring;
  return wiring;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// BuildConfigUrl appends the bundle straight to the base, so the separator must already be there.
// An empty base stays empty.
std::string WithTrailingSlash(std::string base) {
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

// Only a 2xx answer can carry a configuration: error statuses, redirects (a captive portal) and
// transport failures never do.
bool IsConfigAnswer(const engine::WebRequest& request) {
  return request.result() == engine::WebResult::Success && request.responseCode() >= 200 &&
         request.responseCode() < 300;
}

std::string DescribeFailure(const engine::WebRequest& request) {
  std::string text = std::string(engine::ToString(request.result()));
  if (request.responseCode() != 0) text += " (HTTP " + std::to_string(request.responseCode()) + ")";
  if (!request.error().empty()) text += ": " + request.error();
  return text;
}

// Runs a listener hook; the layers above must not be able to break the configuration.
template <class Hook, class... Args>
void RunHook(const Hook& hook, const char* what, Args&&... args) {
  // An unregistered hook is an empty std::function, and calling that would throw; no listener is a
  // normal case.
  if (!hook) return;
  try {
    hook(std::forward<Args>(args)...);
  } catch (const std::exception& error) {
    Log::Error(std::string("AppConfig: ") + what + " failed: " + error.what());
  } catch (...) {
    // Also stops thrown values that do not derive from std::exception, which the handlers in
    // InitData and FailedToLoad would let through.
    Log::Error(std::string("AppConfig: ") + what + " failed");
  }
}

// Takes a stored copy (cached or packed) when it exists and InitData accepts it.
bool TakeStoredCopy(const std::filesystem::path& path) {
  // A missing copy is an ordinary case and stays silent, while an unreadable one is logged. Both
  // give false, so FailedToLoad moves on to its next choice.
  if (!engine::Files::Exists(path)) return false;
  std::optional<std::string> text = engine::Files::ReadText(path);
  if (!text) {
    Log::Error("AppConfig: could not read " + path.string());
    return false;
  }
  return AppConfig::InitData(*text);
}

std::string BuildConfigUrl(const std::string& base, const std::string& bundle, const std::string& platform,
                           const std::string& language, const std::string& production_app_id) {
  // With bundle B, platform "ios" and language "en", the base is followed by B.ios.json?lang=en.
  std::string url = base + engine::WebRequest::EscapeUrl(bundle) + "." + platform + ".json" +
                    "?lang=" + engine::WebRequest::EscapeUrl(language);
  // An identifier of "0" leaves the parameter out; the built-in one adds &production_app_id=2104.
  if (production_app_id != "0") url += "&production_app_id=" + engine::WebRequest::EscapeUrl(production_app_id);
  return url;
}

void UpdateLoading(double delta_time) {
  // The initial state is STATE_LOADING, so ticks before Init arrive here with no request to watch.
  if (!AppConfig::config_loader) return;
  AppConfig::load_time += delta_time;
  // Completion is tested before the time limit, so an answer that arrives in the very frame that
  // reaches 30 s is still used.
  if (AppConfig::config_loader->isDone()) {
    // The shared pointer is cleared before the answer is handled, because FailedToLoad may store a
    // new request there through LoadConfig. Clearing it afterwards would lose that request. The
    // local pointer keeps the finished one alive for its text and URL.
    std::shared_ptr<engine::WebRequest> request = std::exchange(AppConfig::config_loader, nullptr);
    // The cache is written only after InitData has taken the text, so that an error page or a
    // cut-off body never replaces the last good copy.
    if (IsConfigAnswer(*request) && AppConfig::InitData(request->text())) {
      AppConfig::WriteConfigToFile(request->text());
      Log::Info("Config loaded from: " + request->url());
      AppConfig::LogConfigInitData(AppConfig::GetURLSubdomain(request->url()));
    } else {
      // Only transport and status failures are described here; a 2xx text that InitData refuses
      // goes to FailedToLoad without this warning.
      if (!IsConfigAnswer(*request)) Log::Warning("AppConfig: " + request->url() + ": " + DescribeFailure(*request));
      AppConfig::FailedToLoad();
    }
  } else if (AppConfig::load_time >= AppConfig::CONFIG_LOAD_TIMEOUT) {
    std::shared_ptr<engine::WebRequest> request = std::exchange(AppConfig::config_loader, nullptr);
    Log::Warning("AppConfig: " + request->url() + " timed out");
    request->Abort();
    AppConfig::FailedToLoad();
  }
}

}  // namespace

AppConfigOptions AppConfigOptions::FromEnvironment() {
  AppConfigOptions options;
  // A variable that is unset or set to empty text keeps the built-in address.
  if (const char* url = std::getenv("RB_SDK_CONFIG_URL_1"); url && *url) options.config_url_1 = WithTrailingSlash(url);
  if (const char* url = std::getenv("RB_SDK_CONFIG_URL_2"); url && *url) options.config_url_2 = WithTrailingSlash(url);
  return options;
}

void AppConfig::Init() {
  try {
    const AppConfigOptions& settings_in_use = options();
    // Any platform other than "IPhonePlayer" counts as Android.
    platform_name = engine::DeviceInfo::Get().platform == "IPhonePlayer" ? PLATFORM_NAME_IOS : PLATFORM_NAME_ANDROID;

    std::string bundle = SystemUtils::GetBundleID();
    account = 0;
    // The position of the first matching prefix is the account number: a bundle starting with
    // "com.tandemplay." gives 2. Without a match the account stays 0, the same number as the first
    // prefix.
    for (std::size_t i = 0; i < settings_in_use.bundle_prefixes.size(); ++i) {
      const std::string& prefix = settings_in_use.bundle_prefixes[i];
      // starts_with is true for an empty prefix whatever the bundle is, so an unused slot must be
      // skipped or it would claim every app.
      if (!prefix.empty() && bundle.starts_with(prefix)) {
        account = static_cast<std::int32_t>(i);
        break;
      }
    }
    // The dot is kept, so a bundle ending in ".full" compares equal to BUNDLE_ID_POSTFIX_FULL. A
    // bundle without a dot leaves the earlier value, ".free" by default.
    if (std::size_t dot = bundle.rfind('.'); dot != std::string::npos) {
      bundle_id_postfix = bundle.substr(dot);
      Log::Info("Bundle ID postfix: " + bundle_id_postfix);
    }

    std::string language = SystemUtils::GetSystemLanguageISOCode();
    // The platform, language and identifier are fixed into the URLs here; later changes to them or
    // to the options take effect only with another Init.
    config_urls = {
        BuildConfigUrl(WithTrailingSlash(settings_in_use.config_url_1), bundle, platform_name, language, production_app_id),
        BuildConfigUrl(WithTrailingSlash(settings_in_use.config_url_2), bundle, platform_name, language, production_app_id),
    };
    url_index = 0;
    LoadConfig();
  } catch (const std::exception& error) {
    Log::Error(std::string("AppConfig.Init failed: ") + error.what());
  }
}

void AppConfig::LoadConfig() {
  state = STATE_LOADING;
  // Each request gets its own clock. The reported load time therefore covers the last request
  // alone, also when a stored copy was taken after that request failed.
  load_time = 0;
  if (config_urls.empty()) {
    Log::Error("AppConfig.LoadConfig: no configuration address (Init has not run)");
    return;
  }
  // After a stored copy has been tried, url_index is 2, one past the last address; a later direct
  // call then starts again at 0.
  if (url_index < 0 || static_cast<std::size_t>(url_index) >= config_urls.size()) url_index = 0;
  const std::string& url = config_urls[static_cast<std::size_t>(url_index)];
  Log::Info("Loading config: " + url);
  // Only one request is followed at a time, so the former one is given up before its pointer is
  // replaced.
  if (config_loader) config_loader->Abort();
  config_loader = engine::WebRequest::Get(url, CONFIG_LOAD_TIMEOUT);
}

void AppConfig::Update() {
  try {
    // Real time: a paused game (time scale 0) must still time out and retry.
    double deltaTime = engine::Time::unscaledDeltaTime;
    // STATE_LOADED and STATE_DISABLED match neither branch, so the tick then does nothing.
    if (state == STATE_FAILED) {
      retry_timeout -= deltaTime;
      // LoadConfig sets STATE_LOADING, which ends the countdown until another round fails.
      if (retry_timeout <= 0) LoadConfig();
    } else if (state == STATE_LOADING) {
      UpdateLoading(deltaTime);
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("AppConfig.Update failed: ") + error.what());
  }
}

bool AppConfig::InitData(std::string_view data) {
  // The listener hook runs inside this method. A nested call would replace info and settings while
  // the outer call is still working with them.
  if (initializing_app_config_data) return false;
  initializing_app_config_data = true;
  // The destructor clears the flag on early returns and exceptions alike; a flag left set would
  // make later calls return false.
  struct ClearGuard {
    ~ClearGuard() { AppConfig::initializing_app_config_data = false; }
  } clear_guard;

  try {
    // A quick test that turns away an HTML page, which begins with "<", without parsing or
    // logging. Leading white space is refused too.
    if (data.empty() || data.front() != '{') return false;
    std::string error;
    // Parsing fills a local record, so a refused document leaves the published records as they
    // were.
    std::optional<AppConfigData> parsed = AppConfigReader::ParseAppConfigData(data, &error);
    // The parser accepts any JSON object, even {}, so the two required parts are checked here.
    if (parsed && (!parsed->info || !parsed->settings)) {
      error = "the document has no \"info\" or no \"settings\"";
      parsed.reset();
    }
    if (!parsed) {
      Log::Error("AppConfig: Failed to initialize AppConfig with error: " + error);
      return false;
    }

    info = std::move(parsed->info);
    ads = std::move(parsed->ads);
    settings = std::move(parsed->settings);
    ad_networks = std::move(parsed->ad_networks);
    production_app_id = info->production_app_id;
    // The hook runs before the state becomes STATE_LOADED, so code waiting for that state finds
    // the listener's work done. RunHook absorbs exceptions, so a failing hook does not stop the
    // load.
    RunHook(Wiring().listener.on_config_taken, "the configuration listener");

    Log::Info("Config loaded: " + info->bundle_id);
    Log::Info(std::string("App config rewarded_ads_enabled: ") + TrueFalse(settings->rewarded_ads_enabled));
    Log::Info(std::string("App config interstitial_ads_enabled: ") + TrueFalse(settings->interstitial_ads_enabled));
    state = STATE_LOADED;
    return true;
  } catch (const std::exception& error) {
    Log::Error(std::string("AppConfig: Failed to initialize AppConfig with error: ") + error.what());
    return false;
  }
}

void AppConfig::FailedToLoad() {
  try {
    // A round tries each source once and then waits CONFIG_RETRY_TIMEOUT, so failures need no
    // counting: retries are paced by that wait, and they go on for as long as nothing loads.
    Log::Info("Config failed to load");
    // The index is the position in the round: going from 0 to 1 starts the fallback request, and
    // going from 1 to 2 passes the end and turns to the stored copies.
    ++url_index;

    if (url_index >= 0 && static_cast<std::size_t>(url_index) < config_urls.size()) {
      LoadConfig();
    } else if (TakeStoredCopy(CachedConfigPath())) {
      // InitData has set STATE_LOADED by now, so taking a stored copy ends the round and Update
      // starts no further download.
      Log::Info("Config loaded from: cached");
      LogConfigInitData("cached");
    } else if (TakeStoredCopy(PackedConfigPath())) {
      Log::Info("Config loaded from: embedded");
      // Replaces the country written in the packed file. This happens after InitData, so
      // on_config_taken still sees the packed value and on_config_logged sees "XX".
      info->country = "XX";
      LogConfigInitData("embedded");
      using_embeded_config = true;
    } else {
      state = STATE_FAILED;
      // The next round has to begin at the first address again.
      url_index = 0;
      retry_timeout = CONFIG_RETRY_TIMEOUT;
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("AppConfig.FailedToLoad failed: ") + error.what());
  }
}

void AppConfig::WriteConfigToFile(std::string_view data) {
  if (data.empty() || data.front() != '{') return;
  // Each file is replaced in one step, so a failed write keeps the previous copy whole.
  if (!engine::Files::WriteAtomic(CachedConfigPath(), data)) {
    Log::Error("AppConfig: could not write " + CachedConfigPath().string());
  }
  // The XML file is attempted even if the JSON copy could not be written.
  std::filesystem::path xmlPath = engine::Paths::PersistentDataPath() / CONFIG_FILE_NAME_XML;
  // UpdateLoading calls this only after InitData has taken the same text, so the second parse
  // works on a document already accepted once. Text that does not parse would give an empty file.
  if (!engine::Files::WriteAtomic(xmlPath, GenerateAppConfigXML(data))) {
    Log::Error("AppConfig: could not write " + xmlPath.string());
  }
}

std::string AppConfig::GenerateAppConfigXML(std::string_view json_data) {
  std::string error;
  std::optional<AppConfigData> parsed = AppConfigReader::ParseAppConfigData(json_data, &error);
  if (!parsed) {
    Log::Error("AppConfig: Failed to generate AppConfig with error: " + error);
    return {};
  }
  XmlWriter writer;
  writer.Declaration();
  // The three elements stay open, each inside the one before, until Finish is called.
  writer.StartElement("data");
  writer.StartElement("settings");
  writer.StartElement("production_app_id");
  // Without "info" the element is still written, with no text.
  if (parsed->info) writer.Text(parsed->info->production_app_id);
  return writer.Finish();
}

void AppConfig::LogConfigInitData(const std::string& source) {
  RunHook(Wiring().listener.on_config_logged, "reporting the load", source, load_time);
}

std::string AppConfig::GetURLSubdomain(std::string_view url) {
  auto isLabelChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  // For an https address whose host begins with "config.", slashes is 6, start is 8 and end is 14,
  // which returns "config". If a pair of slashes yields no label, the search goes on one character
  // later.
  for (std::size_t slashes = url.find("//"); slashes != std::string_view::npos; slashes = url.find("//", slashes + 1)) {
    std::size_t start = slashes + 2;
    std::size_t end = start;
    while (end < url.size() && isLabelChar(url[end])) ++end;
    // A label must be non-empty and followed by a dot or a slash; one that runs to the end of the
    // text does not count.
    if (end > start && end < url.size() && (url[end] == '.' || url[end] == '/')) {
      return std::string(url.substr(start, end - start));
    }
  }
  return "undefined";
}

// Init assigns platform_name itself, so a name taken here lasts only if this runs after Init. The
// URLs Init has built keep the earlier name.
void AppConfig::UpdatePlafromNameFromUDP() {
  try {
    std::filesystem::path path = UDPFilePath();
    if (!engine::Files::Exists(path)) return;
    std::optional<std::string> text = engine::Files::ReadText(path);
    // This text stands when the file cannot be read; a parse failure overwrites it with the
    // parser's message.
    std::string error = "unreadable";
    std::optional<UDPData> data = text ? AppConfigReader::ParseUDPData(*text, &error) : std::nullopt;
    if (!data) {
      Log::Error("AppConfig: could not read " + path.string() + ": " + error);
      return;
    }
    // Kept even when the store name below is not recognised.
    udp_store_data = *data;

    const std::string& store = data->udpStore;
    if (store == PLATFORM_NAME_UDP_SANDBOX) {
      platform_name = PLATFORM_NAME_UDP;
    } else if (store == PLATFORM_NAME_UDP_HUAWEI_APP_GALLERY) {
      platform_name = "huawei";
    } else if (store == PLATFORM_NAME_UDP_TPAY_MOBILE_STORE) {
      platform_name = "tpay";
    } else {
      // Only listed names are lower-cased, for example "OneStore" to "onestore"; an unknown store
      // leaves platform_name unchanged.
      static constexpr const char* kLowerCasedStores[] = {
          PLATFORM_NAME_UDP_ONE_STORE,   PLATFORM_NAME_UDP_APPTUTTI,           PLATFORM_NAME_UDP_VIVEPORT,
          PLATFORM_NAME_UDP_MI_GETAPPS,  PLATFORM_NAME_UDP_SAMSUNG_GALAXY_STORE, PLATFORM_NAME_UDP_QOOAPP_GAME_STORE,
          PLATFORM_NAME_UDP_UPTODOWN,    PLATFORM_NAME_UDP_JIOGAMES,
      };
      if (std::find(std::begin(kLowerCasedStores), std::end(kLowerCasedStores), store) != std::end(kLowerCasedStores)) {
        std::string lower = store;
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // unsigned char parameter.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        platform_name = lower;
      }
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("AppConfig.UpdatePlafromNameFromUDP failed: ") + error.what());
  }
}

std::filesystem::path AppConfig::UDPFilePath() {
  return engine::Paths::PersistentDataPath() / "engine" / options().cloud_project_id / "udp" / "udp.json";
}

std::filesystem::path AppConfig::PackedConfigPath() {
  return engine::Paths::StreamingAssetsPath() / PACKED_RESOURCE_FOLDER / CONFIG_FILE_NAME_ANDROID;
}

std::filesystem::path AppConfig::CachedConfigPath() {
  return engine::Paths::PersistentDataPath() / CONFIG_FILE_NAME_JSON;
}

void AppConfig::SetOptions(AppConfigOptions options) {
  Wiring().options = std::move(options);
  // Once a configuration has been taken its own identifier wins, so new options must not overwrite
  // it.
  if (!info) production_app_id = Wiring().options.production_app_id;
}

const AppConfigOptions& AppConfig::options() { return Wiring().options; }

void AppConfig::SetListener(AppConfigListener listener) { Wiring().listener = std::move(listener); }

void AppConfig::Reset() {
  // Must come before the state is replaced, since that drops the pointer to the request.
  if (config_loader) config_loader->Abort();
  // Assigning in place keeps the public references, such as state and info, bound to the same
  // object.
  values_ = AppConfigState{};
  Wiring() = AppConfigWiring{};
  production_app_id = Wiring().options.production_app_id;
}

}  // namespace Plumkin
