#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/native_bridge.h"
#include "sdk/ads/network_sandboxes.h"
#include "sdk/ads/network_sdk.h"
#include "sdk/ads/plumkin_ads_event.h"

namespace Plumkin {

struct PlumkinSimulatorBehaviour {
  bool fill = true;        // loads bring an ad; otherwise they answer "no fill"
  std::string show_error;  // not empty: a full-screen show answers this error instead of opening
  bool hands_out_bridge = true;
  // Set: the library plays like the desktop sandboxes (loads after a delay with a fill rate, shows
  // on the engine's card) and `fill` and `show_error` are not used. Unset: every answer comes at
  // once, on the next frame.
  std::optional<SandboxAdsSettings> sandbox;
};

// The maker's native ad library as the desktop plays it. While it lives it serves the engine's
// host-activity class and the library's bridge class through the engine's native bridge, records
// every call, and answers the way the device library does: by calling back the names it was given,
// as named messages to the object it was given, delivered on a later frame. With sandbox settings
// it runs from the network's frame (Tick), its card covers the app while it is up, and a shown panel
// is drawn by the engine (template "ui/sandbox_ad_panel") until it is hidden.
class PlumkinNativeSimulator : public NetworkSdkStandIn {
 public:
  using Behaviour = PlumkinSimulatorBehaviour;

  explicit PlumkinNativeSimulator(Behaviour behaviour = {}, std::unique_ptr<SandboxAdScreen> screen = nullptr);
  ~PlumkinNativeSimulator() override;
  PlumkinNativeSimulator(const PlumkinNativeSimulator&) = delete;
  PlumkinNativeSimulator& operator=(const PlumkinNativeSimulator&) = delete;

  Behaviour behaviour;

  // The library asks the app for its production app id.
  void RequestProductionAppId();
  // The callback names and object the app registered ("" until it did).
  const std::string& CallbackName(Ads::PlumkinAdsEvent::eventId id) const;
  const std::string& callback_object() const { return object_; }

  void Tick(double frame_time) override;
  bool CoversApp() const override { return sandbox_ && sandbox_->CardUp(); }

 protected:
  bool MayTrack() const override { return singular_enabled_; }

 private:
  std::optional<std::string> Serve(const std::string& method, const engine::NativeBridge::Args& args);
  void Answer(Ads::PlumkinAdsEvent::eventId id, const std::string& message = "");
  void AnswerLoad(Ads::PlumkinAdsEvent::eventId loaded, Ads::PlumkinAdsEvent::eventId no_fill);

  void ShowPanel();
  void HidePanel();

  std::unique_ptr<NetworkSandbox> sandbox_;
  engine::Ref<engine::GameObject> panel_;  // the panel drawn by the engine while it is on screen
  std::string object_;
  std::array<std::string, Ads::PlumkinAdsEvent::AD_EVENT_COUNT> names_;
  std::string app_id_request_;
  bool singular_enabled_ = false;
  std::string install_tracking_url_;
};

}  // namespace Plumkin
