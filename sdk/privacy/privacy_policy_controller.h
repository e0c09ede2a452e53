#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/in_app_browser.h"

namespace Plumkin {

// The privacy policy: where it is read, the copy kept in "privacy_policy.html", the viewer and the
// player's agreement. The viewer fetches the policy into that file and opens the file in the
// in-app browser; a failed fetch shows the retry popup instead of a blank page. Main thread.
class PrivacyPolicyController {
 public:
  static constexpr const char* FILE_NAME = "privacy_policy.html";
  static constexpr const char* KEY_AGREED = "agreed_to_policy";
  static constexpr const char* POPUP_TEMPLATE = "ui/privacy_policy_popup";
  static constexpr double DOWNLOAD_TIMEOUT = 15.0;  // seconds

  static constexpr std::int32_t STATE_WAITING = 0;
  static constexpr std::int32_t STATE_DOWNLOADING = 1;
  static constexpr std::int32_t STATE_DOWNLOADED = 2;
  static constexpr std::int32_t STATE_FINISHED = 3;
  static std::int32_t state;

  // "privacy_policy.html" in the persistent-data folder.
  static std::filesystem::path privacy_policy_path();

  // The configured link when the configuration is loaded and it is an https address; otherwise
  // the built-in page of the app's account.
  static std::string GetPrivacyPolicyURL();
  // The browser covers the whole screen.
  static engine::BrowserOptions GetWebViewPadding();
  // Fetches the policy afresh and shows the copy full screen, without the browser's history
  // buttons, once it is saved; a fetch already under way is shown when it ends.
  static void Show();
  // The download tick: in STATE_WAITING, once the configuration is loaded (or a Show asks), the
  // policy is fetched; a finished fetch replaces the file, or is logged when it failed.
  static void Update();

  // The agreement panel shows until the player agreed once.
  static bool AgreementNeeded();
  static void AgreeToPolicy();

  // Waiting, nothing asked, no request.
  static void Reset();

 private:
  static void Finish();
};

}  // namespace Plumkin
