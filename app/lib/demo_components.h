#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/world/resource_manager.h"

namespace app {

// The demo scene's counter: a button press adds one and the label shows the count.
class DemoCounter : public engine::Component {
  RB_COMPONENT(DemoCounter)

 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;
  std::int32_t count = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Add();

 private:
  void Show();
};

// The demo scene's tokens: a routine shows the catalogue's kinds on them in turn, one step
// every `interval` seconds, and each step gives the tokens a little bounce.
class DemoTokenCycler : public engine::Component {
  RB_COMPONENT(DemoTokenCycler)

 public:
  std::vector<engine::Ref<game::Resource>> tokens;
  float interval = 0.5f;
  std::int32_t steps = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Routine Cycle(float interval);
  void Step();
};

void RegisterDemoComponents();

}  // namespace app
