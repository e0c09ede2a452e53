/*
 * Ends a level once, as a win or a loss, and runs the pause panel. DisplayWon and DisplayLost pass
 * through the latch first, then record the result, freeze game time, show their panel, report to
 * Analytics and save. The ad offer is a small state machine in adRequest_, driven by GetPC and
 * GetPCReward and drawn by ShowAdOffer. FinishCanvas and HomeButton both write the global time
 * scale, so HomeButton asks whether the level has finished before it resumes play.
 */
#include "game/flow/finish_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/flow/analytics.h"
#include "game/flow/rewarded_ad_request.h"
#include "game/flow/scene_flow.h"
#include "game/flow/star_rating.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/world/player_money.h"
#include "game/world/station_manager.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace game {
namespace {

void PlaySound(const char* cue) {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(cue);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void FinishCanvas::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, won);
  RB_FIELD(v, lost);
  RB_FIELD(v, winStars);
  RB_FIELD(v, nextLevel);
  RB_FIELD(v, starTimes);
  RB_FIELD(v, PCAmountWin);
  RB_FIELD(v, PCAmountLost);
  RB_FIELD(v, startTime);
  RB_FIELD(v, replayedLevel);
  RB_FIELD(v, PCreward);
  RB_FIELD(v, adButtons);
  RB_FIELD(v, noAdNotes);
  RB_FIELD(v, starRevealSeconds);
}

void FinishCanvas::Start() {
  startTime = static_cast<float>(engine::Time::time);
  // The time scale is global, and Freeze or the pause panel may have left it at 0 in the scene
  // before.
  engine::Time::timeScale = 1;
  if (starTimes.size() != 3 || winStars.size() < 3)
    engine::Log::Warning("FinishCanvas: a level needs three star times and three star pictures");
}

void FinishCanvas::Update() {
  if (latch_.finished()) ShowAdOffer();
}

void FinishCanvas::OnMessage(std::string_view method, std::string_view) {
  if (method == "Menu") Menu();
  if (method == "Retry") Retry();
  if (method == "GetPC") GetPC();
}

double FinishCanvas::Elapsed() const { return engine::Time::time - startTime; }

int FinishCanvas::GetStarsEarned() const { return StarRating::StarsEarned(Elapsed(), starTimes); }

// Works out the reward from the elapsed time, for a loss as well as a win, and then stops game
// time, which is why RevealStars has to wait in real time.
void FinishCanvas::Freeze(engine::Text* rewardLabel) {
  PCreward = StarRating::CurrencyReward(Elapsed());
  if (auto* stations = StationManager::instance()) stations->CloseAllSelectionMenus();
  if (rewardLabel) rewardLabel->text = std::to_string(PCreward);
  engine::Time::timeScale = 0;
}

void FinishCanvas::Record(FinishLatch::Outcome outcome) {
  result_.outcome = outcome;
  result_.seconds = Elapsed();
  result_.stars = outcome == FinishLatch::Outcome::Won ? GetStarsEarned() : 0;
  if (auto* money = PlayerMoney::instance()) result_.coinsGathered = money->moneyGathered;
}

void FinishCanvas::DisplayLost() {
  if (!latch_.Finish(FinishLatch::Outcome::Lost)) return;
  Record(FinishLatch::Outcome::Lost);
  Freeze(PCAmountLost.get());
  if (auto* analytics = Analytics::instance()) analytics->TrackFinishedMatch(false);
  SetActive(lost, true);
  ShowAdOffer();
  PlaySound("GT-lose");
  Plumkin::SavedData::Save();
}

void FinishCanvas::DisplayWon() {
  if (!latch_.Finish(FinishLatch::Outcome::Won)) return;
  Record(FinishLatch::Outcome::Won);
  Freeze(PCAmountWin.get());
  SetActive(won, true);
  const int stars = result_.stars;
  StartRoutine(RevealStars(stars));
  if (!nextLevel.empty()) Plumkin::SavedData::SetInt(nextLevel + "Unlocked", 1);
  const std::string starsKey = engine::SceneManager::GetActiveScene().name() + "Stars";
  // The default of -1 tells a level never won from one won with no stars. The stored count only
  // goes up: with 2 stored, a win with 1 star keeps 2 and a win with 3 stores 3. A first win with
  // 0 stars stores 0, so the next win counts as a replay.
  const std::int32_t stored = Plumkin::SavedData::GetInt(starsKey, -1);
  if (stored >= 0) replayedLevel = true;
  if (stored < stars) Plumkin::SavedData::SetInt(starsKey, stars);
  ShowAdOffer();
  PlaySound("GT-win");
  // Comes after replayedLevel is set, because TrackLevelEvents reads it to send the ReplayedLevel
  // event, and before Save, so that the lifetime totals are part of what is saved.
  if (auto* analytics = Analytics::instance()) analytics->TrackFinishedMatch(true);
  // A won level must survive the app being closed on the finish screen.
  Plumkin::SavedData::Save();
}

