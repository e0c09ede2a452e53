#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/ads/ad_service.h"

namespace engine {
class Text;
}

namespace Plumkin {

// How the sandbox network behaves, read from its configured key1 as "name=value" pairs separated
// by ";" ("load_delay=2;fill=100;show=card;length=5"). Unknown names and bad values keep the
// defaults, so a typo never stops the game.
struct SandboxAdsSettings {
  enum class Show { Card, Fail, Silent };

  double load_delay = 2.0;  // seconds until a load answers
  std::int32_t fill = 100;  // percent of loads that bring an ad
  Show show = Show::Card;   // card: the full-screen card; fail: reports a failed show; silent: never answers
  double length = 5.0;      // seconds of countdown on the card

  static SandboxAdsSettings Parse(std::string_view text);
};

// Where the sandbox shows its card. The engine's card is the real one; tests may put in their own.
class SandboxAdScreen {
 public:
  using Closed = std::function<void(bool completed)>;
  virtual ~SandboxAdScreen() = default;
  // False when the card cannot be shown. `closed` runs once, when the card goes away.
  virtual bool Open(const std::string& type, const std::string& location, double seconds, Closed closed) = 0;
  virtual bool IsOpen() const = 0;
};

// The full-screen card of the sandbox network, made from the template "ui/sandbox_ad_card": a
// friendly picture, a countdown and a close button. Closing before the countdown ends is a
// skipped ad; once it ends the ad counts as watched and the card says thank you.
class SandboxAdCard : public engine::Component {
  RB_COMPONENT(SandboxAdCard)

 public:
  static constexpr const char* TEMPLATE = "ui/sandbox_ad_card";

  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::Text> detailText;
  double secondsLeft = 5.0;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  // The close button sends "Close".
  void OnMessage(std::string_view method, std::string_view argument) override;

  void SetClosed(SandboxAdScreen::Closed closed) { closed_ = std::move(closed); }
  bool watched() const { return secondsLeft <= 0; }
  void Close();

 private:
  void ShowCountdown();
  SandboxAdScreen::Closed closed_;
  bool done_ = false;
};

// The screen that puts the engine's card on top of everything.
class SandboxAdCardScreen : public SandboxAdScreen {
 public:
  bool Open(const std::string& type, const std::string& location, double seconds, Closed closed) override;
  bool IsOpen() const override { return static_cast<bool>(card_); }

 private:
  engine::Ref<SandboxAdCard> card_;
};

// A stand-in ad network for the desktop build: loads answer after a delay with the configured
// fill, and a show is the engine's card (or, as configured, a failed or a silent show), reported
// back like a real network would.
class SandboxAdsWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.SandboxAdsWrapper";
  static constexpr const char* SDK_NAME = "Sandbox Ads";
  static constexpr const char* SDK_VERSION = "1.0";

  explicit SandboxAdsWrapper(std::unique_ptr<SandboxAdScreen> screen = nullptr);

  void SetData(const AppConfigAdNetwork& data) override;
  void LogSDKVersions() override { LogSdkVersion(SDK_NAME, SDK_VERSION); }
  std::vector<std::string> GetVersions() override { return {SDK_VERSION}; }
  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void Update() override;

  const SandboxAdsSettings& settings() const { return settings_; }
  // Makes the class known to the coordinator; the screen factory makes each service's screen.
  static void Register(std::function<std::unique_ptr<SandboxAdScreen>()> screen_factory = nullptr);

 private:
  struct PendingLoad {
    AdData* ad;
    double started;
    double left;
  };
  void FinishLoad(const PendingLoad& load);
  void Closed(bool completed);

  std::unique_ptr<SandboxAdScreen> screen_;
  SandboxAdsSettings settings_;
  std::vector<PendingLoad> loads_;
  bool failNextFrame_ = false;
};

void RegisterAdsComponents();

}  // namespace Plumkin
