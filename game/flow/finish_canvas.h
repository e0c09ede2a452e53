#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/back_handler.h"
#include "game/core/mono_singleton.h"
#include "game/flow/finish_latch.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// What a finished round came to, for the command line and tests.
struct LevelResult {
  FinishLatch::Outcome outcome = FinishLatch::Outcome::Running;
  std::int32_t stars = 0;
  double seconds = 0;  // game time from the level's start to its finish
  std::int32_t coinsGathered = 0;
};

// The level's end: freezes the level, scores the stars by time, saves the stars and the next
// level's unlock, reports the round and offers currency for a rewarded ad. Only the first win or
// loss of a level counts.
class FinishCanvas : public MonoSingleton<FinishCanvas> {
  RB_COMPONENT(FinishCanvas)

 public:
  engine::Ref<engine::GameObject> won;
  engine::Ref<engine::GameObject> lost;
  std::vector<engine::Ref<engine::GameObject>> winStars;
  std::string nextLevel;
  std::vector<float> starTimes;  // three thresholds, seconds
  engine::Ref<engine::Text> PCAmountWin;
  engine::Ref<engine::Text> PCAmountLost;
  float startTime = 0;
  bool replayedLevel = false;
  std::int32_t PCreward = 0;
  // The watch-ad buttons of both panels: shown only while an ad can be offered.
  std::vector<engine::Ref<engine::GameObject>> adButtons;
  // Notes beside them, shown after a tap brought no finished ad.
  std::vector<engine::Ref<engine::GameObject>> noAdNotes;
  float starRevealSeconds = 0.45f;  // real time between two stars of the won panel

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // Keeps the ad offer in step with whether an ad can be shown.
  void Update() override;
  // Buttons: "Menu" (continue), "Retry", "GetPC".
  void OnMessage(std::string_view method, std::string_view argument) override;

  void DisplayWon();
  void DisplayLost();
  int GetStarsEarned() const;
  void GetPC();
  void GetPCReward(bool completed);
  void Menu();
  void Retry();

  bool finished() const { return latch_.finished(); }
  const LevelResult& result() const { return result_; }

 private:
  double Elapsed() const;
  void Freeze(engine::Text* rewardLabel);
  void ShowAdOffer();
  void Record(FinishLatch::Outcome outcome);
  engine::Routine RevealStars(int stars);

  enum class AdRequest { None, Waiting, NoAd, Paid };

  FinishLatch latch_;
  LevelResult result_;
  AdRequest adRequest_ = AdRequest::None;
};

// The home button and its pause panel: the level pauses once the panel is open, resumes when it
// closes, and the panel can leave for the level map.
class HomeButton : public engine::Component, public engine::BackHandler {
  RB_COMPONENT(HomeButton)

 public:
  engine::Ref<class TweenAnimator> panel;  // entry 0 opens the panel, entry 1 closes it
  engine::Ref<engine::GameObject> cover;   // blocks input behind the panel

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // Buttons: "PanelOpened", "PanelClosed", "ReturnToMainMenu".
  void OnMessage(std::string_view method, std::string_view argument) override;

  void PanelOpened();
  void FinishedOpening();
  void PanelClosed();
  void ReturnToMainMenu();
  bool panelOpen() const { return open_; }

  // "Back" (Escape, a phone's back button) opens the pause panel, and closes it again when it is
  // open. A finished level does not take it, so the front end may leave the game from there.
  bool OnBack() override;

 private:
  bool open_ = false;
};

}  // namespace game
