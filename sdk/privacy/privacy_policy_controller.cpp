/*
 * Fetches the policy page, saves it and opens the saved copy. The state runs from waiting through
 * downloading and downloaded to finished: Update starts the request, its completion callback calls
 * Update again, and Finish saves the page and decides what to show. A fetch started only because
 * the configuration loaded ends silently; show_when_done marks one the player asked for. The
 * agreement is a separate flag in SavedData.
 */
#include "sdk/privacy/privacy_policy_controller.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/web_request.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/privacy/privacy_policy_address.h"
#include "sdk/privacy/privacy_policy_popup.h"

namespace Plumkin {
namespace {

struct DownloadState {
  std::shared_ptr<engine::WebRequest> privacy_policy_loader;
  bool show_when_done = false;
};

DownloadState& Download() {
  static DownloadState download;
  return download;
}

// The settings pointer is part of the test because GetPrivacyPolicyURL dereferences it when this
// is true.
bool ConfigLoaded() { return AppConfig::state == AppConfig::STATE_LOADED && AppConfig::settings; }

// Why the finished request gives no page to show; empty when it does.
std::string DownloadError(const engine::WebRequest& request) {
  if (request.result() != engine::WebResult::Success) {
    return request.error().empty() ? engine::ToString(request.result()) : request.error();
  }
  // A redirect or other answer without the page is no policy to show.
  if (request.responseCode() < 200 || request.responseCode() > 299)
    return "HTTP " + std::to_string(request.responseCode());
  if (request.text().empty()) return "the page is empty";
  return {};
}

}  // namespace

std::int32_t PrivacyPolicyController::state = PrivacyPolicyController::STATE_WAITING;

std::filesystem::path PrivacyPolicyController::privacy_policy_path() {
  return engine::Paths::PersistentDataPath() / FILE_NAME;
}

std::string PrivacyPolicyController::GetPrivacyPolicyURL() {
  const bool loaded = ConfigLoaded();
  return PrivacyPolicyAddress::Choose(loaded, loaded ? AppConfig::settings->privacy_policy_link : "",
                                      AppConfig::account);
}

engine::BrowserOptions PrivacyPolicyController::GetWebViewPadding() { return {}; }

void PrivacyPolicyController::Show() {
  // Set before the state test, so a request already running is shown when it ends. In any other
  // state the page is fetched again.
  Download().show_when_done = true;
  if (state == STATE_DOWNLOADING) return;
  state = STATE_WAITING;
  Update();
}

void PrivacyPolicyController::Update() {
  DownloadState& download = Download();
  // A Show may come before the configuration is loaded; the address is then the built-in page.
  if (state == STATE_WAITING && (ConfigLoaded() || download.show_when_done)) {
    state = STATE_DOWNLOADING;
    download.privacy_policy_loader = engine::WebRequest::Get(GetPrivacyPolicyURL(), DOWNLOAD_TIMEOUT);
    download.privacy_policy_loader->OnComplete([](engine::WebRequest& request) {
      // The callback acts only for the request now stored, so a late completion of one that Reset
      // dropped changes nothing.
      if (state != STATE_DOWNLOADING || Download().privacy_policy_loader.get() != &request) return;
      state = STATE_DOWNLOADED;
      Update();
    });
  }
  if (state == STATE_DOWNLOADED) Finish();
}

void PrivacyPolicyController::Finish() {
  DownloadState& download = Download();
  // Moved out of the shared state, which is then free for a new request, while this one stays
  // alive until its text is written.
  const std::shared_ptr<engine::WebRequest> request = std::move(download.privacy_policy_loader);
  std::string error = request ? DownloadError(*request) : "no request";
  if (!error.empty()) {
    engine::Log::Warning("Privacy Policy failed to download with error: " + error);
  } else if (!engine::Files::WriteAtomic(privacy_policy_path(), request->text())) {
    error = "cannot write " + privacy_policy_path().string();
    engine::Log::Warning("Privacy Policy could not be saved: " + error);
  }
  // Reached after failure as well, so a failed fetch is not repeated on every Update; Show or
  // Reset must first set the state back to waiting.
  state = STATE_FINISHED;
  if (!std::exchange(download.show_when_done, false)) return;
  // Covers a failed save as well as a failed download, so an older copy is not opened in place of
  // the new one.
  if (!error.empty()) {
    PrivacyPolicyPopupController::Open();
    return;
  }
  engine::BrowserOptions options = GetWebViewPadding();
  options.hidesHistoryButtons = true;
  engine::InAppBrowser::Open(engine::InAppBrowser::FileUrl(privacy_policy_path()), options);
}

// A missing entry reads as 0, so a new player is asked.
bool PrivacyPolicyController::AgreementNeeded() { return SavedData::GetInt(KEY_AGREED, 0) <= 0; }

void PrivacyPolicyController::AgreeToPolicy() { SavedData::SetInt(KEY_AGREED, 1); }

void PrivacyPolicyController::Reset() {
  if (auto& loader = Download().privacy_policy_loader) loader->Abort();
  Download() = DownloadState{};
  state = STATE_WAITING;
}

}  // namespace Plumkin
