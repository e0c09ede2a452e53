#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

// Named bool parameters that game code sets and views read. Authored states give a parameter a
// look: while it is true the sibling SpriteRenderer shows the state's sprite (the first true
// state in the list wins; with none true the renderer's own sprite comes back), and the object's
// scale may pulse, as a highlight does. A state's look applies as soon as its parameter changes.
class Animator : public Component {
  RB_COMPONENT(Animator)

 public:
  struct State {
    std::string parameter;
    std::string sprite;      // empty shows the renderer's own sprite
    float pulse = 0;         // extra scale at the top of a pulse (0.1 is 10 % larger); 0 for none
    float pulseRate = 1.5f;  // pulses per second, in real time

    void Fields(FieldVisitor& v);
  };

  std::vector<State> states;

  void Fields(FieldVisitor& v) override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetBool(std::string_view name, bool value);
  // False for a parameter never set.
  bool GetBool(std::string_view name) const;

 private:
  int FirstTrueState() const;
  void ApplyState();
  void ShowSprite(const std::string& sprite);
  void EndPulse();

  std::vector<std::pair<std::string, bool>> parameters_;
  int shown_ = -1;             // the state whose look was applied last
  std::string restingSprite_;  // the renderer's sprite before a state replaced it
  bool spriteReplaced_ = false;
  Vec3 restingScale_;
  bool pulsing_ = false;
  float pulseTime_ = 0;
};

}  // namespace engine
