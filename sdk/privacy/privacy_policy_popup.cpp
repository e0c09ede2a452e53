/*
 * Runs the retry popup shown when the policy could not be fetched or saved. Open makes it from a
 * template, and Awake finds its parts by name and gives each a PrivacyPolicyCallbacks. A button
 * press starts a short animation, and the button's real action waits until Update sees that
 * animation end. Closing destroys the whole popup object.
 */
#include "sdk/privacy/privacy_policy_popup.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/serial/scene_files.h"
#include "sdk/privacy/privacy_policy_controller.h"

namespace Plumkin {
namespace {

// Runs a callback that may destroy the object it came from: a copy is run.
void Run(const std::function<void()>& callback) {
  if (!callback) return;
  auto copy = callback;
  copy();
}

// Searches depth first and returns the first match; the root itself is not tested.
engine::GameObject* FindChild(engine::GameObject& root, const char* name) {
  for (engine::GameObject* object : root.transform().children()) {
    if (object->name() == name) return object;
    if (engine::GameObject* inside = FindChild(*object, name)) return inside;
  }
  return nullptr;
}

}  // namespace

// ---- PrivacyPolicyCallbacks ----

void PrivacyPolicyCallbacks::OnPointerClick(const engine::PointerEventData&) { Run(action_callback); }

void PrivacyPolicyCallbacks::Update() {
  const bool playing = anim.IsActive();
  // True for the single frame in which playing turns to stopped, so the completed action runs once
  // per press.
  const bool ended = anim_prev_state && !playing;
  anim_prev_state = playing;
  if (ended) OnAnimationEnd();
}

void PrivacyPolicyCallbacks::OnAnimationEnd() { Run(anim_completed_callback); }

void PrivacyPolicyCallbacks::PlayPress() {
  anim = engine::TweenLocalScale(transform(), {0.85f, 0.85f, 1}, 0.08f).SetLoops(2, engine::LoopType::Yoyo);
  // Set by hand so that an animation over before the next Update is still seen as ended.
  anim_prev_state = true;
}

// ---- PrivacyPolicyPopupController ----

PrivacyPolicyPopupController* PrivacyPolicyPopupController::current() {
  return engine::FindObjectOfType<PrivacyPolicyPopupController>();
}

bool PrivacyPolicyPopupController::Open() {
  if (current()) return true;
  std::string error;
  engine::GameObject* popup = engine::Instantiate(PrivacyPolicyController::POPUP_TEMPLATE, nullptr, &error);
  // A template without the controller would have no working buttons, so its object is destroyed
  // again below.
  if (!popup || !popup->GetComponent<PrivacyPolicyPopupController>()) {
    engine::Log::Error("Privacy policy: cannot show the retry popup: " +
                       (popup ? std::string("it has no PrivacyPolicyPopupController") : error));
    if (popup) engine::Destroy(popup);
    return false;
  }
  return true;
}

void PrivacyPolicyPopupController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, audioPlayer);
  RB_FIELD(v, background);
  RB_FIELD(v, main);
  RB_FIELD(v, btn_close);
  RB_FIELD(v, btn_try_again);
}

// Fills the given field and returns the new callbacks, or null for a missing part. Awake then
// skips that part and still wires the others.
PrivacyPolicyCallbacks* PrivacyPolicyPopupController::Wire(engine::Ref<engine::GameObject>& part, const char* name) {
  part = FindChild(*gameObject(), name);
  if (!part) {
    engine::Log::Error(std::string("Privacy policy popup: no part named ") + name);
    return nullptr;
  }
  return part->AddComponent<PrivacyPolicyCallbacks>();
}

void PrivacyPolicyPopupController::Awake() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // The closures hold this Ref and test it, so closing does nothing once the popup is gone.
  engine::Ref<engine::GameObject> self = gameObject();
  const auto destroy = [self] {
    if (self) engine::Destroy(self.get());
  };
  // A click on the background closes at once; the two buttons close only after their press
  // animation.
  if (auto* part = Wire(background, BACKGROUND)) part->action_callback = destroy;
  // Clicks on the panel itself stop there, so they do not close it.
  if (auto* part = Wire(main, MAIN)) part->action_callback = [] {};
  if (auto* part = Wire(btn_close, BTN_CLOSE)) {
    part->action_callback = [this, part] { Press(*part); };
    part->anim_completed_callback = destroy;
  }
  if (auto* part = Wire(btn_try_again, BTN_TRY_AGAIN)) {
    part->action_callback = [this, part] { Press(*part); };
    // The old popup goes first, then Show starts a new fetch. If that fails too, the controller
    // calls Open again.
    part->anim_completed_callback = [destroy] {
      destroy();
      PrivacyPolicyController::Show();
    };
  }
}

bool PrivacyPolicyPopupController::OnBack() {
  engine::Destroy(gameObject());
  return true;
}

void PrivacyPolicyPopupController::Press(PrivacyPolicyCallbacks& part) {
  // A press during the animation is dropped, neither restarting it nor repeating the sound. Each
  // part checks its own tween.
  if (part.anim.IsActive()) return;  // one press at a time
  part.PlayPress();
  if (audioPlayer) audioPlayer->PlayOneShot(CLICK_SOUND);
}

}  // namespace Plumkin
