/*
 * Puts a sum in front of a locked button. A click on the lock reaches ParentalGate::Show, which
 * remembers the lock, resets the pop-in and draws a question, while Update grows the panel frame
 * by frame. The panel ends through CorrectAnswer, WrongAnswer or Close, and these take the lock,
 * hide the panel and then send that lock's matching messages. The sums and the smoothing come from
 * ParentalGateRules and GatePopIn; this code keeps their state in its fields and passes it to the
 * scene objects.
 */
#include "sdk/privacy/parental_gate.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace Plumkin {
namespace {

// One shared slot for the current gate: Awake fills it, OnDestroy empties it and instance() reads
// it.
engine::Ref<ParentalGate>& Instance() {
  static engine::Ref<ParentalGate> gate;
  return gate;
}

}  // namespace

// ---- ParentalGateButtonLock ----

void ParentalGateButtonLock::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, onCorrectAnswer);
  RB_FIELD(v, onWrongAnswer);
  RB_FIELD(v, onClose);
}

void ParentalGateButtonLock::Awake() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) return;
  // The button's own action is what the gate guards; it must not also run unasked.
  if (onCorrectAnswer.empty()) onCorrectAnswer = std::move(button->onClickMessages);
  // Needed in both cases: a moved-from vector has no promised contents, and a lock with its own
  // onCorrectAnswer has not touched the button's messages, which a click would then run without
  // the sum.
  button->onClickMessages.clear();
  button->onClick.AddListener([lock = engine::Ref<ParentalGateButtonLock>(this)] {
    if (lock) lock->Show();
  });
}

void ParentalGateButtonLock::OnMessage(std::string_view method, std::string_view) {
  if (method == "Show") Show();
}

void ParentalGateButtonLock::Show() {
  ParentalGate* gate = ParentalGate::instance();
  if (!gate) {
    engine::Log::Error("Grown-ups' gate: '" + gameObject()->name() + "' is locked but the scene has no ParentalGate");
    return;
  }
  gate->Show(this);
}

// ---- ParentalGate ----

ParentalGate* ParentalGate::instance() { return Instance().get(); }

void ParentalGate::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, parentalGateOn);
  RB_FIELD(v, questionText);
  RB_FIELD(v, questionObj);
  RB_FIELD(v, childrenObj);
  RB_FIELD(v, answersObj);
  RB_FIELD(v, min);
  RB_FIELD(v, max);
  RB_FIELD(v, smoothTime);
  RB_FIELD(v, lockObj);
  RB_FIELD(v, answers);
  RB_FIELD(v, val1);
  RB_FIELD(v, val2);
  RB_FIELD(v, result);
  RB_FIELD(v, scale);
  RB_FIELD(v, velocity);
}

// With several gates the one that woke last is the one locks find.
void ParentalGate::Awake() { Instance() = this; }

// Hides a panel that was saved as active, and reports a bad setup at load instead of at the first
// click.
void ParentalGate::Start() {
  Hide();
  if (auto problem = rules().Problem())
    engine::Log::Error("Grown-ups' gate '" + gameObject()->name() + "': " + *problem);
}

void ParentalGate::OnDestroy() {
  // An older gate that goes away must not unregister the newer one that replaced it in Awake.
  if (Instance() == this) Instance().reset();
}

// Built afresh on each call, so a changed field counts from the next question. The number of
// answers is the size of answersObj, empty entries included.
ParentalGateRules ParentalGate::rules() const {
  return {min, max, static_cast<std::int32_t>(answersObj.size()), questionText};
}

ParentalGateRules::Draw ParentalGate::EngineDraw() {
  return [](std::int32_t low, std::int32_t high) { return engine::Random::Range(low, high); };
}

// The panel's active flag is the only record of a showing. Without childrenObj this is false, so
// Update, OnBack and SubmitAnswer do nothing.
bool ParentalGate::isShowing() const { return childrenObj && childrenObj->activeSelf(); }

void ParentalGate::Update() {
  if (!isShowing()) return;
  // GatePopIn keeps nothing between frames, so scale and velocity are handed in and copied back;
  // losing the velocity would restart the motion each frame.
  GatePopIn popIn{scale, velocity, smoothTime};
  popIn.Step(engine::Time::unscaledDeltaTime);
  scale = popIn.scale;
  velocity = popIn.velocity;
  childrenObj->transform().localScale = {scale, scale, 1};
}

