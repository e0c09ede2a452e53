/*
 * Plays the part of the native ad library by registering its two Android class names with the
 * engine's bridge and serving the calls made to them. Serve records each call it knows, keeps the
 * object and callback names handed over at registration, and answers loads and shows with messages
 * queued to that object. With a sandbox the outcome of a load or full-screen show comes through
 * its callbacks; without one the Behaviour settings decide at once. Registration has to come
 * first, since answers without a registered name are dropped.
 */
#include "sdk/ads/plumkin_native_simulator.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "sdk/ads/ad_view.h"
#include "sdk/ads/plumkin_event_groups.h"

namespace Plumkin {
namespace {

using Ads::Utils;
using engine::NativeBridge;
using Id = Ads::PlumkinAdsEvent::eventId;

// PlumkinAdsAndroid only tests its handles for being non-empty, so these three texts must not be
// empty.
constexpr const char* ACTIVITY = "sim-activity";
constexpr const char* CONTEXT = "sim-context";
constexpr const char* BRIDGE = "sim-bridge";

// How the library answers a load and a full-screen show of each kind.
struct KindAnswers {
  const char* type;
  const char* load;
  const char* show;
  Id loaded, no_fill, opened, completed, closed, error;
  // When false, `completed` is never sent; the plain interstitial has no such event and repeats
  // INTERSTITIAL_CLOSED to fill the field.
  bool has_completed;
};
// Panels have no row, as they do not follow the opened-to-closed sequence; Serve handles them by
// method name.
constexpr KindAnswers KINDS[] = {
    {AdData::TYPE_INTERSTITIAL, "loadInterstitial", "showInterstitial", Id::INTERSTITIAL_LOADED,
     Id::INTERSTITIAL_NOFILL, Id::INTERSTITIAL_OPENED, Id::INTERSTITIAL_CLOSED, Id::INTERSTITIAL_CLOSED,
     Id::INTERSTITIAL_ERROR, false},
    {AdData::TYPE_INTERSTITIAL_VIDEO, "loadInterstitialVideo", "showInterstitialVideo", Id::INTERSTITIAL_VIDEO_LOADED,
     Id::INTERSTITIAL_VIDEO_NOFILL, Id::INTERSTITIAL_VIDEO_OPENED, Id::INTERSTITIAL_VIDEO_COMPLETED,
     Id::INTERSTITIAL_VIDEO_CLOSED, Id::INTERSTITIAL_VIDEO_ERROR, true},
    {AdData::TYPE_VIDEO, "loadRewardedVideo", "showRewardedVideo", Id::REWARDED_VIDEO_LOADED, Id::REWARDED_VIDEO_NOFILL,
     Id::REWARDED_VIDEO_OPENED, Id::REWARDED_VIDEO_COMPLETED, Id::REWARDED_VIDEO_CLOSED, Id::REWARDED_VIDEO_ERROR,
     true},
};

bool IsTrue(const std::string& text) { return text == "true"; }

// What the library reports when it has nothing to show or cannot show it.
constexpr const char* NO_FILL = "NO_FILL";
constexpr const char* SHOW_FAILED = "SHOW_FAILED";
constexpr const char* PANEL_TEMPLATE = "ui/sandbox_ad_panel";

}  // namespace

PlumkinNativeSimulator::PlumkinNativeSimulator(Behaviour behaviour_, std::unique_ptr<SandboxAdScreen> screen)
    : behaviour(std::move(behaviour_)) {
  // Reads the member, since the parameter has been moved from by now. Without a sandbox, `screen`
  // is destroyed unused.
  if (behaviour.sandbox) sandbox_ = std::make_unique<NetworkSandbox>(*behaviour.sandbox, std::move(screen));
  NativeBridge::RegisterClass(
      Utils::ANDROID_HOST_ACTIVITY_CLASS,
      std::map<std::string, NativeBridge::Method>{
          {"currentActivity", [](const NativeBridge::Args&) { return std::string(ACTIVITY); }},
          {"getApplicationContext", [](const NativeBridge::Args&) { return std::string(CONTEXT); }},
      });
  // The handler holds `this`, so the class must not stay registered longer than the simulator
  // lives; the destructor sees to that.
  NativeBridge::RegisterClass(
      Utils::ANDROID_NATIVE_BRIDGE_CLASS,
      [this](const std::string& method, const NativeBridge::Args& args) { return Serve(method, args); });
}

PlumkinNativeSimulator::~PlumkinNativeSimulator() {
  NativeBridge::UnregisterClass(Utils::ANDROID_NATIVE_BRIDGE_CLASS);
  NativeBridge::UnregisterClass(Utils::ANDROID_HOST_ACTIVITY_CLASS);
}

const std::string& PlumkinNativeSimulator::CallbackName(Id id) const { return names_.at(static_cast<std::size_t>(id)); }

void PlumkinNativeSimulator::Answer(Id id, const std::string& message) {
  const std::string& name = CallbackName(id);
  // An event whose group has not been registered yet has no name here, and its answer is dropped
  // silently.
  if (!object_.empty() && !name.empty()) NativeBridge::QueueMessage(object_, name, message);
}

void PlumkinNativeSimulator::AnswerLoad(Id loaded, Id no_fill) {
  if (!sandbox_) {
    Answer(behaviour.fill ? loaded : no_fill, behaviour.fill ? "" : NO_FILL);
    return;
  }
  // The ids are captured by value, so the callback stays usable after this method has returned.
  sandbox_->Load([this, loaded, no_fill](bool filled) { Answer(filled ? loaded : no_fill, filled ? "" : NO_FILL); });
}

void PlumkinNativeSimulator::ShowPanel() {
  // A second show leaves the panel already drawn in place instead of stacking another on it.
  if (!sandbox_ || panel_) return;
  if (engine::Canvas* panel = MakeAdView<engine::Canvas>(PANEL_TEMPLATE, "Plumkin simulator: cannot draw the panel")) {
    panel_ = panel->gameObject();
  }
}

void PlumkinNativeSimulator::HidePanel() {
  if (panel_) engine::Destroy(panel_.get());
  // Cleared so that a repeated hide does nothing and the next ShowPanel is not stopped by its
  // early return.
  panel_.reset();
}

void PlumkinNativeSimulator::Tick(double frame_time) {
  if (sandbox_) sandbox_->Tick(frame_time);
}

void PlumkinNativeSimulator::RequestProductionAppId() {
  if (!object_.empty() && !app_id_request_.empty()) NativeBridge::QueueMessage(object_, app_id_request_, "");
}

std::optional<std::string> PlumkinNativeSimulator::Serve(const std::string& method, const NativeBridge::Args& args) {
  // Not an entry of BRIDGE_OPERATIONS, so it is answered before the lookup; the empty text makes
  // InitNativeBridge throw.
  if (method == "getInstance") {
    Record(method, args);
    return behaviour.hands_out_bridge ? std::string(BRIDGE) : std::string();
  }
  // Uses the same table and NativeName as the caller, so both sides agree on the method names.
  // Operations marked NotCalled do not match: "trackInstall" gives nullopt.
  const auto known = std::find_if(BRIDGE_OPERATIONS.begin(), BRIDGE_OPERATIONS.end(), [&](const BridgeOperation& op) {
    return op.native != NativeArgs::NotCalled && op.NativeName() == method;
  });
  if (known == BRIDGE_OPERATIONS.end()) return std::nullopt;
  Record(method, args);

  for (const EventGroup& group : EVENT_GROUPS) {
    // The extra argument is the object name: setPanelEvents brings 1 + 5 = 6 texts, and args[1]
    // goes to names_[20]. With any other count the call is recorded but registers nothing.
    if (method != Operation(group.names_op).NativeName() || args.size() != group.count + 1) continue;
    object_ = args[0];
    for (std::size_t i = 0; i < group.count; ++i) names_[group.first + i] = args[i + 1];
  }
  if (method == "setProductionAppIdRequest" && args.size() == 2) {
    object_ = args[0];
    app_id_request_ = args[1];
  }
  if (method == "setSingularEnabled" && !args.empty()) singular_enabled_ = IsTrue(args[0]);
  if (method == "setInstallTrackingUrl" && !args.empty()) install_tracking_url_ = args[0];
  // The library reports an install to its tracking address once it starts.
  if (method == "init" && !install_tracking_url_.empty()) Send("install " + install_tracking_url_);

  for (const KindAnswers& kind : KINDS) {
    if (method == kind.load) {
      Send(std::string("ad request ") + method);
      AnswerLoad(kind.loaded, kind.no_fill);
    } else if (method == kind.show && sandbox_) {
      // Closed before the end, a video reports no completion: nothing is paid for it.
      sandbox_->Show(kind.type, "plumkin",
                     {[this, kind] { Answer(kind.opened); },
                      [this, kind](bool watched) {
                        if (kind.has_completed && watched) Answer(kind.completed);
                        Answer(kind.closed);
                      },
                      [this, kind] { Answer(kind.error, SHOW_FAILED); }});
    } else if (method == kind.show) {
      // A configured error replaces the whole sequence: neither opened nor closed follows it.
      if (!behaviour.show_error.empty()) {
        Answer(kind.error, behaviour.show_error);
        continue;
      }
      Answer(kind.opened);
      // Without a sandbox a video counts as watched to the end, with completion sent before
      // closing as in the sandbox branch.
      if (kind.has_completed) Answer(kind.completed);
      Answer(kind.closed);
    }
  }
  if (method == "loadPanel") {
    Send("ad request loadPanel");
    AnswerLoad(Id::PANEL_LOADED, Id::PANEL_NOFILL);
  }
  if (method == "showPanel") {
    ShowPanel();
    // Sent even when ShowPanel drew nothing, be it for want of a sandbox or because a panel was
    // already up.
    Answer(Id::PANEL_SHOW);
  }
  // Hiding sends no answer, as the panel events include none for it.
  if (method == "hidePanel") HidePanel();
  // Empty text means the call was served without a result, unlike the nullopt for an unknown
  // method.
  return std::string();
}

}  // namespace Plumkin
