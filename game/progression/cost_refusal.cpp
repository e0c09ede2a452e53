#include "game/progression/cost_refusal.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

void CostRefusal::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, shaken);
  RB_FIELD(v, note);
  RB_FIELD(v, noteText);
  RB_FIELD(v, noteSeconds);
  v.Field("shakeSeconds", shake.seconds);
  v.Field("shakeAmplitude", shake.amplitude);
  v.Field("shakesPerSecond", shake.shakesPerSecond);
}

engine::GameObject* CostRefusal::ShakenObject() const { return shaken ? shaken.get() : gameObject(); }

void CostRefusal::Refuse(std::int32_t missing) {
  if (noteText) noteText->text = MissingText(missing);
  if (note) note->SetActive(true);
  showing_ = true;
  // A tap during a shake starts it again from where the object rests, not from where it swung to.
  shaking_.Stop();
  noting_.Stop();
  if (!rest_) rest_ = ShakenObject()->transform().localPosition;
  shaking_ = StartRoutine(Shaking());
  noting_ = StartRoutine(ShowingNote());
}

// Real time, so the message plays the same whatever the game's speed.
engine::Routine CostRefusal::Shaking() {
  float elapsed = 0;
  while (!shake.Done(elapsed)) {
    if (rest_) ShakenObject()->transform().localPosition = *rest_ + engine::Vec3{shake.Offset(elapsed), 0, 0};
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime;
  }
  Rest();
}

engine::Routine CostRefusal::ShowingNote() {
  co_await engine::WaitRealtime(noteSeconds);
  if (note) note->SetActive(false);
  showing_ = false;
}

void CostRefusal::Rest() {
  if (rest_) ShakenObject()->transform().localPosition = *rest_;
  rest_.reset();
}

void CostRefusal::OnDisable() {
  shaking_.Stop();
  noting_.Stop();
  Rest();
  if (note) note->SetActive(false);
  showing_ = false;
}

}  // namespace game
