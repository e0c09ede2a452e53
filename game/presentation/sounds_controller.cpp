/*
 * PlayOneShot, PlayOnce and StopPlayOnce look the name up in allSounds before touching the main
 * source, so an unlisted name or an absent source ends the call quietly. PlayOnce and StopPlayOnce
 * both work on the source's own clip. PlayWorkerSelected skips the lookup and takes its names
 * straight from workerSelectedSounds.
 */
#include "game/presentation/sounds_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

namespace game {

void SoundsController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, allSounds);
  RB_FIELD(v, mainSource);
  RB_FIELD(v, workerSelectedSounds);
}

// The result points into allSounds, so it is good just until that vector changes.
const std::string* SoundsController::GetAudioClip(std::string_view audioName) const {
  auto it = std::find(allSounds.begin(), allSounds.end(), audioName);
  return it == allSounds.end() ? nullptr : &*it;
}

void SoundsController::PlayOneShot(std::string_view audioSourceName) {
  const std::string* clip = GetAudioClip(audioSourceName);
  if (clip && mainSource) mainSource->PlayOneShot(*clip);
}

void SoundsController::PlayOnce(std::string_view audioSourceName) {
  const std::string* clip = GetAudioClip(audioSourceName);
  if (!clip || !mainSource || mainSource->isPlaying()) return;
  mainSource->clip = *clip;
  mainSource->Play();
}

void SoundsController::StopPlayOnce(std::string_view audioSourceName) {
  const std::string* clip = GetAudioClip(audioSourceName);
  if (!clip || !mainSource || !mainSource->isPlaying() || mainSource->playingClip() != *clip) return;
  mainSource->Stop();
}

void SoundsController::PlayWorkerSelected() {
  // An empty list has no valid index to pick, so it is turned away before Range.
  if (workerSelectedSounds.empty() || !mainSource) return;
  const int pick = engine::Random::Range(0, static_cast<int>(workerSelectedSounds.size()));
  mainSource->PlayOneShot(workerSelectedSounds[static_cast<std::size_t>(pick)]);
}

}  // namespace game
