/*
 * Draws the sums for the gate and computes its pop-in, without touching the scene. Problem() is
 * the check to make first; Generate then draws two operands and builds the sorted answers through
 * Answers and WrongAnswer. Randomness comes in through the Draw argument, so a fixed Draw gives a
 * fixed question.
 */
#include "sdk/privacy/parental_gate_rules.h"

#include <algorithm>
#include <utility>

namespace Plumkin {

std::optional<std::string> ParentalGateRules::Problem() const {
  if (buttons < 1) return "the gate needs at least one answer button";
  if (max <= min) return "the gate's operand range [" + std::to_string(min) + ", " + std::to_string(max) + ") is empty";
  // Operands 1 to 8 give the sums 2 to 16, so 2 * (9 - 1) - 1 = 15. The 64-bit type keeps a wide
  // range from overflowing here.
  const std::int64_t sums = 2 * (static_cast<std::int64_t>(max) - min) - 1;
  if (sums < buttons) {
    return "the gate's operand range gives only " + std::to_string(sums) + " different sums for " +
           std::to_string(buttons) + " answer buttons";
  }
  return std::nullopt;
}

GateQuestion ParentalGateRules::Generate(const Draw& draw) const {
  GateQuestion q;
  q.val1 = draw(min, max);
  q.val2 = draw(min, max);
  q.result = q.val1 + q.val2;
  q.text = questionText + " " + std::to_string(q.val1) + " + " + std::to_string(q.val2) + " = ?";
  q.answers = Answers(q.result, draw);
  return q;
}

std::vector<std::int32_t> ParentalGateRules::Answers(std::int32_t result, const Draw& draw) const {
  std::vector<std::int32_t> answers{result};
  for (std::int32_t i = 1; i < buttons; ++i) answers.push_back(WrongAnswer(answers, draw));
  // Sorting hides the right answer, which was put in first.
  std::sort(answers.begin(), answers.end());
  return answers;
}

// A sum is listed once per operand pair, so middle sums are likelier. With range [1, 9) and 8
// taken, 7 of the 64 pairs drop out and 57 entries remain.
std::int32_t ParentalGateRules::WrongAnswer(const std::vector<std::int32_t>& taken, const Draw& draw) const {
  std::vector<std::int32_t> free;
  for (std::int32_t a = min; a < max; ++a) {
    for (std::int32_t b = min; b < max; ++b) {
      if (std::find(taken.begin(), taken.end(), a + b) == taken.end()) free.push_back(a + b);
    }
  }
  if (free.empty()) return taken.empty() ? 2 * min : taken.back() + 1;  // refused by Problem()
  // The draw must exclude its upper bound, or the index could run one past the end.
  return free[static_cast<std::size_t>(draw(0, static_cast<std::int32_t>(free.size())))];
}

void GatePopIn::Step(float deltaTime) {
  constexpr float kTarget = 1;
  if (deltaTime <= 0) return;
  if (smoothTime <= 0) {
    scale = kTarget;
    velocity = 0;
    return;
  }
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it. From scale 0 at rest, with smoothTime 0.1 and a step
  // of 0.016, x is 0.32, decay about 0.726 and the new scale about 0.04.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = scale - kTarget;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  const float next = kTarget + (change + temp) * decay;
  // Never past the target: the gate does not bounce.
  if ((kTarget > scale) == (next > kTarget)) {
    scale = kTarget;
    velocity = 0;
    return;
  }
  scale = next;
}

}  // namespace Plumkin
