/*
 * Fills the console's tabs for ads, ad statistics, SDK debugging and general information. The ads
 * tab waits until the configuration and the ad services are ready, then builds one row per ad
 * slot; each row reads its AdData again on every update and can show the ad. The SDK tab holds one
 * switch per debug service, and switches and log rows find each other through static lists,
 * matched by their filter number. The statistics and the info text are polled as well, the latter
 * at an interval.
 */
#include "sdk/console/content_tabs.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "sdk/ads/ad_data.h"
#include "sdk/ads/ad_location.h"
#include "sdk/ads/ad_service.h"
#include "sdk/ads/ad_services.h"
#include "sdk/console/console_texts.h"
#include "sdk/console/console_widgets.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"

namespace Plumkin {

namespace W = ConsoleWidgets;

// ---- AdServiceData ----

void AdServiceData::Init(AdData* ad) {
  ad_data = ad;
  // The children are found by the names ContentAds::Update gives them, so they must exist before
  // Init is called and the names must agree in both places.
  if (engine::Transform* button = transform().Find("button_obj")) {
    button_obj = button->gameObject();
    button_image = button->gameObject()->GetComponent<engine::Image>();
    if (engine::Transform* label = button->Find("Label"))
      button_text = label->gameObject()->GetComponent<engine::Text>();
  }
  if (engine::Transform* title = transform().Find("title_obj")) title_obj = title->gameObject();
  Refresh();
}

void AdServiceData::Update() { Refresh(); }

void AdServiceData::Refresh() {
  if (!ad_data) return;
  if (title_obj) {
    if (auto* title = title_obj->GetComponent<engine::Text>()) {
      // The values are positional and must follow the order of SlotFacts. Three of them in a row
      // are integers, so swapping max_attempts, attempt and state would still compile.
      title->text =
          ConsoleTexts::SlotTitle({ad_data->ad_service ? ad_data->ad_service->title : "", ad_data->type,
                                   ad_data->max_attempts, ad_data->attempt, ad_data->state, ad_data->preload_timeout});
    }
  }
  const ConsoleTexts::SlotLook look = ConsoleTexts::SlotLookOf(ad_data->state);
  if (button_text) button_text->text = ConsoleTexts::SlotButtonLabel(look);
  if (button_image) {
    button_image->color = look == ConsoleTexts::SlotLook::Loaded    ? W::kGreen
                          : look == ConsoleTexts::SlotLook::Loading ? W::kYellow
                                                                    : W::kWhite;
  }
}

// Keeps one location per slot for the life of the program. ShowAd leaves its address in the
// service, where it can outlast the row that asked for it.
AdLocation* AdServiceData::GenerateDebugAdLocation(AdData* ad) {
  static std::map<AdData*, std::unique_ptr<AdLocation>> locations;
  std::unique_ptr<AdLocation>& location = locations[ad];
  if (!location)
    location = std::make_unique<AdLocation>(AdLocation{AdLocation::KEYWORD_DEBUG_CONSOLE, 0, 0, 0, 0, 0, ad});
  location->ad = ad;
  return location.get();
}

void AdServiceData::ShowAd() {
  // A press on a slot that is empty or still loading does nothing.
  if (!ad_data || ad_data->state != AdData::STATE_LOADED || !ad_data->ad_service) return;
  AdService* service = ad_data->ad_service;
  AdLocation* location = GenerateDebugAdLocation(ad_data);
  // The coordinator points the slot at its placement again before every show of its own.
  ad_data->UpdateAdLocation(location);
  // The active service and its location are recorded only after the service accepted the show; a
  // refusal leaves both as they were.
  if (!service->ShowAd(*ad_data)) return;
  AdServices::values().active_service = service;
  service->location_showing = location;
}

// ---- ContentAds ----

void ContentAds::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, scroll_panel);
  RB_FIELD(v, scroll_rect);
  RB_FIELD(v, last_ad_info);
  RB_FIELD(v, consent_age_info);
  RB_FIELD(v, loading_app_config);
  RB_FIELD(v, waiting_for_app_config);
}

void ContentAds::Start() {
  if (scroll_panel && !loading_app_config) {
    engine::GameObject* row = W::Element(&scroll_panel->transform(), "Loading", W::RowOf(40));
    loading_app_config = row->AddComponent<engine::Text>();
    loading_app_config->fontSize = W::kFontSize;
    loading_app_config->alignment = engine::TextAlignment::Left;
    loading_app_config->raycastTarget = false;
  }
}

