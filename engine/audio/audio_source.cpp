/*
 * Tracks what is playing by arithmetic on the audio clock, while the backend only makes the sound.
 * BeginFrame advances the clock and passes listener volume and pause on. Play and PlayOneShot both
 * start through StartVoice, which stamps a voice with its start time and table length. Update then
 * retires voices whose length has run out and forwards level changes, so it has to run each frame
 * for ended sounds to be released.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clips.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Frame times are floats summed into a double; this absorbs their rounding at a clip's end.
constexpr double kEpsilon = 1e-6;

}  // namespace

// ---- AudioSystem ----

void AudioSystem::BeginFrame() {
  if (!AudioListener::pause) now_ += Time::unscaledDeltaTime;
  auto& backend = AudioBackend::Current();
  const float volume = AudioListener::muted ? 0.f : std::clamp(AudioListener::volume, 0.f, 1.f);
  // The sent values start empty, and an empty optional equals no value, so the first frame sends
  // both settings even when they are at their defaults.
  if (sentVolume_ != volume) {
    sentVolume_ = volume;
    backend.SetMasterVolume(volume);
  }
  if (sentPause_ != AudioListener::pause) {
    sentPause_ = AudioListener::pause;
    backend.SetPaused(AudioListener::pause);
  }
}

// ---- AudioSource ----

void AudioSource::Fields(FieldVisitor& v) {
  RB_FIELD(v, clip);
  RB_FIELD(v, volume);
  RB_FIELD(v, loop);
  RB_FIELD(v, mute);
  RB_FIELD(v, playOnAwake);
}

double AudioSource::Now() { return Runtime::Current().System<AudioSystem>().Now(); }

// For a 0.4 s clip, an elapsed time of 0.3999995 plus the epsilon reaches 0.4000005, so the clip
// has ended rather than lasting one frame more.
bool AudioSource::Playing(const Voice& voice) { return voice.loop || Now() - voice.start + kEpsilon < voice.length; }

float AudioSource::Level(const Voice& voice) const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f) * voice.scale; }

std::optional<AudioSource::Voice> AudioSource::StartVoice(std::string_view clipName, float scale, bool looped) {
  const std::string who = "audio source on '" + (gameObject() ? gameObject()->name() : std::string()) + "'";
  if (!isActiveAndEnabled()) {
    Log::Warning(who + " cannot play while it is disabled or inactive");
    return std::nullopt;
  }
  const AudioClipInfo* info = AudioClips::Find(clipName);
  if (!info) {
    Log::Warning(who + ": no audio clip named '" + std::string(clipName) + "'");
    return std::nullopt;
  }
  // A clip without a file keeps handle 0: it makes no sound but still counts as playing for its
  // length.
  Voice voice{info->name, Now(), info->length, looped, std::clamp(scale, 0.f, 1.f), 0};
  if (!info->file.empty()) voice.handle = AudioBackend::Current().Play(info->file, Level(voice), looped);
  return voice;
}

void AudioSource::StopVoice(Voice& voice) {
  if (voice.handle != 0) AudioBackend::Current().Stop(voice.handle);
  voice.handle = 0;
}

void AudioSource::Play() {
  Stop();
  main_ = StartVoice(clip, 1, loop);
}

void AudioSource::Stop() {
  if (!main_) return;
  StopVoice(*main_);
  main_.reset();
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  if (auto voice = StartVoice(clipName, volumeScale, false)) oneShots_.push_back(std::move(*voice));
}

bool AudioSource::isPlaying() const { return main_ && Playing(*main_); }

std::string AudioSource::playingClip() const { return isPlaying() ? main_->clip : std::string(); }

double AudioSource::time() const {
  if (!isPlaying()) return 0;
  const double elapsed = Now() - main_->start;
  // A looped 2 s clip reports 1 when 5 s have passed. The length test keeps a zero out of fmod,
  // which would return NaN.
  return main_->loop && main_->length > 0 ? std::fmod(elapsed, main_->length) : elapsed;
}

std::size_t AudioSource::oneShotsPlaying() const {
  return static_cast<std::size_t>(std::count_if(oneShots_.begin(), oneShots_.end(), Playing));
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  // Retire what has ended, then pass volume and mute changes on to what still plays.
  if (main_ && !Playing(*main_)) Stop();
  // Ended shots are stopped before the erase, which discards the handles needed to stop them.
  for (auto& shot : oneShots_)
    if (!Playing(shot)) StopVoice(shot);
  std::erase_if(oneShots_, [](const Voice& v) { return !Playing(v); });
  // Comparing the source's level alone is enough: a voice's scale is fixed when it starts, and a
  // new voice already starts at the current level.
  const float level = mute ? 0.f : volume;
  if (sentVolume_ == level) return;
  sentVolume_ = level;
  auto& backend = AudioBackend::Current();
  if (main_ && main_->handle != 0) backend.SetVolume(main_->handle, Level(*main_));
  for (auto& shot : oneShots_)
    if (shot.handle != 0) backend.SetVolume(shot.handle, Level(shot));
}

// Voices are dropped, not suspended, so enabling the source again does not resume them.
void AudioSource::OnDisable() {
  Stop();
  for (auto& shot : oneShots_) StopVoice(shot);
  oneShots_.clear();
}

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<AudioListener>();
}

}  // namespace engine