void ParentalGate::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "SubmitAnswer") {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    // The whole argument must be a number: "2" picks the third button, while "", "-1" and "2x" are
    // refused, as are an index past the end and an empty entry.
    if (error != std::errc() || end != argument.data() + argument.size() || index >= answersObj.size() ||
        !answersObj[index]) {
      engine::Log::Warning("Grown-ups' gate: no answer button " + std::string(argument));
      return;
    }
    SubmitAnswer(*answersObj[index]);
  } else if (method == "Close") {
    Close();
  } else if (method == "Hide") {
    Hide();
  }
}

bool ParentalGate::OnBack() {
  if (!isShowing()) return false;
  Close();
  return true;
}

void ParentalGate::Show(ParentalGateButtonLock* lock) {
  // Set before the switch is tested, because CorrectAnswer takes its lock from here. A Show during
  // a showing replaces the lock, and the earlier one gets no message.
  lockObj = lock;
  // With the gate switched off the guarded action runs at once, with no question.
  if (!parentalGateOn) {
    CorrectAnswer();
    return;
  }
  if (auto problem = rules().Problem()) {
    // Never let the guarded action through because the gate cannot ask.
    engine::Log::Error("Grown-ups' gate '" + gameObject()->name() + "' cannot ask: " + *problem);
    lockObj.reset();
    return;
  }
  // Back to zero before the panel is activated; otherwise a second showing would start at the full
  // size the first one reached.
  ResetScale();
  if (childrenObj) childrenObj->SetActive(true);
  GenerateQuestion();
}

void ParentalGate::GenerateQuestion() {
  const GateQuestion question = rules().Generate(EngineDraw());
  val1 = question.val1;
  val2 = question.val2;
  result = question.result;
  if (questionObj) questionObj->text = question.text;
  // Comes after result is set, since the answers are built around it.
  AssignAnswerValues();
  engine::Log::Info("Grown-ups' gate asks: " + question.text);
}

void ParentalGate::GenerateAnswerValues() { answers = rules().Answers(result, EngineDraw()); }

std::int32_t ParentalGate::GetWrongInt() const { return rules().WrongAnswer(answers, EngineDraw()); }

void ParentalGate::AssignAnswerValues() {
  GenerateAnswerValues();
  for (std::size_t i = 0; i < answersObj.size() && i < answers.size(); ++i) {
    if (!answersObj[i]) continue;
    if (auto* label = answersObj[i]->GetComponentInChildren<engine::Text>()) label->text = std::to_string(answers[i]);
  }
}

// Judges by the number written on the button, not by its index, so the labels must hold plain
// decimal text as AssignAnswerValues writes it. A button without a label counts as wrong.
void ParentalGate::SubmitAnswer(const engine::GameObject& button) {
  if (!isShowing()) return;
  const auto* label = button.GetComponentInChildren<engine::Text>();
  if (label && label->text == std::to_string(result)) {
    CorrectAnswer();
  } else {
    WrongAnswer();
  }
}

ParentalGateButtonLock* ParentalGate::TakeLock() {
  ParentalGateButtonLock* lock = lockObj.get();
  lockObj.reset();
  return lock;
}

void ParentalGate::CorrectAnswer() {
  ParentalGateButtonLock* lock = TakeLock();
  // Hidden before the messages go out: an action that opens the gate again would otherwise have
  // its new panel closed here.
  Hide();
  if (lock && parentalGateOn) engine::Log::Info("Grown-ups' gate: right answer");
  if (lock) engine::SendMessages(lock->onCorrectAnswer);
}

void ParentalGate::WrongAnswer() {
  ParentalGateButtonLock* lock = TakeLock();
  Hide();
  engine::Log::Info("Grown-ups' gate: wrong answer, closed");
  if (lock) engine::SendMessages(lock->onWrongAnswer);
}

void ParentalGate::Close() {
  ParentalGateButtonLock* lock = TakeLock();
  Hide();
  if (lock) engine::Log::Info("Grown-ups' gate: closed");
  if (lock) engine::SendMessages(lock->onClose);
}

// Only switches the panel off. It sends no messages and leaves lockObj set, unlike Close, which
// runs the lock's onClose.
void ParentalGate::Hide() {
  if (childrenObj) childrenObj->SetActive(false);
}

void ParentalGate::ResetScale() {
  scale = 0;
  velocity = 0;
  if (childrenObj) childrenObj->transform().localScale = {0, 0, 1};
}

}  // namespace Plumkin
