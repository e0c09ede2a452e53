/*
 * Tests how the game's configuration is fetched, stored and read. A round tries two endpoints in
 * turn, then the cached copy, then the copy packed with the game, and loads the first usable one.
 * ConfigServer answers over real sockets from its own threads, while the fixture drives AppConfig
 * frame by frame with simulated time, so waiting for an answer and running out of time are kept
 * apart. AppConfig is static, so the fixture resets it around each test, and endpoints and files
 * are put in place before Init.
 */
#include "sdk/core/app_config.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/web_request.h"
#include "sdk/core/app_config_xml.h"
#include "sdk/core/saved_data.h"
#include "tests/support/fake_http_transport.h"
#include "tests/support/free_port.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace Plumkin {
namespace {

using namespace std::chrono_literals;

// The country tells the copies apart in the tests: the server answers with DE, while a cached copy
// is written with FR and 4004.
std::string ConfigDocument(const std::string& country, const std::string& production_app_id = "3001") {
  return R"({"info":{"bundle_id":"com.railbuddies.game.free","production_app_id":")" + production_app_id +
         R"(","country":")" + country +
         R"("},"ads":[{"keyword":"watch_ad_button","location_id":1,"ad":[{"ad_network_id":17,"enabled":true,"type":"video"}]}],)"
         R"("settings":{"ads_enabled":true,"rewarded_ads_enabled":true},"ad_networks":[{"ad_network_id":17,"title":"Plumkin"}]})";
}

// A configuration service on 127.0.0.1. The first path segment picks the answer:
// /good/ a document, /error/ a 500 page, /portal/ a sign-in page with status 200, /redirect/ a
// redirect, /badjson/ broken JSON, /truncated/ a cut-off document, /noinfo/ a document without
// "info", /sNNN/ the good document with status NNN, /slow/ no answer until the server stops.
class ConfigServer {
 public:
  ConfigServer() {
    server_.Get(R"(/(\w+)/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string kind = req.matches[1];
      {
        // The handler runs on the server's threads, so requests_ is written under the mutex. The
        // lock ends with this block because the slow branch locks the same mutex again, and a
        // second lock by one thread would deadlock.
        std::lock_guard lock(mutex_);
        requests_.push_back(req.target);
      }
      const std::string good = ConfigDocument("DE");
      if (kind == "good") {
        res.set_content(good, "application/json");
      } else if (kind == "error") {
        res.status = 500;
        res.set_content("{\"error\":\"internal\"}", "application/json");
      } else if (kind == "portal") {
        res.set_content("<html><body>Sign in to the hotel network</body></html>", "text/html");
      } else if (kind == "redirect") {
        res.set_redirect("/good/after-redirect.json");
      } else if (kind == "badjson") {
        res.set_content("{\"info\": {\"country\": \"DE\",", "application/json");
      } else if (kind == "truncated") {
        res.set_content(good.substr(0, good.size() / 2), "application/json");
      } else if (kind == "noinfo") {
        res.set_content(R"({"settings":{"ads_enabled":true},"ads":[]})", "application/json");
      } else if (kind.size() == 4 && kind[0] == 's' && std::isdigit(static_cast<unsigned char>(kind[1]))) {
        // The digits after s become the status. The body is the good document, so the status alone
        // decides whether it is taken.
        res.status = std::stoi(kind.substr(1));  // /s299/, /s300/: the good document with that status
        res.set_content(good, "application/json");
      } else if (kind == "slow") {
        std::unique_lock lock(mutex_);
        // wait_for releases the mutex while it waits, so other requests can still be recorded. The
        // 20 seconds are only a ceiling; the destructor ends the wait earlier.
        released_.wait_for(lock, 20s, [this] { return stopping_; });
        res.set_content(good, "application/json");
      } else {
        res.status = 404;
      }
    });
    server_.set_keep_alive_max_count(1);
    // The port is bound before the thread starts, so Base can name it at once. The constructor
    // returns only when the server is running, which spares the tests a race with its start.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stopping_ is set under the mutex so that a slow handler cannot miss it between its check and
  // its wait. The handlers are released before stop and join, as the join could otherwise last
  // until their 20 seconds are over.
  ~ConfigServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Base(const std::string& kind) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + kind + "/"; }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int RequestsTo(const std::string& kind) const {
    int count = 0;
    for (const std::string& target : requests()) count += target.rfind("/" + kind + "/", 0) == 0;
    return count;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::vector<std::string> requests_;
};

