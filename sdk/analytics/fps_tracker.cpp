/*
 * Turns frame times into average frame rates in two separate ways and hands them to
 * GoogleAnalytics. FPSTracker adds up the frames it is given and, as each minute of play
 * completes, Count decides whether an average is worth reporting. SceneFPSTracker counts down a
 * delay, measures for ten seconds inside Update, and ends with an event plus a saved key, or with
 * an on-screen text while the debug console is open. Both rely on AverageFps, whose empty result
 * means that no time was measured.
 */
#include "sdk/analytics/fps_tracker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace Plumkin {

std::optional<std::int32_t> AverageFps(std::int64_t frames, double seconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  // 599 frames in 10 seconds give 59.9, reported as 60.
  if (!(seconds > 0)) return std::nullopt;
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(frames) / seconds));
}

void FPSTracker::Init() { *this = FPSTracker{}; }

std::optional<FpsReport> FPSTracker::Count(double frame_time, double seconds_since_last_hit) {
  total_time += frame_time;
  last_minute_time += frame_time;
  ++total_frames;
  ++last_minute_frames;
  // The limit is the end of the next unfinished minute: 60 at first, 120 once minutes_passed is 1.
  // A call completes at most one minute, so after a single 130-second frame the following call
  // completes minute 2.
  if (total_time < static_cast<double>(minutes_passed + 1) * 60.0) return std::nullopt;
  ++minutes_passed;
  const std::optional<std::int32_t> run_average = AverageFps(total_frames, total_time);
  const std::optional<std::int32_t> minute_average = AverageFps(last_minute_frames, last_minute_time);
  // Only the per-minute counters restart; the totals keep growing because the reports for minutes
  // 1 and 5 average the whole run.
  last_minute_frames = 0;
  last_minute_time = 0;
  if (minutes_passed == 1 && run_average) return FpsReport{"After 1 min", *run_average};
  if (minutes_passed == 5 && run_average) return FpsReport{"After 5 min", *run_average};
  // Minutes 1 and 5 are reported however recent the last hit was. Other minutes need 300 quiet
  // seconds, and CallURL zeroes that clock whenever a hit is sent, so a hit 60 seconds ago
  // silences this minute.
  if (minutes_passed != 1 && minutes_passed != 5 && seconds_since_last_hit >= QUIET_SECONDS && minute_average) {
    return FpsReport{"Minute " + std::to_string(minutes_passed), *minute_average};
  }
  return std::nullopt;
}

void FPSTracker::Update(double frame_time) {
  if (auto report = Count(frame_time, GoogleAnalytics::time_from_last_call)) {
    GoogleAnalytics::TrackEvent(CATEGORY, report->action, std::nullopt, report->value);
  }
}

void SceneFPSTracker::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, autoStart);
  RB_FIELD(v, locationName);
}

void SceneFPSTracker::Awake() {
  // The first instance keeps its place and a later one destroys itself.
  if (instance && instance.get() != this) {
    engine::Log::Warning("Found another SceneFPSTracker instance, destroying this script...");
    engine::Destroy(this);
    return;
  }
  instance = this;
}

void SceneFPSTracker::OnDestroy() {
  // A destroyed duplicate must not clear the reference to the instance that is still registered,
  // hence the comparison.
  if (instance.get() == this) instance = nullptr;
}

void SceneFPSTracker::Start() {
  if (autoStart) StartMeasuring();
}

// Clamped to zero because a negative beginIn_ means nothing is scheduled. Calling again during the
// countdown replaces the remaining delay.
void SceneFPSTracker::StartMeasuring(double customDelay) { beginIn_ = std::max(0.0, customDelay); }

void SceneFPSTracker::StartMeasuring(double customDelay, const std::string& customLocation) {
  // The name applies at once, not when the delay ends: the action name and save key are rebuilt
  // from locationName each time they are needed.
  locationName = customLocation;
  StartMeasuring(customDelay);
}

void SceneFPSTracker::Update() {
  const double dt = engine::Time::unscaledDeltaTime;
  // Each countdown is skipped while negative, and the function it triggers sets it back to -1, so
  // it fires once per scheduling. Unscaled time keeps both independent of the game's time scale.
  if (hideTextIn_ >= 0 && (hideTextIn_ -= dt) < 0) HideDebugText();
  if (beginIn_ >= 0 && (beginIn_ -= dt) < 0) BeginMeasuring();
  if (!measuringInProgress) return;
  // Tested before counting, so the frame that finds the time used up is left out. With frames of
  // 0.25 seconds, 40 are counted and the 41st call reports 40 / 10 = 4. TryTrackEvent has to run
  // before ResetCounters wipes the numbers it reads.
  if (measureTime >= DEFAULT_MEASURE_DURATION) {
    TryTrackEvent();
    measuringInProgress = false;
    ResetCounters();
    return;
  }
  ++framesElapsed;
  measureTime += static_cast<float>(dt);
}