// Hides every star picture, then shows the earned ones one at a time: with 0.45 seconds between
// them, three stars come up at about 0.45, 0.9 and 1.35 seconds. The size check ends the loop
// early when there are fewer pictures than stars.
engine::Routine FinishCanvas::RevealStars(int stars) {
  for (auto& star : winStars) SetActive(star, false);
  for (int i = 0; i < stars && static_cast<std::size_t>(i) < winStars.size(); ++i) {
    co_await engine::WaitRealtime(starRevealSeconds);
    const auto& star = winStars[static_cast<std::size_t>(i)];
    SetActive(star, true);
    if (star) {
      if (auto* pop = star->GetComponent<TweenAnimator>()) pop->PerformTween(0);
    }
    PlaySound("GT-star-reveal");
  }
}

void FinishCanvas::ShowAdOffer() {
  // One offer per finish: once tapped, the button goes; an ad that brought nothing leaves the
  // note in its place.
  const bool offer = adRequest_ == AdRequest::None && RewardedAdRequest::Available();
  // In the Waiting and Paid states both loops hide their objects; None can show the buttons, and
  // NoAd shows the notes.
  for (auto& button : adButtons) SetActive(button, offer);
  for (auto& note : noAdNotes) SetActive(note, adRequest_ == AdRequest::NoAd);
}

void FinishCanvas::GetPC() {
  // Only the None state accepts a tap, so after NoAd the offer is not made again for this finish.
  if (!latch_.finished() || adRequest_ != AdRequest::None) return;
  adRequest_ = RewardedAdRequest::Show(this, &FinishCanvas::GetPCReward) ? AdRequest::Waiting : AdRequest::NoAd;
  ShowAdOffer();
}

void FinishCanvas::GetPCReward(bool completed) {
  // Paid is final, so a second callback cannot grant the reward again, while a completed ad
  // reported after NoAd is still paid.
  if (adRequest_ == AdRequest::Paid) return;
  if (!completed) {
    adRequest_ = AdRequest::NoAd;
    ShowAdOffer();
    return;
  }
  adRequest_ = AdRequest::Paid;
  ShowAdOffer();
  Plumkin::SavedData::SetInt("AddPCAmount", PCreward);
  const std::string scene = Analytics::instance() ? Analytics::instance()->sceneName
                                                  : engine::SceneManager::GetActiveScene().name();
  Plumkin::GoogleAnalytics::TrackEvent("Monetisation", scene, "WatchedEndGamePC", Plumkin::GoogleAnalytics::NO_VALUE);
  // Saved before Menu, which leaves the scene.
  Plumkin::SavedData::Save();
  Menu();
}

void FinishCanvas::Menu() {
  if (latch_.outcome() == FinishLatch::Outcome::Won) {
    SceneFlow::LoadAfterWin(nextLevel);
  } else {
    SceneFlow::LoadLevelMap();
  }
}

void FinishCanvas::Retry() { SceneFlow::Load(engine::SceneManager::GetActiveScene().name()); }

void HomeButton::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, panel);
  RB_FIELD(v, cover);
}

void HomeButton::Start() {
  if (!panel) return;
  // Grows the list only when it is empty, so handlers already set in later slots stay. Slot 0 goes
  // with the opening tween and is replaced here.
  if (panel->customCompleteEvents.empty()) panel->customCompleteEvents.resize(1);
  engine::Ref<HomeButton> self(this);
  panel->customCompleteEvents[0] = [self] {
    if (self) self->FinishedOpening();
  };
}

void HomeButton::OnMessage(std::string_view method, std::string_view) {
  if (method == "PanelOpened") PanelOpened();
  if (method == "PanelClosed") PanelClosed();
  if (method == "ReturnToMainMenu") ReturnToMainMenu();
}

void HomeButton::PanelOpened() {
  // Set before the tween starts, because FinishedOpening does nothing while open_ is false.
  open_ = true;
  SetActive(cover, true);
  if (!panel) {
    FinishedOpening();
    return;
  }
  panel->gameObject()->SetActive(true);
  panel->PerformTween(0);
  // A panel without an opening hook pauses at once.
  if (panel->data.empty() || !panel->data[0].performCompleteEvent) FinishedOpening();
}

void HomeButton::FinishedOpening() {
  // Closed again before it finished opening: stay running.
  if (!open_) return;
  engine::Time::timeScale = 0;
}

void HomeButton::PanelClosed() {
  open_ = false;
  // The finish screen keeps a finished level frozen.
  auto* finish = FinishCanvas::instance();
  if (!finish || !finish->finished()) engine::Time::timeScale = 1;
  if (panel) panel->PerformTween(1);
  SetActive(cover, false);
}

void HomeButton::ReturnToMainMenu() { SceneFlow::LoadLevelMap(); }

// open_ changes as soon as PanelOpened is called, so a second press during the opening tween
// closes the panel, and a late FinishedOpening then leaves the level running.
bool HomeButton::OnBack() {
  if (auto* finish = FinishCanvas::instance(); finish && finish->finished()) return false;
  if (open_) {
    PanelClosed();
  } else {
    PanelOpened();
  }
  return true;
}

}  // namespace game