// A base address on 127.0.0.1 where nothing listens: the "no network" case.
std::string DeadBase() {
  return "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) + "/dead/";
}

struct LoadReport {
  std::string source;
  double load_time = 0;
};

class AppConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UsePlatformFolder(data_.path());
    engine::Paths::SetStreamingAssetsPath(assets_.path());
    engine::WebRequests::Reset();
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    AppConfig::Reset();
    // Only the second callback is set. It receives the source of a loaded configuration, so
    // reports_ stays empty when a round fails.
    AppConfig::SetListener({nullptr, [this](const std::string& source, double load_time) {
                              reports_.push_back({source, load_time});
                            }});
  }
  void TearDown() override {
    AppConfig::Reset();
    testing_support::ResetPlatform();
  }

  void UseEndpoints(const std::string& first, const std::string& second) {
    AppConfigOptions options;
    options.config_url_1 = first;
    options.config_url_2 = second;
    AppConfig::SetOptions(options);
  }
  void WriteCache(const std::string& text) {
    ASSERT_TRUE(engine::Files::WriteAtomic(data_.path() / AppConfig::CONFIG_FILE_NAME_JSON, text));
  }
  void InstallPackedCopy() {
    const char* dataDir = std::getenv("RB_DATA_DIR");
    // RB_DATA_DIR at run time wins over the path compiled in as RB_SOURCE_DATA_DIR. The config
    // folder has to be made before the copy, because the temporary assets folder starts out
    // without it.
    std::filesystem::path shipped =
        std::filesystem::path(dataDir ? dataDir : RB_SOURCE_DATA_DIR) / "config" / AppConfig::CONFIG_FILE_NAME_ANDROID;
    ASSERT_TRUE(engine::Files::CreateDirectories(assets_.path() / "config"));
    ASSERT_TRUE(engine::Files::Copy(shipped, AppConfig::PackedConfigPath()));
  }
  std::string Cache() const {
    // A missing file gives a placeholder that equals none of the documents, so a comparison with
    // the expected text fails clearly.
    return engine::Files::ReadText(data_.path() / AppConfig::CONFIG_FILE_NAME_JSON).value_or("<none>");
  }

  // One frame of `delta_time` real seconds while the game is paused (its own clock stands still).
  void Frame(float delta_time) {
    // Game time is frozen and only unscaledDeltaTime moves, so a time-out that counted game time
    // would never come. Poll goes before Update so that an answer collected in this frame can be
    // used in it.
    engine::Time::timeScale = 0;
    engine::Time::deltaTime = 0;
    engine::Time::unscaledDeltaTime = delta_time;
    engine::WebRequests::Poll();
    AppConfig::Update();
  }
  // Frames of no time until the round ends (loaded or failed), waiting for real answers.
  void FinishRound() {
    // Frames of zero length leave the 30-second budget untouched while real answers arrive. The 10
    // seconds on the steady clock only keep a stuck round from hanging the test.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (AppConfig::state == AppConfig::STATE_LOADING && std::chrono::steady_clock::now() < deadline) {
      Frame(0);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_NE(AppConfig::state, AppConfig::STATE_LOADING) << "the round did not end";
  }

  testing_support::TempDir data_;
  testing_support::TempDir assets_;
  std::vector<std::string> log_;
  std::vector<LoadReport> reports_;
};

TEST_F(AppConfigTest, FirstEndpointLoadsCachesAndReportsItsHostLabel) {
  ConfigServer server;
  UseEndpoints(server.Base("good"), server.Base("error"));
  AppConfig::Init();
  FinishRound();

  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
  // One request in total: the second endpoint is not contacted once the first has delivered.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.RequestsTo("error"), 0);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].source, "127");
  EXPECT_EQ(AppConfig::info->country, "DE");
  EXPECT_EQ(AppConfig::production_app_id, "3001");
  ASSERT_TRUE(AppConfig::ads.has_value());
  EXPECT_EQ(AppConfig::ads->at(0).keyword, "watch_ad_button");
  EXPECT_FALSE(AppConfig::using_embeded_config);
  EXPECT_EQ(Cache(), ConfigDocument("DE"));
  EXPECT_EQ(engine::Files::ReadText(data_.path() / AppConfig::CONFIG_FILE_NAME_XML).value_or(""),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>3001</production_app_id>"
            "</settings></data>");
}

