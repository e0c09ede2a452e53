#include "sdk/ads/panel_ad_controller.h"

#include "engine/core/fields.h"
#include "sdk/ads/ad_services.h"

namespace Plumkin {

void PanelAdController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, animationOnClose);
  RB_FIELD(v, autoShow);
  RB_FIELD(v, autoClose);
}

void PanelAdController::Start() {
  if (autoShow && state == STATE_DISABLED) {
    state = STATE_WAITING;
    Show();
  }
}

void PanelAdController::Update() {
  if (state == STATE_WAITING) Show();
}

void PanelAdController::OnDestroy() {
  if (autoClose) Hide();
}

void PanelAdController::Show() {
  if (state == STATE_SHOWING) return;
  if (!AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL)) {
    state = STATE_WAITING;
    return;
  }
  // A panel's show answers false even when it is on screen, so the answer is not looked at.
  AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL, nullptr);
  state = STATE_SHOWING;
}

void PanelAdController::Hide() {
  AdServices::HidePanelAd(animationOnClose);
  state = STATE_DISABLED;
}

}  // namespace Plumkin