void ContentAds::Update() {
  UpdateInfo();
  // The flag stays raised while the configuration is loading, failed or disabled, so a later
  // change of state is still noticed. It drops once the rows are built, which keeps them from
  // being built again on the next frame.
  if (!waiting_for_app_config) return;
  std::string label;
  switch (AppConfig::state) {
    case AppConfig::STATE_LOADING:
      label = "Loading AppConfig...";
      break;
    case AppConfig::STATE_FAILED:
      label = "Failed to load AppConfig.";
      break;
    case AppConfig::STATE_DISABLED:
      label = "AppConfig is disabled.";
      break;
    case AppConfig::STATE_LOADED:
      if (AdServices::state == AdServices::STATE_ENABLED) {
        // The label goes together with its object, and the return below skips the write to it.
        if (loading_app_config) engine::Destroy(loading_app_config->gameObject());
        if (scroll_panel) {
          for (const auto& slot : AdServices::values().unique_ads) {
            engine::Image* back = W::Panel(&scroll_panel->transform(), "Slot", W::RowOf(44), W::kRow);
            // The title ends 150 units from the right edge and the button starts at 140, leaving
            // 10 between them. The button is 134 wide and, with 4 units off the top and bottom of
            // a 44-unit row, 36 tall.
            W::Label(&back->transform(), "title_obj", {{0, 0}, {1, 1}, {10, 0}, {-150, 0}}, "", 18);
            engine::Button* show = W::MakeButton(&back->transform(), "button_obj",
                                                 {{1, 0}, {1, 1}, {-140, 4}, {-6, -4}}, "Empty", W::kWhite);
            auto* row = back->gameObject()->AddComponent<AdServiceData>();
            row->Init(slot.get());
            // The listener holds a Ref and tests it, in case the row is gone when the press
            // arrives.
            engine::Ref<AdServiceData> self = row;
            show->onClick.AddListener([self] {
              if (self) self->ShowAd();
            });
            ad_service_data.push_back(row);
          }
        }
        waiting_for_app_config = false;
        return;
      }
      // Reached when the configuration is loaded but the ad services are not enabled; the tab goes
      // on waiting even when they are disabled.
      label = AdServices::state != AdServices::STATE_DISABLED ? "Loading ad services" : "Ad services are disabled.";
      break;
  }
  if (loading_app_config) loading_app_config->text = label;
}

void ContentAds::UpdateInfo() {
  if (consent_age_info) {
    consent_age_info->text =
        ConsoleTexts::ConsentInfo(AdServices::age_over_kids_protection_limit, AdServices::consent_to_collect_data);
  }
}

// ---- ContentStats ----

void ContentStats::Start() {
  // Pointers to the members let one loop skip the labels that are not set. The captions are
  // repeated in Update, which rewrites the whole line, so a change has to be made in both places.
  const std::pair<engine::Ref<engine::Text>*, const char*> labels[] = {
      {&text_forced_ads_timeout, "Forced Ads Timeout: "},
      {&text_forced_ads_branch_end_timeout, "Forced Ads Branch End Timeout: "},
      {&text_interstitial_show_counter, "Interstitials Shown: "},
      {&text_interstitial_video_show_counter, "Interstitial Videos Shown: "},
      {&text_rewarded_show_counter, "Rewarded Videos Shown: "},
      {&text_total_ads_shown_counter, "Total Ads Shown: "}};
  for (auto [label, caption] : labels) {
    if (*label) (*label)->text = std::string(caption) + "AdServices Not Initialized";
  }
}

void ContentStats::Update() {
  // The placeholders from Start stay on screen until both the configuration and the ad services
  // are ready.
  if (AppConfig::state != AppConfig::STATE_LOADED || AdServices::state != AdServices::STATE_ENABLED) return;
  const AdServicesState& ads = AdServices::values();
  const auto set = [](engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
  };
  set(text_forced_ads_timeout, ConsoleTexts::TimerLine("Forced Ads Timeout: ", ads.timers.forced_ads_timeout));
  set(text_forced_ads_branch_end_timeout,
      ConsoleTexts::TimerLine("Forced Ads Branch End Timeout: ", ads.timers.forced_location_branch_end_timeout));
  set(text_interstitial_show_counter, "Interstitials Shown: " + std::to_string(ads.interstitials_shown));
  set(text_interstitial_video_show_counter,
      "Interstitial Videos Shown: " + std::to_string(ads.interstitial_videos_shown));
  set(text_rewarded_show_counter, "Rewarded Videos Shown: " + std::to_string(ads.rewarded_videos_shown));
  set(text_total_ads_shown_counter, "Total Ads Shown: " + std::to_string(ads.total_shown));
}

// ---- SDK debugging ----

std::vector<engine::Ref<SDKDebuggingEntry>>& SDKDebuggingEntry::instances() {
  static std::vector<engine::Ref<SDKDebuggingEntry>> entries;
  return entries;
}

// A service without an entry counts as hidden, just like one whose entry is disabled.
bool SDKDebuggingEntry::IsShown(std::int32_t filter) {
  return std::any_of(instances().begin(), instances().end(), [filter](const engine::Ref<SDKDebuggingEntry>& entry) {
    return entry && entry->filter == filter && entry->isEnabled;
  });
}

void SDKDebuggingEntry::Init(std::int32_t service) {
  instances().push_back(this);
  filter = service;
  const auto name = static_cast<SDKDebug::ServiceName>(service);
  if (textTitle) textTitle->text = std::string(SDKDebug::NameOf(name));
  // Only a stored 1 means enabled; a service with no saved choice reads as 0 and starts disabled.
  isEnabled = SavedData::GetInt(SDKDebug::TestModeKey(name), 0) == 1;
  Show();
}

