/*
 * Keeps one callback for the permission request and one for the status query, passes each question
 * to the current host and runs the callback when the answer returns through OnRequestResponse or
 * OnStatusResponse. A host may answer inside the call, as the desktop one does, or later. A new
 * question replaces a callback still waiting, and Reset drops both without running them.
 */
#include "sdk/privacy/att_request.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "sdk/ads/ad_services.h"

namespace Plumkin {
namespace {

struct HostState {
  // Tells a host deliberately set to null, which leaves questions unanswered, from no host set
  // yet, which allows the default.
  bool set = false;
  std::unique_ptr<TrackingPermissionHost> host;
};

HostState& Host() {
  static HostState state;
  return state;
}

// The host in use: the one set, else none on Android and the desktop stand-in elsewhere.
TrackingPermissionHost* CurrentHost() {
  HostState& state = Host();
  if (state.set) return state.host.get();
  if (engine::DeviceInfo::Get().platform == "Android") return nullptr;
  if (!state.host) state.host = std::make_unique<DesktopTrackingPermission>(ATTRequest::ATT_CALLBACK_NOT_SUPPORTED);
  return state.host.get();
}

void Answer(ATTRequest::Response& stored, const std::string& status) {
  // Taken out and cleared before the call, so the callback can start a new request without its new
  // callback being wiped afterwards. A second answer finds nothing to run.
  ATTRequest::Response callback = std::move(stored);
  stored = nullptr;
  if (callback) callback(status);
}

}  // namespace

ATTRequest::Response ATTRequest::att_request_response;
ATTRequest::Response ATTRequest::att_status_response;

DesktopTrackingPermission::DesktopTrackingPermission(std::string answer) : answer_(std::move(answer)) {}

void DesktopTrackingPermission::Ask(const std::string&) { ATTRequest::OnRequestResponse(answer_); }

void DesktopTrackingPermission::QueryStatus() { ATTRequest::OnStatusResponse(answer_); }

void ATTRequest::Request(Response _att_request_response) {
  // Must be stored before the host is asked, since the answer can arrive before Ask returns.
  att_request_response = std::move(_att_request_response);
  if (!AdServices::age_over_kids_protection_limit) {
    engine::Log::Info("Tracking permission: not asked, the user is not over the kids-protection age limit");
    OnRequestResponse(ATT_CALLBACK_RESTRICTED);
    return;
  }
  if (TrackingPermissionHost* host = CurrentHost()) host->Ask(ATT_MESSAGE);
}

void ATTRequest::GetStatus(Response _att_status_response) {
  att_status_response = std::move(_att_status_response);
  // The age limit is not consulted here, because only Request checks it.
  if (TrackingPermissionHost* host = CurrentHost()) host->QueryStatus();
}

void ATTRequest::OnRequestResponse(const std::string& status) { Answer(att_request_response, status); }

void ATTRequest::OnStatusResponse(const std::string& status) { Answer(att_status_response, status); }

void ATTRequest::SetHost(std::unique_ptr<TrackingPermissionHost> host) {
  Host().set = true;
  Host().host = std::move(host);
}

void ATTRequest::Reset() {
  Host() = HostState{};
  att_request_response = nullptr;
  att_status_response = nullptr;
}

}  // namespace Plumkin
