#pragma once

#include <memory>
#include <string>

namespace Plumkin {

// Asks the tracking-permission question once per run, on the first frame on which the ad
// coordinator has read the privacy settings and they say the user is over the kids-protection age
// limit. A child is never asked, however long the run. The host's answer is kept and logged.
class TrackingPermissionPrompt {
 public:
  void Update(bool privacy_settings_read, bool over_age_limit);
  // The start-up object's frame: the coordinator's privacy settings.
  void Update();

  bool asked() const { return asked_; }
  // The host's answer; empty until it answered (on Android it never does).
  const std::string& status() const { return *status_; }

 private:
  bool asked_ = false;
  // Shared with the pending callback, which may outlive a moved or destroyed prompt.
  std::shared_ptr<std::string> status_ = std::make_shared<std::string>();
};

}  // namespace Plumkin
