// The whole SDK start-up against the development server on 127.0.0.1, over real HTTP.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_pump.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/interface.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/ironsource_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/ads/network_sandboxes.h"
#include "sdk/ads/network_wrappers.h"
#include "sdk/ads/plumkin_native_simulator.h"
#include "sdk/ads/plumkin_wrapper.h"
#include "sdk/ads/sandbox_ads.h"
#include "sdk/ads/superawesome_wrapper.h"
#include "sdk/console/debug_console.h"
#include "sdk/startup/plumkin.h"
#include "tests/sdk/analytics/analytics_fixture.h"
#include "tests/support/free_port.h"

namespace Plumkin::analytics_test {
namespace {

// The development server as a child process whose output goes to a file.
class DevServer {
 public:
  DevServer(int port, std::vector<std::string> extra, std::filesystem::path log) : log_(std::move(log)) {
    std::vector<std::string> args{RB_DEV_SERVER, "--port", std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      std::_Exit(127);
    }
  }
  ~DevServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool WaitListening() {
    for (int i = 0; i < 500; ++i) {
      if (Output().find("listening on") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string Output() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The printed lines of one kind ("config", "analytics", "event-log", "ad-tracker").
  std::vector<std::string> Lines(const std::string& kind) const {
    std::vector<std::string> lines;
    std::istringstream in(Output());
    for (std::string line; std::getline(in, line);) {
      if (line.size() > 9 && line.compare(9, kind.size() + 1, kind + " ") == 0) lines.push_back(line);
    }
    return lines;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

bool AnyHas(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const char* part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

class DevServerTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    SavedData::Reset();  // the start-up object initialises the store itself
    engine::WebRequests::Reset();  // real HTTP
    runtime_ = std::make_unique<engine::Runtime>();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterStartupComponents();
    RegisterAdsComponents();
    RegisterConsoleComponents();
    SandboxAdsWrapper::Register();
    engine::InstallPlatformPump();
    const std::filesystem::path data = engine::Paths::DefaultStreamingAssetsPath();
    engine::InstallSceneLoader(data / "scenes", data / "templates");
    port_ = testing_support::UnusedLoopbackPort();
    address_ = "http://127.0.0.1:" + std::to_string(port_);
    AppConfigOptions options;
    options.config_url_1 = options.config_url_2 = address_ + "/config/";
    AppConfig::SetOptions(options);
    GoogleAnalytics::SetEndpoint(address_ + "/collect");
  }
  void TearDown() override {
    runtime_.reset();
    AdServices::Reset();
    AnalyticsTest::TearDown();
  }
  void StartGame() { ASSERT_TRUE(engine::Instantiate("sdk/plumkin")); }
  // Frames at 60 per second of game time, paced so that answers can arrive, until `done` or 15 s.
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      if (done()) return true;
      runtime_->Tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // Asks for the rewarded ad and, when the card comes up, watches it to the end or skips it.
  std::optional<bool> WatchAd(bool to_the_end) {
    std::optional<bool> outcome;
    if (!AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, [&](bool done) { outcome = done; })) return outcome;
    RunUntil([&] { return outcome.has_value() || engine::FindObjectOfType<SandboxAdCard>() != nullptr; });
    if (auto* card = engine::FindObjectOfType<SandboxAdCard>()) {
      if (to_the_end) card->secondsLeft = 0;
      card->OnMessage("Close", "");
    }
    RunUntil([&] { return outcome.has_value(); });
    return outcome;
  }
  static bool AdReady() { return AdServices::CanShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON); }

  std::unique_ptr<engine::Runtime> runtime_;
  int port_ = 0;
  std::string address_;
};

TEST_F(DevServerTest, ServedConfigurationStartsTheSdkAndAWatchedSandboxAdPays) {
  DevServer server(port_, {"--sandbox-delay", "0"}, dir_.path() / "server.log");
  ASSERT_TRUE(server.WaitListening()) << server.Output();
  StartGame();
  ASSERT_TRUE(RunUntil(AdReady)) << server.Output();
  EXPECT_EQ(AppConfig::values().using_embeded_config, false);
  EXPECT_EQ(WatchAd(true), std::optional<bool>(true));
  runtime_->SendApplicationQuit();
  // Hits travel in the background: wait for the last one before reading the server's log.
  EXPECT_TRUE(RunUntil([&] {
    return AnyHas(server.Lines("event-log"), {"type=ads_shown", "msg=\"completed True\""});
  }));
  EXPECT_TRUE(AnyHas(server.Lines("config"), {"/config/com.railbuddies.game.free.android.json -> "}));
  EXPECT_TRUE(AnyHas(server.Lines("event-log"), {"type=config_loaded", "msg=\"source 127\""}));
  EXPECT_TRUE(AnyHas(server.Lines("analytics"), {"t=screenview", "cd=Loader"}));
  EXPECT_TRUE(AnyHas(server.Lines("ad-tracker"), {"action=show", "ad_network=\"Sandbox Ads\"", "ad_location=watch_ad_button"}));
  EXPECT_TRUE(AnyHas(server.Lines("event-log"), {"type=ads_shown", "msg=\"completed True\""}));
}

TEST_F(DevServerTest, FailingOrSilentSandboxPaysNothing) {
  for (const std::string mode : {"fail", "silent"}) {
    // Each mode is a new install: a configuration cached by the run before would name that run's
    // server, and its hits would go nowhere.
    engine::Paths::SetPersistentDataPath(dir_.path() / mode);
    DevServer server(port_, {"--sandbox-delay", "0", "--sandbox-show", mode}, dir_.path() / (mode + "-server.log"));
    ASSERT_TRUE(server.WaitListening()) << server.Output();
    StartGame();
    ASSERT_TRUE(RunUntil(AdReady)) << mode;
    EXPECT_EQ(WatchAd(true), std::optional<bool>(false)) << mode;
    // The hit travels in the background: wait for the server to have logged it.
    EXPECT_TRUE(RunUntil([&] {
      return AnyHas(server.Lines("event-log"), {"type=ads_shown", "msg=\"completed False\""});
    })) << mode;
    // The next mode starts a new app run.
    runtime_ = nullptr;
    SetUp();
  }
}

TEST_F(DevServerTest, WithoutAConfigurationThePackedCopyIsUsed) {
  // Refused (500) by a running server, and no server at all.
  for (bool server_up : {true, false}) {
    std::optional<DevServer> server;
    if (server_up) {
      server.emplace(port_, std::vector<std::string>{"--config-status", "500"}, dir_.path() / "server.log");
      ASSERT_TRUE(server->WaitListening()) << server->Output();
    }
    StartGame();
    ASSERT_TRUE(RunUntil([] { return AppConfig::state == AppConfig::STATE_LOADED; }));
    EXPECT_TRUE(AppConfig::values().using_embeded_config);
    EXPECT_TRUE(RunUntil(AdReady));  // the packed copy brings the sandbox network too
    if (server) {
      // The analytics hit travels in the background: wait for the server to have logged it.
      EXPECT_TRUE(RunUntil([&] { return AnyHas(server->Lines("analytics"), {"ec=\"Config Loaded\""}); }));
      EXPECT_EQ(server->Lines("config").size(), 2u) << server->Output();
      EXPECT_TRUE(AnyHas(server->Lines("config"), {"-> 500"}));
      EXPECT_TRUE(AnyHas(server->Lines("analytics"), {"ec=\"Config Loaded\"", "ea=embedded"})) << server->Output();
    }
    runtime_ = nullptr;
    SetUp();
  }
}

// The desktop game runs the outside networks the served configuration marks over their sandboxes,
// and the own network over the simulator of its native library; the watch-ad button's first
// choice is the own network, played on the card.
TEST_F(DevServerTest, ServedConfigurationRunsEveryNetworkOverItsSandbox) {
  RegisterNetworkSandboxes();
  DevServer server(port_, {"--sandbox-delay", "0"}, dir_.path() / "server.log");
  ASSERT_TRUE(server.WaitListening()) << server.Output();
  StartGame();
  const auto sandboxed = [](AdService& service) {
    if (auto* w = dynamic_cast<IronSourceWrapper*>(&service))
      return dynamic_cast<IronSourceSandbox*>(&w->sdk()) != nullptr;
    if (auto* w = dynamic_cast<ChartboostWrapper*>(&service))
      return dynamic_cast<ChartboostSandbox*>(&w->sdk()) != nullptr;
    if (auto* w = dynamic_cast<SuperAwesomeWrapper*>(&service))
      return dynamic_cast<SuperAwesomeSandbox*>(&w->sdk()) != nullptr;
    if (auto* w = dynamic_cast<KidozWrapper*>(&service)) return dynamic_cast<KidozSandbox*>(&w->sdk()) != nullptr;
    if (auto* w = dynamic_cast<PlumkinWrapper*>(&service))
      return dynamic_cast<PlumkinNativeSimulator*>(w->native_side()) != nullptr;
    return false;
  };
  const auto everySlotLoaded = [] {
    const auto& slots = AdServices::values().unique_ads;
    return !slots.empty() && std::all_of(slots.begin(), slots.end(), [](const auto& slot) {
      return slot->type != AdData::TYPE_VIDEO || slot->state == AdData::STATE_LOADED;
    });
  };
  // Every rewarded video of the served configuration loads, the outside networks' too.
  ASSERT_TRUE(RunUntil(everySlotLoaded)) << server.Output();
  std::vector<std::int32_t> sandboxes;
  for (const auto& service : AdServices::values().ad_services) {
    if (sandboxed(*service)) sandboxes.push_back(service->service_id);
  }
  std::sort(sandboxes.begin(), sandboxes.end());
  EXPECT_EQ(sandboxes, (std::vector<std::int32_t>{1, 3, 4, 7, 17}));

  NetworkSdkStandIn* library = nullptr;
  for (const auto& service : AdServices::values().ad_services) {
    if (auto* w = dynamic_cast<PlumkinWrapper*>(service.get())) library = w->native_side();
  }
  ASSERT_TRUE(library);
  // The first choice is the own network: skipped, it pays nothing. The next one (the network the
  // coordinator turns to) watched to the end pays.
  EXPECT_EQ(WatchAd(false), std::optional<bool>(false));
  EXPECT_EQ(std::count(library->calls.begin(), library->calls.end(), "showRewardedVideo(sim-context)"), 1);
  ASSERT_TRUE(RunUntil(everySlotLoaded));
  EXPECT_EQ(WatchAd(true), std::optional<bool>(true));
  RegisterNetworkWrappers();  // later tests of this run: the silent stand-ins
}

}  // namespace
}  // namespace Plumkin::analytics_test
