/*
 * Covers the parental gate's sum questions, its pop-in animation and the choice of privacy policy
 * address. Questions are drawn through an injected random source, so seeded runs repeat exactly.
 * Problem tells whether a rule set can fill its buttons, and the cases consult it before calling
 * Generate.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "sdk/privacy/parental_gate_rules.h"
#include "sdk/privacy/privacy_policy_address.h"

namespace Plumkin {
namespace {

ParentalGateRules::Draw Seeded(unsigned seed) {
  // Shared ownership lets copies of the returned function advance one engine instead of replaying
  // the same numbers.
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine](std::int32_t low, std::int32_t high) {
    // The upper bound of a draw is exclusive, while the distribution includes both ends, hence
    // high - 1.
    return std::uniform_int_distribution<std::int32_t>(low, high - 1)(*engine);
  };
}

TEST(ParentalGateRulesTest, ThreeAscendingDistinctAnswersInTwoToSixteenWithTheSumAmongThem) {
  const ParentalGateRules rules;
  ASSERT_FALSE(rules.Problem());
  for (unsigned seed = 0; seed < 300; ++seed) {
    const GateQuestion q = rules.Generate(Seeded(seed));
    ASSERT_EQ(q.answers.size(), 3u);
    EXPECT_TRUE(std::is_sorted(q.answers.begin(), q.answers.end()));
    // A set drops duplicates, so three entries left means three different buttons.
    EXPECT_EQ(std::set<std::int32_t>(q.answers.begin(), q.answers.end()).size(), 3u);
    EXPECT_GE(q.answers.front(), 2);
    EXPECT_LE(q.answers.back(), 16);
    EXPECT_NE(std::find(q.answers.begin(), q.answers.end(), q.result), q.answers.end());
    EXPECT_EQ(q.result, q.val1 + q.val2);
    EXPECT_EQ(q.text, "What is " + std::to_string(q.val1) + " + " + std::to_string(q.val2) + " = ?");
  }
}

TEST(ParentalGateRulesTest, ARangeThatLeavesJustEnoughSumsStillEnds) {
  // Operands 1 and 2 give the sums 2, 3 and 4: exactly three buttons' worth.
  const ParentalGateRules rules{1, 3, 3, "What is"};
  ASSERT_FALSE(rules.Problem());
  const GateQuestion q = rules.Generate(Seeded(7));
  EXPECT_EQ(q.answers, (std::vector<std::int32_t>{2, 3, 4}));
}

TEST(ParentalGateRulesTest, RefusesRangesThatCannotFillTheButtons) {
  // Operands run from min up to but not including max. So 1..2 gives the single sum 2 for three
  // buttons, 5..5 gives no operand, and 1..3 gives three sums for four buttons; zero buttons are
  // refused as well.
  for (const ParentalGateRules& rules :
       {ParentalGateRules{1, 2, 3, "?"}, ParentalGateRules{5, 5, 1, "?"}, ParentalGateRules{1, 9, 0, "?"},
        ParentalGateRules{1, 3, 4, "?"}}) {
    EXPECT_TRUE(rules.Problem()) << rules.min << ".." << rules.max << " for " << rules.buttons;
  }
}

TEST(GatePopInTest, GrowsToFullSizeWithinAFewTenthsOfASecondWithoutOvershooting) {
  GatePopIn popIn;
  float previous = popIn.scale;
  for (int frame = 0; frame < 30; ++frame) {  // half a second at 60 frames a second
    popIn.Step(1.f / 60);
    // Growth may level off but must not reverse, and the scale must stay at or below 1.
    EXPECT_GE(popIn.scale, previous);
    EXPECT_LE(popIn.scale, 1.f);
    previous = popIn.scale;
  }
  EXPECT_NEAR(popIn.scale, 1.f, 0.01f);
  popIn.Step(0);  // a paused frame changes nothing
  EXPECT_EQ(popIn.scale, previous);
}

TEST(PrivacyPolicyAddressTest, OnlyAnHttpsLinkFromTheConfigurationIsOpened) {
  struct Case {
    bool loaded;
    std::string link;
    std::int32_t account;
    std::string expected;
  };
  const std::string mine = "https://policy.test/kids";
  // A usable link is returned unchanged, even with its scheme in capitals. Otherwise the account
  // number picks a built-in address, and 7 gets the same one as 0. A valid link is also ignored
  // while the configuration is not loaded, as are a scheme with nothing after it and a link
  // containing a space.
  for (const Case& c : std::vector<Case>{
           {true, mine, 0, mine},
           {true, "HTTPS://policy.test/kids", 0, "HTTPS://policy.test/kids"},
           {false, mine, 2, PrivacyPolicyAddress::PARTNER},
           {true, "", 1, PrivacyPolicyAddress::SISTER_BRAND},
           {true, "http://policy.test/kids", 3, PrivacyPolicyAddress::STUDIO},
           {true, "javascript:alert(1)", 0, PrivacyPolicyAddress::MAKER},
           {true, "file:///etc/passwd", 7, PrivacyPolicyAddress::MAKER},
           {true, "https://", 0, PrivacyPolicyAddress::MAKER},
           {true, "https://policy.test/a b", 0, PrivacyPolicyAddress::MAKER},
       }) {
    EXPECT_EQ(PrivacyPolicyAddress::Choose(c.loaded, c.link, c.account), c.expected) << c.link;
  }
}

}  // namespace
}  // namespace Plumkin
