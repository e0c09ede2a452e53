#include "sdk/privacy/parental_gate_rules.h"

#include <algorithm>
#include <utility>

namespace Plumkin {

std::optional<std::string> ParentalGateRules::Problem() const {
  if (buttons < 1) return "the gate needs at least one answer button";
  if (max <= min) return "the gate's operand range [" + std::to_string(min) + ", " + std::to_string(max) + ") is empty";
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
  q.answers = {q.result};
  for (std::int32_t i = 1; i < buttons; ++i) q.answers.push_back(WrongAnswer(q.answers, draw));
  std::sort(q.answers.begin(), q.answers.end());
  return q;
}

std::int32_t ParentalGateRules::WrongAnswer(const std::vector<std::int32_t>& taken, const Draw& draw) const {
  std::vector<std::int32_t> free;
  for (std::int32_t a = min; a < max; ++a) {
    for (std::int32_t b = min; b < max; ++b) {
      if (std::find(taken.begin(), taken.end(), a + b) == taken.end()) free.push_back(a + b);
    }
  }
  if (free.empty()) return taken.empty() ? 2 * min : taken.back() + 1;  // refused by Problem()
  return free[static_cast<std::size_t>(draw(0, static_cast<std::int32_t>(free.size())))];
}

}  // namespace Plumkin