void SceneFPSTracker::BeginMeasuring() {
  beginIn_ = -1;
  const std::string location = GetTrackingLocation();
  // A saved key ends the attempt here, before any frame is counted, even if the debug console is
  // open.
  if (IsAlreadyTracked()) {
    engine::Log::Info("FPS already tracked in '" + location + "'");
    return;
  }
  engine::Log::Info("Started measuring FPS for '" + location + "'");
  ResetCounters();
  measuringInProgress = true;
}

void SceneFPSTracker::StopMeasuring(bool shouldTrack) {
  if (!measuringInProgress) return;
  // An early stop averages what has been gathered so far: 90 frames in 1.5 seconds still give 60.
  if (shouldTrack) TryTrackEvent();
  measuringInProgress = false;
  ResetCounters();
}

void SceneFPSTracker::ResetCounters() {
  framesElapsed = 0;
  measureTime = 0;
}

void SceneFPSTracker::TryTrackEvent() {
  const std::optional<std::int32_t> average = AverageFps(framesElapsed, measureTime);
  if (!average) return;  // stopped before a single frame was measured
  // The std::function is empty until it is installed, and calling an empty one throws, so it is
  // tested first. The console path writes no save key, which leaves the location free to be
  // measured again.
  if (debug_console_open && debug_console_open()) {
    TrackConsole(*average);
  } else if (IsAlreadyTracked()) {
    engine::Log::Warning("FPS already tracked in '" + GetTrackingLocation() + "'. This should never happen.");
  } else {
    TrackAnalytics(*average);
  }
}

void SceneFPSTracker::TrackAnalytics(std::int32_t averageFPS) {
  GoogleAnalytics::TrackEvent(DEFAULT_CATEGORY, GetTrackingActionName(), std::to_string(averageFPS), averageFPS);
  // The key records that the event was handed over, not that it arrived, since TrackEvent returns
  // no result. From here on IsAlreadyTracked is true for this location.
  SavedData::SetInt(GetFormattedSaveKey(), 1);
  engine::Log::Info("FPS tracked successfully for '" + GetTrackingLocation() + "'");
}

void SceneFPSTracker::TrackConsole(std::int32_t averageFPS) {
  const std::string message = "'" + GetTrackingLocation() + "' average FPS: " + std::to_string(averageFPS) +
                              ". Measure duration: " + std::to_string(static_cast<int>(DEFAULT_MEASURE_DURATION)) + "s.";
  CreateDebugText(message);
  engine::Log::Info(message);
  // Starts the countdown in Update that hides the text; another result shown meanwhile starts it
  // afresh.
  hideTextIn_ = DEFAULT_TEXT_SHOW_DURATION;
}

void SceneFPSTracker::CreateDebugText(const std::string& text) {
  // The canvas and label are built on first use and kept in debugText. HideDebugText merely
  // deactivates the label's object, so later results reuse it and must activate it again.
  if (!debugText) {
    engine::GameObject* container = engine::CreateGameObject("FPS measure container");
    container->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    engine::GameObject* child = engine::CreateGameObject("Text", &container->transform());
    auto* label = child->AddComponent<engine::Text>();
    engine::RectTransform& rect = engine::RequireRectTransform(*label);
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetAnchoredPosition({-230, -200});
    rect.SetSizeDelta({0, 0});
    label->fontSize = 30;
    label->outline = true;
    label->raycastTarget = false;
    label->alignment = engine::TextAlignment::Center;
    debugText = label;
  }
  debugText->text = text;
  debugText->gameObject()->SetActive(true);
}

void SceneFPSTracker::HideDebugText() {
  hideTextIn_ = -1;
  if (debugText) debugText->gameObject()->SetActive(false);
}

bool SceneFPSTracker::IsAlreadyTracked() const { return SavedData::HasKey(GetFormattedSaveKey()); }

// Trimming and lower-casing serve only the comparison: " Default " selects the active scene's
// name, while another name is returned exactly as set, spaces and capitals included.
std::string SceneFPSTracker::GetTrackingLocation() const {
  std::string word = locationName;
  while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.pop_back();
  while (!word.empty() && std::isspace(static_cast<unsigned char>(word.front()))) word.erase(word.begin());
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (word == "default") return engine::SceneManager::GetActiveScene().name();
  return locationName;
}

std::string SceneFPSTracker::GetTrackingActionName() const {
  return GetTrackingLocation() + " (" + GetTrackingPlatform() + ")";
}

// A location "Farm" gives "tracked FPS_Farm (Android)". Changing any piece of this text, including
// the action name, makes installs that have already reported measure again.
std::string SceneFPSTracker::GetFormattedSaveKey() const { return "tracked FPS_" + GetTrackingActionName(); }

void RegisterFpsComponents() { engine::ComponentRegistry::Register<SceneFPSTracker>(); }

}  // namespace Plumkin