TEST_F(AppConfigTest, RequestCarriesBundlePlatformLanguageAndProductionId) {
  ConfigServer server;
  UseEndpoints(server.Base("good"), server.Base("good"));
  engine::DeviceProfile device;
  device.platform = "IPhonePlayer";
  device.language = "German";
  device.bundleIdentifier = "com.zenfig.trains/x?y.full";
  engine::DeviceInfo::Set(device);
  AppConfig::Init();
  FinishRound();

  ASSERT_EQ(server.requests().size(), 1u);
  // The slash and question mark in the bundle id are sent as %2F and %3F; unescaped, they would
  // split the path and start the query early. IPhonePlayer becomes ios, German becomes de, and
  // .full stays part of the file name.
  EXPECT_EQ(server.requests()[0], "/good/com.zenfig.trains%2Fx%3Fy.full.ios.json?lang=de&production_app_id=2104");
  EXPECT_EQ(AppConfig::platform_name, "ios");
  EXPECT_EQ(AppConfig::account, 3);
  EXPECT_EQ(AppConfig::bundle_id_postfix, ".full");
}

TEST_F(AppConfigTest, AccountFollowsTheFirstMatchingBundlePrefix) {
  // No request leaves: the transport holds it.
  auto transport = std::make_shared<engine::FakeHttpTransport>();
  engine::WebRequests::SetTransport(transport);
  struct Case {
    const char* bundle;
    int account;
  };
  // com.plumkinjunior also begins with com.plumkin, yet must give 1 and not 0. A bundle that
  // matches no prefix, such as org.other.app, gets account 0.
  for (Case c : {Case{"com.plumkin.game.free", 0}, Case{"com.plumkinjunior.trains.free", 1},
                 Case{"com.tandemplay.trains.free", 2}, Case{"com.zenfig.trains", 3}, Case{"org.other.app", 0}}) {
    AppConfig::Reset();
    engine::DeviceProfile device;
    device.bundleIdentifier = c.bundle;
    engine::DeviceInfo::Set(device);
    AppConfig::Init();
    EXPECT_EQ(AppConfig::account, c.account) << c.bundle;
    EXPECT_EQ(AppConfig::platform_name, "android");
  }
  AppConfigOptions options;
  // An id of 0 is left out of the address altogether. The device still has the bundle of the last
  // case above.
  options.production_app_id = "0";
  AppConfig::SetOptions(options);
  AppConfig::Init();
  EXPECT_EQ(AppConfig::config_urls[0], options.config_url_1 + "org.other.app.android.json?lang=en");
}

TEST_F(AppConfigTest, TimeOutCountsRealTimeAndGivesTheFallbackAFreshBudget) {
  ConfigServer server;
  UseEndpoints(server.Base("slow"), server.Base("good"));
  AppConfig::Init();
  // 29 frames of one second stay inside the budget and the 30th uses it up. The switch to the
  // second endpoint sets load_time back to 0, so the fallback does not inherit a spent budget.
  for (int second = 1; second < 30; ++second) Frame(1.0f);
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADING);
  EXPECT_EQ(AppConfig::url_index, 0);

  Frame(1.0f);
  EXPECT_EQ(AppConfig::url_index, 1);
  EXPECT_EQ(AppConfig::load_time, 0);
  FinishRound();
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
  EXPECT_EQ(server.RequestsTo("good"), 1);
  EXPECT_EQ(Cache(), ConfigDocument("DE"));
}

// Whatever goes wrong with the download, the good cached copy is loaded and stays as it was.
TEST_F(AppConfigTest, FailedDownloadsFallBackToTheCacheWithoutReplacingIt) {
  // The second endpoint is dead in each case, so a bad answer from the first must lead to the
  // cache. s300 carries the good document and redirect points to one, yet neither may be used; a
  // wrong pick would show as DE instead of FR.
  for (const char* kind : {"error", "s300", "portal", "redirect", "badjson", "truncated", "noinfo", "dead"}) {
    SCOPED_TRACE(kind);
    AppConfig::Reset();
    reports_.clear();
    AppConfig::SetListener({nullptr, [this](const std::string& source, double) { reports_.push_back({source, 0}); }});
    const std::string cached = ConfigDocument("FR", "4004");
    WriteCache(cached);
    ConfigServer server;
    const std::string dead = DeadBase();
    UseEndpoints(std::string(kind) == "dead" ? dead : server.Base(kind), dead);
    AppConfig::Init();
    FinishRound();

    EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].source, "cached");
    EXPECT_EQ(AppConfig::info->country, "FR");
    EXPECT_EQ(AppConfig::production_app_id, "4004");
    EXPECT_EQ(Cache(), cached);
    // Loading from the cache does not produce the XML file that a download does.
    EXPECT_FALSE(engine::Files::Exists(data_.path() / AppConfig::CONFIG_FILE_NAME_XML));
  }
}

