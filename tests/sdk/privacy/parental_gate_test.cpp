/*
 * Tests a sum question that stands between a button and its action. GuardedShop writes the scene,
 * Load from the PrivacyScene fixture starts it, and Click plays the taps. Outcomes are read from
 * the recorder's received list, which holds the names of the messages it got, in order. The gate
 * is reached through a static instance, so a scene with a ParentalGate must be loaded before Gate,
 * Label or Answer is used. Errors logged on the way are kept in errors_ for the set-ups that leave
 * the action locked.
 */
#include "sdk/privacy/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/input/back_handler.h"
#include "engine/ui/text.h"
#include "tests/sdk/privacy/privacy_scene_fixture.h"

namespace Plumkin::privacy_test {
namespace {

// A shop button guarded by the gate: its own click message is the guarded action.
std::string GuardedShop(const std::string& gateFields = "") {
  // gateFields is pasted into the gate object as field overrides: "min": 1, "max": 2 becomes
  // "fields": {"ParentalGate": {"min": 1, "max": 2}}. An empty string leaves the whole fields
  // entry out.
  return R"({"name": "Recorder", "components": [{"type": "MessageRecorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Shop", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClickMessages": [{"target": "Recorder", "method": "OpenShop"}]}},
        {"type": "ParentalGateButtonLock", "fields": {
          "onWrongAnswer": [{"target": "Recorder", "method": "Wrong"}],
          "onClose": [{"target": "Recorder", "method": "Closed"}]}}]}]},
    {"name": "ParentalGate", "template": "ui/parental_gate")" +
         (gateFields.empty() ? "" : R"(, "fields": {"ParentalGate": {)" + gateFields + "}}") + "}";
}

class ParentalGateTest : public ::testing::Test, public PrivacyScene {
 protected:
  void SetUp() override {
    // The base classes are built before SetUp runs, so errors_ collects from here on, which covers
    // everything Load does.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors_.emplace_back(line);
    });
  }
  // The sink points at this fixture, so it has to go before the fixture does; a later log line
  // would otherwise write to a dead errors_.
  void TearDown() override { engine::Log::ResetSink(); }

  static ParentalGate& Gate() { return *ParentalGate::instance(); }
  static std::string Label(int i) {
    return engine::GameObject::Find("ParentalGate/Content/Card/Answer" + std::to_string(i) + "/Number")
        ->GetComponent<engine::Text>()
        ->text;
  }
  // The answer button showing the sum, or another one.
  static int AnswerIndex(bool right) {
    // Comparing the match with the flag serves both searches. With labels 5, 7, 9 and a result of
    // 5, true gives index 0 and false gives index 1, the first label that differs.
    for (int i = 0; i < 3; ++i)
      if ((Label(i) == std::to_string(Gate().result)) == right) return i;
    return -1;
  }
  static void Answer(bool right) { Click("ParentalGate/Content/Card/Answer" + std::to_string(AnswerIndex(right))); }

  std::vector<std::string> errors_;
};

TEST_F(ParentalGateTest, AsksItsSumBeforeTheGuardedActionAndARightAnswerRunsIt) {
  Load(GuardedShop());
  EXPECT_FALSE(Gate().isShowing());
  Click("Canvas/Shop");
  ASSERT_TRUE(Gate().isShowing());
  EXPECT_TRUE(Recorder().received.empty());  // the shop does not open before the answer

  const std::string question =
      engine::GameObject::Find("ParentalGate/Content/Card/Question")->GetComponent<engine::Text>()->text;
  EXPECT_EQ(question, "What is " + std::to_string(Gate().val1) + " + " + std::to_string(Gate().val2) + " = ?");
  std::vector<int> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(std::stoi(Label(i)));
  // Being sorted lets the first and last numbers stand for the range of all three, and a set of
  // size 3 rules out duplicates.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 3u);
  EXPECT_GE(shown.front(), 2);
  EXPECT_LE(shown.back(), 16);
  EXPECT_NE(std::find(shown.begin(), shown.end(), Gate().result), shown.end());

  // Five frames of 0.1 s give the animation half a second.
  Frames(5);  // pops in to full size
  EXPECT_NEAR(engine::GameObject::Find("ParentalGate/Content")->transform().localScale.x, 1.f, 0.02f);

  Answer(true);
  EXPECT_EQ(Recorder().received, std::vector<std::string>{"OpenShop"});
  EXPECT_FALSE(Gate().isShowing());
}

