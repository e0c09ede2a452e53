/*
 * Builds the smallest level in which finishing, objectives and analytics can run, and cleans up
 * the static services afterwards. The constructor redirects storage, starts the services and then
 * creates the objects, but runs no frame; a test calls Tick or Seconds for that. FlowParts works
 * without a test fixture, so one test can create a fresh level for each of its cases. As it sets
 * up static state, only one should exist at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/flow/analytics.h"
#include "game/flow/finish_canvas.h"
#include "game/flow/game_objective.h"
#include "game/flow/timer.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/saved_data.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace game::testing {

// A level reduced to its flow: a finish screen with its two panels and three stars, the
// objective and the analytics object, over a fresh saved-data folder with web-analytics hits
// queued (the configuration never loads). Frames are 1/60 s unless a test says otherwise.
class FlowParts {
 public:
  static constexpr float kFrame = 1.f / 60;

  FlowParts() {
    // The folder must be redirected before SavedData starts, so that tests read and write in the
    // temporary directory.
    testing_support::UsePlatformFolder(dir_.path());
    Plumkin::SamplingRandom::SetSource([] { return 0.5; });
    Plumkin::SavedData::Init();
    Plumkin::GoogleAnalytics::Init();
    engine::CreationBatch batch;
    auto* root = engine::CreateGameObject("Finish");
    finish = root->AddComponent<FinishCanvas>();
    finish->won = engine::CreateGameObject("Won", &root->transform());
    finish->lost = engine::CreateGameObject("Lost", &root->transform());
    finish->won->SetActive(false);
    finish->lost->SetActive(false);
    for (int i = 0; i < 3; ++i) finish->winStars.emplace_back(engine::CreateGameObject("Star", &root->transform()));
    // Times in seconds, each costing a star once reached: a win at 150 s has passed only 120 and
    // keeps two.
    finish->starTimes = {300, 180, 120};
    finish->nextLevel = "Next";
    finish->starRevealSeconds = 0.1f;
    objective = engine::CreateGameObject("Objective")->AddComponent<GameObjective>();
    analytics = engine::CreateGameObject("Analytics")->AddComponent<Analytics>();
  }
  // Runs before the members are destroyed, so the services are reset while the folder still
  // exists.
  ~FlowParts() {
    Plumkin::SavedData::Reset();
    Plumkin::GoogleAnalytics::Reset();
    Plumkin::SamplingRandom::Reset();
    testing_support::ResetPlatform();
  }

  void Tick(int frames = 1, float frame = kFrame) {
    for (int i = 0; i < frames; ++i) runtime.Tick(frame);
  }
  // Rounds to the nearest whole frame: 0.12 s gives 7.2 and runs 7 frames. The 60 must match
  // kFrame.
  void Seconds(double seconds) { Tick(static_cast<int>(seconds * 60 + 0.5)); }

  // The clock plays one day more than `days`: 0 gives a single day, 3 gives four.
  Timer* AddClock(int days, float dayLength) {
    engine::CreationBatch batch;
    Timer* timer = engine::CreateGameObject("Clock")->AddComponent<Timer>();
    timer->timerUsedFromStart = true;
    timer->clock.gameDays = days;
    timer->clock.dayLength = dayLength;
    return timer;
  }

  // Queued web-analytics hits whose query holds `part`.
  static int Hits(const std::string& part) {
    // This is a plain substring search, so a short `part` can match longer labels too. Without a
    // queue the answer is 0, the same as for no match.
    const auto& stack = Plumkin::GoogleAnalytics::url_stack;
    if (!stack) return 0;
    return static_cast<int>(std::count_if(stack->begin(), stack->end(),
                                          [&](const auto& item) { return item.url.find(part) != std::string::npos; }));
  }
  static std::string StarsKey() { return engine::SceneManager::GetActiveScene().name() + "Stars"; }

  // Declared before the runtime, so the folder is created first and removed last.
  testing_support::TempDir dir_;
  engine::Runtime runtime;
  FinishCanvas* finish = nullptr;
  GameObjective* objective = nullptr;
  Analytics* analytics = nullptr;
};

class FlowLevel : public ::testing::Test, public FlowParts {};

}  // namespace game::testing
