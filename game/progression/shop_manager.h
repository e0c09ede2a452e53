#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The shop's rewarded ad: every fourth completed ad pays 20 gems. The offer is only open while an
// ad can be shown; otherwise it shows as unavailable, so a tap never pays for an ad not watched.
class ShopManager : public engine::Component {
  RB_COMPONENT(ShopManager)

 public:
  engine::Ref<engine::Text> watchedAdNumber;  // such as 2/4
  engine::Ref<engine::Button> adButton;       // greyed while no ad can be shown
  engine::Ref<engine::GameObject> noAdNote;   // shown while no ad can be shown

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  // "AdButtonPressed": the ad button; "Open", "Close": the shop panel.
  void OnMessage(std::string_view method, std::string_view argument) override;

  void AdButtonPressed();
  // A completed ad counts (and may pay) even when the shop panel closed while it played.
  static void AdWatched(bool completed);
  // The ad's answer, on a later frame.
  void AdFinished(bool completed);
  static bool OfferOpen();
  bool waiting() const { return waiting_; }

 private:
  void ShowCount();
  bool waiting_ = false;  // an ad is on screen: a second tap must not start another
};

}  // namespace game
