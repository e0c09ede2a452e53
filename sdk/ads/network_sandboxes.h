#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/chartboost_sdk.h"
#include "sdk/ads/ironsource_sdk.h"
#include "sdk/ads/kidoz_sdk.h"
#include "sdk/ads/sandbox_ads.h"
#include "sdk/ads/superawesome_sdk.h"

namespace Plumkin {

// What every desktop sandbox of an outside network shares: load answers after the configured
// delay with the configured fill, answers queued for later frames (an SDK calls back on a later
// frame, never inside the call), and the show: the engine's card, a failure or silence, as
// configured. Driven by Tick, so tests need no clock of their own.
class NetworkSandbox {
 public:
  NetworkSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen);

  const SandboxAdsSettings& settings() const { return settings_; }
  // `answer(filled)` runs `load_delay` seconds from now; `filled` follows the fill rate.
  void Load(std::function<void(bool filled)> answer);
  // `event` runs `frames` frames from now (1: the next frame).
  void Later(int frames, std::function<void()> event);
  // `event` runs once `seconds` have passed.
  void After(double seconds, std::function<void()> event) { Queue({seconds, 1, std::move(event)}); }
  // What a show tells the app, each on a later frame.
  struct ShowEvents {
    std::function<void()> on_screen;           // the frame after the card came up
    std::function<void(bool watched)> closed;  // the frame after the card went
    std::function<void()> failed;              // the next frame, instead of the two above
  };
  // A show as configured: the card, a failure (also when the card cannot be shown), or, when
  // silent, nothing ever.
  void Show(const std::string& type, const std::string& placement, ShowEvents events);
  bool CardUp() const { return screen_->IsOpen(); }
  void Tick(double frame_time);

 private:
  struct Timed {
    double seconds_left;
    int frames_left;
    std::function<void()> event;
  };
  void Queue(Timed timed) { queue_.push_back(std::move(timed)); }

  SandboxAdsSettings settings_;
  std::unique_ptr<SandboxAdScreen> screen_;
  std::vector<Timed> queue_;
  // The engine's card may outlive this sandbox (it stays up across scene loads); its close then
  // finds nobody to tell.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// IronSource on the desktop: the rewarded video becomes available by itself after start-up and
// again after each show; its reward comes LATE_REWARD_FRAMES frames after the close, as the
// mediation SDK often does. A video closed early gets no reward event at all.
class IronSourceSandbox : public IronSourceSdk {
 public:
  static constexpr int LATE_REWARD_FRAMES = 2;

  IronSourceSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen = nullptr);

  void init(const std::string& app_key) override;
  void loadInterstitial() override;
  void showInterstitial() override;
  void showRewardedVideo() override;
  void loadBanner(const std::string& size, int position) override;
  void Tick(double frame_time) override { sandbox_.Tick(frame_time); }
  bool CoversApp() const override { return sandbox_.CardUp(); }

 private:
  void LoadRewardedVideo();
  void RequestRewardedVideo();
  NetworkSandbox sandbox_;
  bool video_loading_ = false;
};

// Chartboost on the desktop: caches by location and names the location in every event.
class ChartboostSandbox : public ChartboostSdk {
 public:
  static constexpr int REWARD = 1;

  ChartboostSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen = nullptr);

  void cacheInterstitial(const std::string& location) override;
  void cacheRewardedVideo(const std::string& location) override;
  void showInterstitial(const std::string& location) override;
  void showRewardedVideo(const std::string& location) override;
  void Tick(double frame_time) override { sandbox_.Tick(frame_time); }
  bool CoversApp() const override { return sandbox_.CardUp(); }

 private:
  void Cache(bool video, const std::string& location);
  void Play(bool video, const std::string& location);
  NetworkSandbox sandbox_;
  std::vector<std::pair<bool, std::string>> cached_;  // (video, location)
};

// SuperAwesome on the desktop: one handler per kind receives (placement id, event number).
class SuperAwesomeSandbox : public SuperAwesomeSdk {
 public:
  SuperAwesomeSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen = nullptr);

  void load(Kind kind, int placement_id) override;
  void play(Kind kind, int placement_id) override;
  void Tick(double frame_time) override { sandbox_.Tick(frame_time); }
  bool CoversApp() const override { return sandbox_.CardUp(); }

 private:
  NetworkSandbox sandbox_;
};

// Kidoz on the desktop: one interstitial and one rewarded video at a time; an empty answer is
// "no fill", which the app only logs.
class KidozSandbox : public KidozSdk {
 public:
  KidozSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen = nullptr);

  void loadInterstitialAd(bool auto_show) override;
  void loadRewardedAd(bool auto_show) override;
  void showInterstitial() override;
  void showRewarded() override;
  void Tick(double frame_time) override { sandbox_.Tick(frame_time); }
  bool CoversApp() const override { return sandbox_.CardUp(); }

 private:
  void Play(bool video);
  NetworkSandbox sandbox_;
  bool interstitial_ready_ = false;
  bool rewarded_ready_ = false;
};

// Makes the four outside networks and the own network known to the coordinator for the desktop
// game: a network whose configured key3 (key3_no_comp over the age limit; the real networks do not
// use it) holds sandbox settings runs over its sandbox (the own network over the simulator of its
// native library), any other over the silent stand-in. The screen factory makes each sandbox's
// card screen (the engine's card by default).
void RegisterNetworkSandboxes(std::function<std::unique_ptr<SandboxAdScreen>()> screen_factory = nullptr);

}  // namespace Plumkin