TEST_F(AppConfigTest, TheLastSuccessStatusStillCarriesAConfiguration) {
  WriteCache(ConfigDocument("FR", "4004"));
  ConfigServer server;
  // 299 is the upper edge of the accepted range, the counterpart of s300 above.
  UseEndpoints(server.Base("s299"), DeadBase());
  AppConfig::Init();
  FinishRound();
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "DE");  // the download, not the cache
}

TEST_F(AppConfigTest, NoNetworkAndNoCacheUsesThePackedCopyAsCountryXX) {
  InstallPackedCopy();
  UseEndpoints(DeadBase(), DeadBase());
  AppConfig::Init();
  FinishRound();

  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].source, "embedded");
  EXPECT_EQ(AppConfig::info->country, "XX");
  EXPECT_TRUE(AppConfig::using_embeded_config);
  // The shipped copy enables the placements the game asks for.
  EXPECT_TRUE(AppConfig::settings->ads_enabled);
  std::vector<std::string> keywords;
  for (const AppConfigLocation& location : *AppConfig::ads) keywords.push_back(location.keyword);
  EXPECT_EQ(keywords, (std::vector<std::string>{"watch_ad_button", "start_panel"}));
  EXPECT_FALSE(AppConfig::ad_networks->empty());
  // The packed copy is loaded without being written to the cache file.
  EXPECT_FALSE(engine::Files::Exists(data_.path() / AppConfig::CONFIG_FILE_NAME_JSON));
}

TEST_F(AppConfigTest, CorruptCacheFallsThroughToThePackedCopy) {
  // A cache that exists but does not parse is passed over like a missing one.
  WriteCache("{\"info\":");
  InstallPackedCopy();
  UseEndpoints(DeadBase(), DeadBase());
  AppConfig::Init();
  FinishRound();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].source, "embedded");
}

TEST_F(AppConfigTest, WithNoSourceAtAllItFailsAndRetriesTheFirstEndpointAfter30Seconds) {
  ConfigServer server;
  UseEndpoints(server.Base("error"), DeadBase());
  AppConfig::Init();
  FinishRound();
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_FAILED);
  EXPECT_FALSE(AppConfig::info.has_value());
  EXPECT_EQ(server.RequestsTo("error"), 1);

  // The failed state lasts 30 seconds of unscaled time: 29 frames change nothing, and the 30th
  // starts a new round at url_index 0. That round fails too, so the first endpoint has two
  // requests and the listener has heard nothing.
  for (int second = 1; second < 30; ++second) Frame(1.0f);
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_FAILED);
  Frame(1.0f);
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADING);
  EXPECT_EQ(AppConfig::url_index, 0);
  FinishRound();
  EXPECT_EQ(server.RequestsTo("error"), 2);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(AppConfigTest, InitDataTakesOnlyDocumentsWithInfoAndSettings) {
  // The cases share one AppConfig without a reset, so each also shows that refused text leaves no
  // info behind. A leading space is enough to refuse an otherwise complete document, and a null
  // info or a settings array does not count as present.
  for (const char* text : {"", "<html>", " {\"info\":{},\"settings\":{}}", "{", "[1]", "{}", "{\"info\":{}}",
                           "{\"settings\":{}}", "{\"info\":null,\"settings\":{}}", "{\"info\":{},\"settings\":[]}"}) {
    EXPECT_FALSE(AppConfig::InitData(text)) << text;
    EXPECT_FALSE(AppConfig::info.has_value()) << text;
    EXPECT_NE(AppConfig::state, AppConfig::STATE_LOADED) << text;
  }
  ASSERT_TRUE(AppConfig::InitData("{\"info\":{},\"settings\":{}}"));
  EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
  EXPECT_TRUE(AppConfig::ads->empty());
  EXPECT_TRUE(AppConfig::ad_networks->empty());
}

