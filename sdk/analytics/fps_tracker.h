#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace Plumkin {

// Frames over seconds, rounded to the nearest integer (halves to even); nothing for a
// measurement without time, which has no rate.
std::optional<std::int32_t> AverageFps(std::int64_t frames, double seconds);

// One frame-rate report: the event's action and its value.
struct FpsReport {
  std::string action;
  std::int32_t value = 0;
  bool operator==(const FpsReport&) const = default;
};

// The whole run's frame rate: the average after the first and the fifth minute, and later the
// last minute's average only when web analytics has been quiet for five minutes.
class FPSTracker {
 public:
  static constexpr const char* CATEGORY = "FPS";
  static constexpr double QUIET_SECONDS = 300.0;

  double total_time = 0;
  double last_minute_time = 0;
  std::int64_t total_frames = 0;
  std::int64_t last_minute_frames = 0;
  std::int64_t minutes_passed = 0;

  void Init();
  // Per-frame tick with the frame's length; sends the report, if any, to web analytics.
  void Update(double frame_time);
  // The rule itself: counts the frame and returns what to report. `seconds_since_last_hit` is
  // how long web analytics has sent nothing.
  std::optional<FpsReport> Count(double frame_time, double seconds_since_last_hit);
};

// Measures ten seconds of one scene once per install and reports the average (or shows it on
// screen while the debug console is open).
class SceneFPSTracker : public engine::Component {
  RB_COMPONENT(SceneFPSTracker)

 public:
  static constexpr double DEFAULT_DELAY = 5.0;
  static constexpr double DEFAULT_MEASURE_DURATION = 10.0;
  static constexpr double DEFAULT_TEXT_SHOW_DURATION = 10.0;
  static constexpr const char* DEFAULT_CATEGORY = "FPS";

  static inline engine::Ref<SceneFPSTracker> instance;
  // Whether the debug console is open; the console installs it.
  static inline std::function<bool()> debug_console_open;

  bool autoStart = true;
  std::string locationName = "default";
  std::int32_t framesElapsed = 0;
  float measureTime = 0;
  bool measuringInProgress = false;
  engine::Ref<engine::Text> debugText;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void StartMeasuring() { StartMeasuring(DEFAULT_DELAY); }
  void StartMeasuring(double customDelay);
  void StartMeasuring(double customDelay, const std::string& customLocation);
  void StopMeasuring(bool shouldTrack);
  void BeginMeasuring();
  void TryTrackEvent();
  void TrackConsole(std::int32_t averageFPS);
  void TrackAnalytics(std::int32_t averageFPS);
  void CreateDebugText(const std::string& text);
  void HideDebugText();

  bool IsAlreadyTracked() const;
  std::string GetTrackingLocation() const;
  std::string GetTrackingActionName() const;
  std::string GetFormattedSaveKey() const;
  static std::string GetTrackingPlatform() { return "Android"; }

 private:
  void ResetCounters();
  double beginIn_ = -1;     // seconds until BeginMeasuring; negative: not scheduled
  double hideTextIn_ = -1;  // seconds until the debug text goes
};

void RegisterFpsComponents();

}  // namespace Plumkin
