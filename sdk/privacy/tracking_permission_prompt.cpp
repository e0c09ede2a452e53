/*
 * Waits for a frame on which both conditions hold, then sends one request whose callback writes
 * the answer into the shared status string.
 */
#include "sdk/privacy/tracking_permission_prompt.h"

#include "engine/core/log.h"
#include "sdk/ads/ad_services.h"
#include "sdk/privacy/att_request.h"

namespace Plumkin {

void TrackingPermissionPrompt::Update(bool privacy_settings_read, bool over_age_limit) {
  if (asked_ || !privacy_settings_read || !over_age_limit) return;
  // Set before the request, so later frames cannot ask again.
  asked_ = true;
  ATTRequest::Request([status = status_](const std::string& answer) {
    *status = answer;
    engine::Log::Info("Tracking permission: " + answer);
  });
}

void TrackingPermissionPrompt::Update() {
  Update(AdServices::values().ad_services_initialized, AdServices::age_over_kids_protection_limit);
}

}  // namespace Plumkin
