#include "game/workers/worker_status.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/presentation/sounds_controller.h"
#include "game/workers/worker.h"

namespace game {

namespace {

void PlayCue(std::string_view cue) {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(cue);
}

}  // namespace

std::span<const std::string_view> EnumNames(WorkerStatus::StatusType) {
  static constexpr std::array<std::string_view, 3> names = {"none", "water", "all"};
  return names;
}

void WorkerStatus::Fields(engine::FieldVisitor& v) {
  v.Field("statusType", statusType);
  v.Field("highlight", highlight);
  v.Field("fill", fill);
  v.Field("timeToEmpty", timeToEmpty);
  v.Field("workEfficiencyWhileEmpty", workEfficiencyWhileEmpty);
  v.Field("ps", ps);
  v.Field("startingMoveSpeed", startingMoveSpeed);
  v.Field("startingRideSpeed", startingRideSpeed);
  v.Field("startingWorkEfficiency", startingWorkEfficiency);
  v.Field("currentAmount", currentAmount);
  v.Field("empty", empty);
  v.Field("myWorker", myWorker);
  v.Field("timeFromRefill", timeFromRefill);
  v.Field("soundStarted", soundStarted);
}

void WorkerStatus::Start() {
  Worker* worker = gameObject()->GetComponentInParent<Worker>();
  myWorker = worker;
  if (worker) {
    startingMoveSpeed = worker->moveSpeed;
    startingRideSpeed = worker->rideSpeed;
    startingWorkEfficiency = worker->workEfficiency;
    worker->workerStatus = this;
  }
  if (fill) fill->SetFillAmount(currentAmount);
  if (highlight) highlight->SetActive(false);
  if (worker && (worker->statusResistance == StatusType::water || worker->statusResistance == StatusType::all)) {
    // The destruction waits for the end of the frame; the worker must not reach the need before.
    worker->workerStatus.reset();
    dropped_ = true;
    engine::Destroy(gameObject());
  }
}

void WorkerStatus::Update() {
  if (dropped_) return;
  const float dt = engine::Time::deltaTime;
  if (currentAmount > 0) {
    if (empty) {
      empty = false;
      if (highlight) highlight->SetActive(false);
      ResetWorkerEfficiency();
    }
    currentAmount -= dt / timeToEmpty;
    ShowGauge(currentAmount);
  } else if (!empty) {
    currentAmount = 0;
    if (fill) fill->SetFillAmount(0);
    if (highlight) highlight->SetActive(true);
    empty = true;
    if (soundStarted) PlayCue(kNeedsRefillCue);
    LoverWorkerEfficiency();
  }

  if (ps && ps->isPlaying()) {
    timeFromRefill -= dt;
    if (timeFromRefill < 0) {
      if (soundStarted) PlayCue(kRefillEndCue);
      soundStarted = false;
      ps->Stop();
    }
  }
}

void WorkerStatus::FillAmount(float amount, bool reffilingFromStation) {
  currentAmount = std::clamp(currentAmount + amount, 0.f, 1.f);
  ShowGauge(currentAmount);
  if (currentAmount >= kSplashLevel) return;
  timeFromRefill = kSplashTime;
  if (ps && ps->isPlaying()) return;
  soundStarted = reffilingFromStation;
  if (reffilingFromStation) PlayCue(kRefillStartCue);
  if (ps) ps->Play();
}

void WorkerStatus::LoverWorkerEfficiency() {
  Worker* worker = myWorker.get();
  if (!worker) return;
  worker->moveSpeed = startingMoveSpeed * workEfficiencyWhileEmpty;
  worker->MoveSpeedChanged();
  worker->rideSpeed = startingRideSpeed * workEfficiencyWhileEmpty;
  worker->workEfficiency = startingWorkEfficiency * workEfficiencyWhileEmpty;
}

void WorkerStatus::ResetWorkerEfficiency() {
  Worker* worker = myWorker.get();
  if (!worker) return;
  worker->moveSpeed = startingMoveSpeed;
  worker->rideSpeed = startingRideSpeed;
  worker->workEfficiency = startingWorkEfficiency;
  worker->MoveSpeedChanged();
}

// The gauge's picture shows a quarter to three quarters while the need drains.
void WorkerStatus::ShowGauge(float amount) {
  if (fill) fill->SetFillAmount(0.25f + amount * 0.5f);
}

}  // namespace game
