#include "game/workers/worker_status.h"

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
  switch (Drain(dt)) {
    case Change::refilled:
      if (highlight) highlight->SetActive(false);
      ResetWorkerEfficiency();
      ShowGauge(currentAmount);
      break;
    case Change::emptied:
      if (fill) fill->SetFillAmount(0);
      if (highlight) highlight->SetActive(true);
      if (soundStarted) PlayCue(kNeedsRefillCue);
      LoverWorkerEfficiency();
      break;
    case Change::draining:
      ShowGauge(currentAmount);
      break;
    case Change::stillEmpty:
      break;
  }

  if (ps && ps->isPlaying()) {
    const SplashFrame splash = SplashTick(dt);
    if (splash.playEndCue) PlayCue(kRefillEndCue);
    if (splash.stop) ps->Stop();
  }
}

void WorkerStatus::FillAmount(float amount, bool reffilingFromStation) {
  const Refill refill = Fill(amount, reffilingFromStation, ps && ps->isPlaying());
  ShowGauge(currentAmount);
  if (refill.playStartCue) PlayCue(kRefillStartCue);
  if (refill.startSplash && ps) ps->Play();
}

void WorkerStatus::LoverWorkerEfficiency() { SetPace(EmptyPace()); }

void WorkerStatus::ResetWorkerEfficiency() { SetPace(StartingPace()); }

void WorkerStatus::SetPace(const WorkerPace& pace) {
  Worker* worker = myWorker.get();
  if (!worker) return;
  worker->moveSpeed = pace.moveSpeed;
  worker->rideSpeed = pace.rideSpeed;
  worker->workEfficiency = pace.workEfficiency;
  worker->MoveSpeedChanged();
}

void WorkerStatus::ShowGauge(float amount) {
  if (fill) fill->SetFillAmount(Gauge(amount));
}

}  // namespace game
