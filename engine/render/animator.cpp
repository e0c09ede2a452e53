/*
 * Picks the first state whose parameter is true and writes its look into the sibling renderer's
 * sprite and the object's scale. SetBool and OnEnable go through ApplyState, which swaps the
 * sprite and starts or ends a pulse; Update then only moves the scale along the wave.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void Animator::State::Fields(FieldVisitor& v) {
  RB_FIELD(v, parameter);
  RB_FIELD(v, sprite);
  RB_FIELD(v, pulse);
  RB_FIELD(v, pulseRate);
}

void Animator::Fields(FieldVisitor& v) { RB_FIELD(v, states); }

void Animator::SetBool(std::string_view name, bool value) {
  auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == name; });
  if (it == parameters_.end()) {
    parameters_.emplace_back(std::string(name), value);
  } else {
    it->second = value;
  }
  // While disabled, only the value is recorded; OnEnable applies it later.
  if (isActiveAndEnabled()) ApplyState();
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [parameter, value] : parameters_)
    if (parameter == name) return value;
  return false;
}

int Animator::FirstTrueState() const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (GetBool(states[i].parameter)) return static_cast<int>(i);
  return -1;
}

void Animator::ApplyState() {
  const int next = FirstTrueState();
  const State* state = next < 0 ? nullptr : &states[static_cast<std::size_t>(next)];
  ShowSprite(state ? state->sprite : std::string());
  if (state && state->pulse > 0) {
    // Saved only when no pulse is running: in mid-pulse localScale may already be enlarged, and
    // would become the new resting size.
    if (!pulsing_) restingScale_ = transform().localScale;
    // Changing to another pulsing state restarts the wave, while setting a parameter that leaves
    // the same state shown keeps its phase.
    if (!pulsing_ || next != shown_) pulseTime_ = 0;
    pulsing_ = true;
  } else {
    EndPulse();
  }
  shown_ = next;
}

void Animator::ShowSprite(const std::string& sprite) {
  auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer) return;
  if (sprite.empty()) {
    if (spriteReplaced_) renderer->sprite = restingSprite_;
    spriteReplaced_ = false;
    return;
  }
  // Taken only at the first replacement, so moving from one state's sprite to another still
  // remembers the renderer's own.
  if (!spriteReplaced_) restingSprite_ = renderer->sprite;
  spriteReplaced_ = true;
  renderer->sprite = sprite;
}

void Animator::Update() {
  // The states list is public and may have shrunk since ApplyState, so the index is checked again.
  if (!pulsing_ || shown_ < 0 || static_cast<std::size_t>(shown_) >= states.size()) return;
  const State& state = states[static_cast<std::size_t>(shown_)];
  pulseTime_ += Time::unscaledDeltaTime;
  // Goes from 0 to 1 and back once per pulse. At pulseRate 1.5 the top comes after 1/3 s, where a
  // pulse of 0.1 gives 1.1 times the resting scale.
  const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * state.pulseRate * pulseTime_);
  transform().localScale = restingScale_ * (1 + state.pulse * wave);
}

void Animator::EndPulse() {
  if (pulsing_) transform().localScale = restingScale_;
  pulsing_ = false;
}

void Animator::OnEnable() { ApplyState(); }

void Animator::OnDisable() {
  // The object keeps its resting size while hidden; the look comes back with OnEnable.
  EndPulse();
}

}  // namespace engine