TEST_F(ParentalGateTest, AWrongAnswerOrACloseEndsTheShowingWithoutTheAction) {
  Load(GuardedShop());
  Click("Canvas/Shop");
  // Both indexes are taken while this sum is on the card, so the late messages below carry answers
  // that belong to this showing.
  const int wrong = AnswerIndex(false);
  const int right = AnswerIndex(true);
  Answer(false);
  EXPECT_FALSE(Gate().isShowing());
  // No second try within the same showing.
  Gate().OnMessage("SubmitAnswer", std::to_string(wrong));
  // Even the right answer has no effect once the gate is closed: neither OpenShop nor a second
  // Wrong may join the list.
  Gate().OnMessage("SubmitAnswer", std::to_string(right));
  EXPECT_EQ(Recorder().received, std::vector<std::string>{"Wrong"});

  Click("Canvas/Shop");
  Click("ParentalGate/Content/Dim");  // a tap beside the card closes it too
  EXPECT_FALSE(Gate().isShowing());
  Click("Canvas/Shop");
  EXPECT_TRUE(engine::SendBack());  // and so does Escape
  EXPECT_FALSE(Gate().isShowing());
  EXPECT_FALSE(engine::SendBack());  // with the gate closed, back is left to the game
  // The list is never cleared, so it covers all three showings: Wrong from the first, then one
  // Closed for the tap and one for back. A wrong answer does not send Closed as well.
  EXPECT_EQ(Recorder().received, (std::vector<std::string>{"Wrong", "Closed", "Closed"}));
}

TEST_F(ParentalGateTest, ALockWithAnActionOfItsOwnSilencesTheButtonsMessages) {
  Load(R"({"name": "Recorder", "components": [{"type": "MessageRecorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Shop", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClickMessages": [{"target": "Recorder", "method": "OpenShop"}]}},
        {"type": "ParentalGateButtonLock", "fields": {"onCorrectAnswer": [{"target": "Recorder", "method": "Guarded"}]}}]}]},
    {"name": "ParentalGate", "template": "ui/parental_gate"})");
  Click("Canvas/Shop");
  EXPECT_TRUE(Recorder().received.empty());
  Answer(true);
  // The button still lists OpenShop, but the lock's onCorrectAnswer takes its place, so the right
  // answer yields Guarded alone.
  EXPECT_EQ(Recorder().received, std::vector<std::string>{"Guarded"});
}

TEST_F(ParentalGateTest, SwitchedOffTheGuardedActionRunsAtOnce) {
  Load(GuardedShop(R"("parentalGateOn": false)"));
  Click("Canvas/Shop");
  // No answer and no further frame is needed; the message arrives within the click itself.
  EXPECT_EQ(Recorder().received, std::vector<std::string>{"OpenShop"});
  EXPECT_FALSE(Gate().isShowing());
}

TEST_F(ParentalGateTest, AGateThatCannotAskKeepsTheActionLocked) {
  // The only operand is 1: one sum for three buttons.
  Load(GuardedShop(R"("min": 1, "max": 2)"));
  // 1 + 1 = 2 is the single sum, so three different answers cannot be made. The error is there
  // before the first click, and the assert guards front() against an empty list.
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.front().find("different sums"), std::string::npos) << errors_.front();
  Click("Canvas/Shop");
  EXPECT_FALSE(Gate().isShowing());
  EXPECT_TRUE(Recorder().received.empty());
}

TEST_F(ParentalGateTest, ALockWithoutAGateInTheSceneStaysLocked) {
  // This scene has no gate object, so Gate() must not be called in this test: it dereferences the
  // instance.
  Load(R"({"name": "Recorder", "components": [{"type": "MessageRecorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Shop", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClickMessages": [{"target": "Recorder", "method": "OpenShop"}]}},
        {"type": "ParentalGateButtonLock"}]}]})");
  Click("Canvas/Shop");
  EXPECT_TRUE(Recorder().received.empty());
  // Loading and clicking together log a single error.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("no ParentalGate"), std::string::npos);
}

}  // namespace
}  // namespace Plumkin::privacy_test