TEST_F(AppConfigTest, InitDataRefusesToRunInsideItself) {
  std::optional<bool> inner_result;
  // The first callback runs while InitData is still at work, so this calls it from inside itself.
  // The optional tells a refused inner call, false, from a callback that never ran.
  AppConfig::SetListener({[&] { inner_result = AppConfig::InitData(ConfigDocument("US")); }, nullptr});
  ASSERT_TRUE(AppConfig::InitData(ConfigDocument("DE")));
  EXPECT_EQ(inner_result, false);
  EXPECT_EQ(AppConfig::info->country, "DE");
  EXPECT_FALSE(AppConfig::initializing_app_config_data);
  // The guard is lifted once the outer call ends, so a later document is taken.
  EXPECT_TRUE(AppConfig::InitData(ConfigDocument("US")));
}

TEST_F(AppConfigTest, RecordsKeepDefaultsForAbsentOrMistypedMembers) {
  // A value of the wrong kind falls back alone, without spoiling its neighbours. 5.0 counts as the
  // whole number 5, but 3.5 is dropped from the id list. 4000000000 is above the signed 32-bit
  // limit of 2147483647, and next_ad_delay stays 0. The 5 in ad_priorities is not an object and is
  // skipped.
  std::optional<AppConfigData> data = AppConfigReader::ParseAppConfigData(R"({
    "info": {"country": 7, "title": "T", "unknown": [1, 2]},
    "settings": {"ga_track_amount": "lots", "first_ad_delay": 5.0, "next_ad_delay": 4000000000,
                 "ads_enabled": 1, "tallybird_init_amount": 0.25, "ad_reward_time": 12.5,
                 "ad_priorities": [{"type": "video", "ad_networks": [17, "7", 3.5, 3]}, 5],
                 "ab_tests": {"tests": [{"test_id": 2, "percentage": 0.5}]}},
    "ad_networks": [{"ad_network_id": 7, "settings": {"enabled": true}}, {"ad_network_id": 3}]
  })");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->info->country, "");
  EXPECT_EQ(data->info->title, "T");
  const AppConfigSettings& settings = *data->settings;
  EXPECT_EQ(settings.ga_track_amount, 1.0);
  EXPECT_EQ(settings.first_ad_delay, 5);
  EXPECT_EQ(settings.next_ad_delay, 0);
  EXPECT_FALSE(settings.ads_enabled);
  EXPECT_EQ(settings.tallybird_init_amount, 0.25);
  EXPECT_FLOAT_EQ(settings.ad_reward_time, 12.5f);
  ASSERT_EQ(settings.ad_priorities.size(), 1u);
  EXPECT_EQ(settings.ad_priorities[0].ad_networks, (std::vector<std::int32_t>{17, 3}));
  ASSERT_TRUE(settings.ab_tests.has_value());
  // An absent country list stays unset, which a caller can tell from an empty one.
  EXPECT_FALSE(settings.ab_tests->enabled_countries.has_value());
  EXPECT_EQ(settings.ab_tests->tests[0].percentage, 0.5);
  ASSERT_EQ(data->ad_networks.size(), 2u);
  EXPECT_EQ(data->ad_networks[0].settings->max_rewarded_video_attempts, -1);
  EXPECT_FALSE(data->ad_networks[1].settings.has_value());

  std::string error;
  EXPECT_FALSE(AppConfigReader::ParseAppConfigData("{\"a\":", &error).has_value());
  EXPECT_FALSE(error.empty());
}

TEST_F(AppConfigTest, GetURLSubdomainGivesTheFirstHostLabel) {
  struct Case {
    const char* url;
    const char* label;
  };
  // In these cases a label counts when it is made of lower-case letters or digits and ends at a
  // dot or slash. cfg2/path gives cfg2, but localhost:8080 and a:b@ run into a colon and Config
  // starts with a capital, so they give undefined.
  for (Case c : {Case{"https://config.plumkin.example/com.a.android.json", "config"},
                 Case{"http://127.0.0.1:8080/x/", "127"}, Case{"https://cfg2/path", "cfg2"},
                 Case{"http://localhost:8080/", "undefined"}, Case{"https://Config.example/", "undefined"},
                 Case{"https://config.plumkin.example", "config"}, Case{"https://a:b@host.example/", "undefined"},
                 Case{"no address", "undefined"}, Case{"https://", "undefined"}, Case{"", "undefined"}}) {
    EXPECT_EQ(AppConfig::GetURLSubdomain(c.url), c.label) << c.url;
  }
}

