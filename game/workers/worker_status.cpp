/*
 * Connects the water need's arithmetic to what the player sees and hears. Each frame Drain
 * advances the amount and reports a change, and Update turns that change into gauge, marker, cue
 * and worker speed. FillAmount is the way in for refills; it updates the gauge and starts the
 * splash at once, while the worker's pace returns only when a later Drain reports the refill.
 * Start must have run first, because it records the pace to return to.
 */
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

void WorkerStatus::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, statusType);
  RB_FIELD(v, highlight);
  RB_FIELD(v, fill);
  RB_FIELD(v, timeToEmpty);
  RB_FIELD(v, workEfficiencyWhileEmpty);
  RB_FIELD(v, ps);
  RB_FIELD(v, startingMoveSpeed);
  RB_FIELD(v, startingRideSpeed);
  RB_FIELD(v, startingWorkEfficiency);
  RB_FIELD(v, currentAmount);
  RB_FIELD(v, empty);
  RB_FIELD(v, myWorker);
  RB_FIELD(v, timeFromRefill);
  RB_FIELD(v, soundStarted);
}

void WorkerStatus::Start() {
  Worker* worker = gameObject()->GetComponentInParent<Worker>();
  myWorker = worker;
  if (worker) {
    // These values are what ResetWorkerEfficiency restores, so they are read before this need has
    // slowed the worker.
    startingMoveSpeed = worker->moveSpeed;
    startingRideSpeed = worker->rideSpeed;
    startingWorkEfficiency = worker->workEfficiency;
    worker->workerStatus = this;
  }
  if (fill) fill->SetFillAmount(currentAmount);
  if (highlight) highlight->SetActive(false);
  // Immunity is tested against water and all only; statusType is not consulted.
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
  // The emptied case carries the one-time effects, and stillEmpty does nothing, so the cue and the
  // slowdown are not repeated on every dry frame.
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

  // The splash clock advances only while the particles play, and SplashTick decides both the end
  // cue and the stop.
  if (ps && ps->isPlaying()) {
    const SplashFrame splash = SplashTick(dt);
    if (splash.playEndCue) PlayCue(kRefillEndCue);
    if (splash.stop) ps->Stop();
  }
}

void WorkerStatus::FillAmount(float amount, bool reffilingFromStation) {
  // Whether the splash is already playing is read before Play below, so Fill judges the state from
  // before this refill.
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
  // Called after the new speeds are stored, so the worker is told of a change that is already in
  // place.
  worker->MoveSpeedChanged();
}

void WorkerStatus::ShowGauge(float amount) {
  if (fill) fill->SetFillAmount(Gauge(amount));
}

}  // namespace game