// The switch must flip before the loop, because IsShown reads isEnabled back from the list of
// entries. Log rows that are switched off stay in their list, so a later toggle can bring them
// back.
void SDKDebuggingEntry::Toggle() {
  isEnabled = !isEnabled;
  SavedData::SetInt(SDKDebug::TestModeKey(static_cast<SDKDebug::ServiceName>(filter)), isEnabled ? 1 : 0);
  Show();
  for (const auto& row : SDKDebuggingLogEntry::instances()) {
    if (row && row->filter == filter) row->gameObject()->SetActive(IsShown(filter));
  }
}

void SDKDebuggingEntry::Show() {
  if (textButton) textButton->text = isEnabled ? "Enabled" : "Disabled";
  if (img) img->color = isEnabled ? W::kGreen : W::kRed;
}

void SDKDebuggingEntry::OnDestroy() {
  std::erase_if(instances(), [this](const engine::Ref<SDKDebuggingEntry>& e) { return !e || e.get() == this; });
}

std::vector<engine::Ref<SDKDebuggingLogEntry>>& SDKDebuggingLogEntry::instances() {
  static std::vector<engine::Ref<SDKDebuggingLogEntry>> rows;
  return rows;
}

void SDKDebuggingLogEntry::Init(std::int32_t service) {
  filter = service;
  gameObject()->SetActive(SDKDebuggingEntry::IsShown(filter));
  // The row joins the list even if it was just hidden, as Toggle could not find it to show it
  // otherwise.
  instances().push_back(this);
}

void SDKDebuggingLogEntry::OnDestroy() {
  std::erase_if(instances(), [this](const engine::Ref<SDKDebuggingLogEntry>& e) { return !e || e.get() == this; });
}

void ContentSDKDebugging::Init() {
  // The first instance keeps its place; a second one destroys itself before it adds entries or
  // replaces the listener.
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  if (textLoading) textLoading->gameObject()->SetActive(SDKDebug::activated_debug_services().empty());
  // Services that are already active get their entries here, and those that register later arrive
  // through the listener set below.
  for (SDKDebug::ServiceName service : SDKDebug::activated_debug_services()) AddEntry(service);
  SDKDebug::SetServiceListener(&ContentSDKDebugging::InitDebugService);
}

void ContentSDKDebugging::InitDebugService(SDKDebug::ServiceName service_name) {
  // SDKDebug has already added the service to its list; the console only needs its entry.
  if (instance) instance->AddEntry(service_name);
}

void ContentSDKDebugging::AddEntry(SDKDebug::ServiceName service_name) {
  if (!tList) return;
  if (textLoading) textLoading->gameObject()->SetActive(false);
  const auto filter = static_cast<std::int32_t>(service_name);
  // A service registers once per wrapper it starts; one switch per service is enough.
  for (const auto& entry : SDKDebuggingEntry::instances()) {
    if (entry && entry->filter == filter) return;
  }
  engine::Image* back = W::Panel(&tList->transform(), "Service", W::RowOf(44), W::kRow);
  engine::Text* title = W::Label(&back->transform(), "Title", {{0, 0}, {1, 1}, {10, 0}, {-170, 0}}, "");
  engine::Button* button = W::MakeButton(&back->transform(), "Switch", {{1, 0}, {1, 1}, {-160, 4}, {-6, -4}}, "");
  auto* entry = back->gameObject()->AddComponent<SDKDebuggingEntry>();
  // The references are filled before Init, which writes the title, the button's text and its
  // colour through them. That is why the title and the button are made with empty text.
  entry->textTitle = title;
  entry->textButton = W::ButtonLabel(*button);
  entry->btn = button;
  entry->img = button->gameObject()->GetComponent<engine::Image>();
  entry->Init(filter);
  engine::Ref<SDKDebuggingEntry> self = entry;
  button->onClick.AddListener([self] {
    if (self) self->Toggle();
  });
}

void ContentSDKDebugging::OnDestroy() {
  // A duplicate that Init turned away must not clear the instance or the listener that belong to
  // the tab in use.
  if (instance.get() != this) return;
  instance = nullptr;
  SDKDebug::SetServiceListener(nullptr);
}

// ---- ContentInfo ----

void ContentInfo::OnEnable() { Refresh(); }

void ContentInfo::Update() {
  // Unscaled time keeps the text up to date while the game's time scale is 0.
  refreshIn_ -= engine::Time::unscaledDeltaTime;
  if (refreshIn_ <= 0) Refresh();
}

void ContentInfo::Refresh() {
  // The wait restarts before the checks, so a missing text or source is tried again after the
  // interval and not on every frame.
  refreshIn_ = REFRESH_SECONDS;
  if (!text || !source) return;
  text->text = source();
  if (auto* rect = text->GetComponent<engine::RectTransform>()) {
    // Measured after the new text is in place, so the rect grows or shrinks with it, with 8 units
    // to spare.
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, text->preferredHeight() + 8);
  }
}

}  // namespace Plumkin
