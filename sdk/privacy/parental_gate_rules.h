#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Plumkin {

// One question of the grown-ups' gate: "What is 3 + 5 = ?" with the answers on the buttons in
// ascending order, one of them the sum.
struct GateQuestion {
  std::int32_t val1 = 0;
  std::int32_t val2 = 0;
  std::int32_t result = 0;
  std::vector<std::int32_t> answers;
  std::string text;
};

// How the gate draws its questions: operands in [min, max), one right and `buttons` - 1 wrong
// sums. Wrong answers are drawn only among the sums still free, so a draw always ends.
struct ParentalGateRules {
  std::int32_t min = 1;
  std::int32_t max = 9;  // exclusive
  std::int32_t buttons = 3;
  std::string questionText = "What is";

  // A random integer in [low, high).
  using Draw = std::function<std::int32_t(std::int32_t low, std::int32_t high)>;

  // Why these rules cannot make a question (no operands, or fewer distinct sums than buttons).
  std::optional<std::string> Problem() const;
  // Needs Problem() to be empty.
  GateQuestion Generate(const Draw& draw) const;
  // The right answer and buttons - 1 wrong ones, ascending.
  std::vector<std::int32_t> Answers(std::int32_t result, const Draw& draw) const;
  // A sum of two operands that is not among `taken`, drawn over the operand pairs left.
  std::int32_t WrongAnswer(const std::vector<std::int32_t>& taken, const Draw& draw) const;
};

// The gate's pop-in: a scale that moves towards 1 by critically damped smoothing, so the gate
// grows quickly and settles without overshooting.
struct GatePopIn {
  float scale = 0;
  float velocity = 0;
  float smoothTime = 0.1f;  // seconds

  void Step(float deltaTime);
};

}  // namespace Plumkin