TEST_F(AppConfigTest, GeneratedXmlEscapesEveryTextAndReadsBackWithAnXmlParser) {
  const std::string json = R"({"info":{"production_app_id":"<a&b>\"q\" 'x' \u0001\ttab"},"settings":{}})";
  const std::string xml = AppConfig::GenerateAppConfigXML(json);
  // XML 1.0 cannot hold the control character U+0001, so it becomes U+FFFD, written here as the
  // bytes EF BF BD. The tab is allowed and is kept as a numeric reference.
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>"
            "&lt;a&amp;b&gt;&quot;q&quot; &apos;x&apos; \xEF\xBF\xBD&#9;tab</production_app_id></settings></data>");
  EXPECT_EQ(AppConfig::GenerateAppConfigXML("{\"settings\":{}}"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id></production_app_id>"
            "</settings></data>");
  EXPECT_EQ(AppConfig::GenerateAppConfigXML("not json"), "");
  // Valid UTF-8 passes unchanged. Invalid bytes become one U+FFFD each: FF gives one, and the
  // encoded surrogate ED A0 80 gives three.
  EXPECT_EQ(XmlWriter::Escape("ok \xC3\xA9 \xFF \xED\xA0\x80"), "ok \xC3\xA9 \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");

  AppConfig::WriteConfigToFile(json);
  // xmllint is an outside tool, so its absence skips only the last check; the comparisons above
  // have already run.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  const std::string command =
      "xmllint --noout '" + (data_.path() / AppConfig::CONFIG_FILE_NAME_XML).string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(AppConfigTest, CachedCopyReadsBackWithAnOutsideJsonParser) {
  ConfigServer server;
  UseEndpoints(server.Base("good"), server.Base("good"));
  AppConfig::Init();
  FinishRound();
  ASSERT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  // json.tool exits with 0 only when the file parses, so the exit code is the whole check and its
  // output is dropped.
  const std::string command =
      "python3 -m json.tool '" + (data_.path() / AppConfig::CONFIG_FILE_NAME_JSON).string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(AppConfigTest, WriteConfigToFileSkipsTextThatIsNotAnObject) {
  // null is valid JSON but not an object, so it must leave no file either.
  for (const char* text : {"", "<html>", "null"}) AppConfig::WriteConfigToFile(text);
  EXPECT_FALSE(engine::Files::Exists(data_.path() / AppConfig::CONFIG_FILE_NAME_JSON));
  EXPECT_FALSE(engine::Files::Exists(data_.path() / AppConfig::CONFIG_FILE_NAME_XML));
}

TEST_F(AppConfigTest, StoreDistributionFileNamesThePlatform) {
  struct Case {
    const char* store;
    const char* platform;
  };
  for (Case c : {Case{"UdpSandbox", "udp"}, Case{"Huawei", "huawei"}, Case{"Tpay", "tpay"},
                 Case{"XiaomiStore", "xiaomistore"}, Case{"SamsungGalaxyStore", "samsunggalaxystore"},
                 Case{"Htc", "htc"}, Case{"JioGamesStore", "jiogamesstore"}, Case{"SomeOtherStore", "android"}}) {
    // platform_name is static and the case before may have changed it, so each case starts from
    // android. SomeOtherStore keeps that name, though its store data is still recorded.
    AppConfig::platform_name = "android";
    ASSERT_TRUE(engine::Files::CreateDirectories(AppConfig::UDPFilePath().parent_path()));
    ASSERT_TRUE(engine::Files::WriteAtomic(AppConfig::UDPFilePath(),
                                           std::string(R"({"key":"k","udpStore":")") + c.store + R"("})"));
    AppConfig::UpdatePlafromNameFromUDP();
    EXPECT_EQ(AppConfig::platform_name, c.platform) << c.store;
    ASSERT_TRUE(AppConfig::udp_store_data.has_value());
    EXPECT_EQ(AppConfig::udp_store_data->udpStore, c.store);
  }
  // A file that does not parse leaves platform_name as it was.
  ASSERT_TRUE(engine::Files::WriteAtomic(AppConfig::UDPFilePath(), "{not json"));
  AppConfig::platform_name = "android";
  AppConfig::UpdatePlafromNameFromUDP();
  EXPECT_EQ(AppConfig::platform_name, "android");
}

}  // namespace
}  // namespace Plumkin
