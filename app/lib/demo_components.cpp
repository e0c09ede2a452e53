/*
 * Drives a demo scene's counter from button clicks and its tokens from a routine begun in Start.
 * The count and steps fields carry the state from one call to the next.
 */
#include "app/lib/demo_components.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace app {

void DemoCounter::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, button);
  RB_FIELD(v, label);
  RB_FIELD(v, count);
}

void DemoCounter::Start() {
  // Holds a Ref and tests it, so a click after the component is gone does nothing.
  if (button) button->onClick.AddListener([self = engine::Ref<DemoCounter>(this)] {
    if (self) self->Add();
  });
  Show();
}

void DemoCounter::Add() {
  ++count;
  Show();
}

void DemoCounter::Show() {
  if (label) label->text = "Taps: " + std::to_string(count);
}

void DemoTokenCycler::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, tokens);
  RB_FIELD(v, interval);
  RB_FIELD(v, steps);
}

void DemoTokenCycler::Start() {
  // Cycle waits before its first step, so this call fills the tokens at once.
  Step();
  StartRoutine(Cycle(interval));
}

engine::Routine DemoTokenCycler::Cycle(float seconds) {
  for (;;) {
    co_await engine::WaitSeconds(seconds);
    Step();
  }
}

void DemoTokenCycler::Step() {
  const auto* catalogue = game::ResourceManager::instance();
  if (!catalogue || catalogue->resourceInformation.empty()) return;
  const auto& kinds = catalogue->resourceInformation;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i]) continue;
    // With 3 kinds, steps 2 and i 1 give (2 + 1) % 3 = 0, the first kind.
    const auto kind = kinds[(static_cast<std::size_t>(steps) + i) % kinds.size()].resourceType;
    tokens[i]->DisplayResource(kind, true);
    engine::Transform& t = tokens[i]->transform();
    // A bounce still running would go on changing the scale, so it is stopped before the reset.
    engine::Tweens::Kill(t.gameObject());
    t.localScale = {1, 1, 1};
    engine::TweenLocalScale(t, {1.25f, 1.25f, 1}, interval / 4).SetLoops(2, engine::LoopType::Yoyo);
  }
  ++steps;
}

void RegisterDemoComponents() {
  engine::ComponentRegistry::Register<DemoCounter>();
  engine::ComponentRegistry::Register<DemoTokenCycler>();
}

}  // namespace app
