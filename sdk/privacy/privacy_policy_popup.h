#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/back_handler.h"
#include "engine/tween/tween.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace Plumkin {

// Added at run time to each part of the policy popup: runs its action on a click, and its
// animation-completed action when the part's press animation stops playing.
class PrivacyPolicyCallbacks : public engine::Component {
  RB_COMPONENT(PrivacyPolicyCallbacks)

 public:
  std::function<void()> action_callback;
  std::function<void()> anim_completed_callback;
  engine::Tween anim;
  bool anim_prev_state = false;  // the animation was playing in the previous frame

  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const engine::PointerEventData& data) override;
  void Update() override;
  void OnAnimationEnd();
  // A quick squash of the part and back.
  void PlayPress();
};

// "The policy could not be loaded": a close button and a try-again button that asks for the
// policy once more. Made from the template "ui/privacy_policy_popup"; it stays over scene loads
// until closed; "back" (Escape) closes it too.
class PrivacyPolicyPopupController : public engine::Component, public engine::BackHandler {
  RB_COMPONENT(PrivacyPolicyPopupController)

 public:
  static constexpr const char* BACKGROUND = "PrivacyPolicyPopupBackground";
  static constexpr const char* MAIN = "PrivacyPolicyPopupMain";
  static constexpr const char* BTN_CLOSE = "PrivacyPolicyPopupBtnClose";
  static constexpr const char* BTN_TRY_AGAIN = "PrivacyPolicyPopupBtnTryAgain";
  static constexpr const char* CLICK_SOUND = "GT-click-general";

  engine::Ref<engine::AudioSource> audioPlayer;

  // run-time:
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::GameObject> main;
  engine::Ref<engine::GameObject> btn_close;
  engine::Ref<engine::GameObject> btn_try_again;

  // Shows the popup unless one is showing; false when it cannot be made.
  static bool Open();
  static PrivacyPolicyPopupController* current();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  bool OnBack() override;

 private:
  PrivacyPolicyCallbacks* Wire(engine::Ref<engine::GameObject>& part, const char* name);
  // The part's press animation and the click sound; its animation-completed action follows.
  void Press(PrivacyPolicyCallbacks& part);
};

}  // namespace Plumkin
