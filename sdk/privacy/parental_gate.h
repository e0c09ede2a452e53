#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/back_handler.h"
#include "engine/ui/button.h"
#include "sdk/privacy/parental_gate_rules.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Plumkin {

class ParentalGate;

// Guards the button it sits on with the grown-ups' gate: a click asks the gate's sum first, and
// only a right answer runs the guarded action. Without an `onCorrectAnswer` of its own the lock
// takes over the button's own click messages, so guarding a button is one added component.
class ParentalGateButtonLock : public engine::Component {
  RB_COMPONENT(ParentalGateButtonLock)

 public:
  std::vector<engine::ButtonMessage> onCorrectAnswer;
  std::vector<engine::ButtonMessage> onWrongAnswer;
  std::vector<engine::ButtonMessage> onClose;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  // "Show": asks the gate (for a button elsewhere that opens this lock).
  void OnMessage(std::string_view method, std::string_view argument) override;

  // Asks the scene's gate; with no gate the guarded action does not run.
  void Show();
};

// The grown-ups' gate: "What is 3 + 5 = ?" with one answer button per number, the sum among them.
// A right answer runs the lock's action, a wrong one its wrong-answer action, and either closes the
// gate: there is no second try within one showing. "Back" (Escape) while it shows is a close.
class ParentalGate : public engine::Component, public engine::BackHandler {
  RB_COMPONENT(ParentalGate)

 public:
  bool parentalGateOn = true;
  std::string questionText = "What is";
  engine::Ref<engine::Text> questionObj;
  engine::Ref<engine::GameObject> childrenObj;
  std::vector<engine::Ref<engine::GameObject>> answersObj;  // each with a Text label inside
  std::int32_t min = 1;
  std::int32_t max = 9;  // exclusive
  float smoothTime = 0.1f;

  // run-time:
  engine::Ref<ParentalGateButtonLock> lockObj;
  std::vector<std::int32_t> answers;
  std::int32_t val1 = 0;
  std::int32_t val2 = 0;
  std::int32_t result = 0;
  float scale = 0;
  float velocity = 0;

  // The gate of the loaded scenes; empty when there is none.
  static ParentalGate* instance();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // "SubmitAnswer" with the answer button's index in `answersObj`; "Close"; "Hide".
  void OnMessage(std::string_view method, std::string_view argument) override;
  bool OnBack() override;

  void Show(ParentalGateButtonLock* lock);
  void SubmitAnswer(const engine::GameObject& button);
  void Close();
  void Hide();
  void CorrectAnswer();
  void WrongAnswer();
  void GenerateQuestion();
  void GenerateAnswerValues();
  void AssignAnswerValues();
  std::int32_t GetWrongInt() const;
  void ResetScale();

  bool isShowing() const;
  ParentalGateRules rules() const;

 private:
  // Takes the lock being answered, so a second tap in the same showing does nothing.
  ParentalGateButtonLock* TakeLock();
  static ParentalGateRules::Draw EngineDraw();
};

}  // namespace Plumkin
