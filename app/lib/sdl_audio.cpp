/*
 * Plays sounds by mixing them in software into one mono 16-bit stream that SDL pulls from its own
 * thread. Play fetches a clip through Load, which decodes and converts it once, then adds a voice
 * to voices_; from there Callback hands each device buffer to Mix, which advances the voices and
 * drops the finished ones. The game's thread and the device's thread meet only in the voice list,
 * the volumes and the pause flag, so the public methods take DeviceLock before touching them. Open
 * has to succeed first, because Load converts to the rate the device reported.
 */
#include "app/lib/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace app {
namespace {

// Our clips are 22050 Hz mono; asking for that spares a resampling of every file.
constexpr int kFrequency = 22050;
constexpr int kBufferFrames = 512;  // about 23 ms: short enough for taps to feel immediate

// Holds the device lock for a scope.
class DeviceLock {
 public:
  // SDL holds this same lock while it runs the callback, so Mix cannot be halfway through voices_
  // while a DeviceLock exists. Keep the scope short: a long hold delays the next buffer.
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::SetError(error, std::string("cannot start the audio system: ") + SDL_GetError());
    return nullptr;
  }
  // The object must exist before the device opens, since its address is what the callback receives
  // as userdata.
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // Any rate will do: files are converted to it once, when first played.
  backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (backend->device_ == 0) {
    engine::SetError(error, std::string("cannot open an audio device: ") + SDL_GetError());
    backend.reset();
    return nullptr;
  }
  // Only the rate was allowed to differ from the request, so SDL itself adapts format and channel
  // count, and Mix can rely on mono 16-bit samples.
  backend->frequency_ = have.freq;
  SDL_PauseAudioDevice(backend->device_, 0);  // devices open paused
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing comes first because the callback uses members that are destroyed once this body ends.
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int length) {
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  static_cast<SdlAudioBackend*>(self)->Mix(out, count);
}

// Runs on the device's thread with SDL already holding the device lock, so it takes none itself.
void SdlAudioBackend::Mix(std::int16_t* out, std::size_t count) {
  std::fill(out, out + count, std::int16_t{0});
  // Silence is already written, and positions stay put, so a paused voice resumes where it
  // stopped.
  if (paused_ || voices_.empty()) return;
  if (mixBuffer_.size() < count) mixBuffer_.resize(count);  // grows once, to the device's buffer size
  std::fill(mixBuffer_.begin(), mixBuffer_.begin() + static_cast<std::ptrdiff_t>(count), 0);
  for (auto& voice : voices_) {
    const Samples& s = *voice.samples;
    // Gain is fixed point with 256 as full volume: a voice at 0.5 under a master of 0.5 gets 64,
    // which turns a sample of 1000 into 250.
    const auto gain = static_cast<std::int32_t>(std::lround(std::clamp(voice.volume * master_, 0.f, 1.f) * 256));
    std::size_t i = 0;
    while (i < count && voice.position < s.size()) {
      mixBuffer_[i++] += s[voice.position++] * gain / 256;
      // Rewinding at once, even when the buffer is full, keeps a looping voice's position below
      // its size, so the removal below never takes it for finished.
      if (voice.position == s.size() && voice.loop) voice.position = 0;
    }
  }
  // Finished voices leave without freeing anything here: the samples stay in loaded_.
  std::erase_if(voices_, [](const PlayingVoice& v) { return v.position >= v.samples->size(); });
  // Sums are kept in 32 bits and limited only here: two voices at 30000 add up to 60000 and come
  // out as 32767 instead of wrapping negative.
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(mixBuffer_[i], INT16_MIN, INT16_MAX));
}

std::shared_ptr<const SdlAudioBackend::Samples> SdlAudioBackend::Load(const std::string& file) {
  if (auto it = loaded_.find(file); it != loaded_.end()) return it->second;
  std::shared_ptr<const Samples>& slot = loaded_[file];  // a failure is remembered as null
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &data, &length)) {
    engine::Log::Warning("sound " + file + " cannot be read: " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, frequency_) < 0) {
    engine::Log::Warning("sound " + file + " cannot be converted: " + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
  // times the input.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::copy(data, data + length, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    engine::Log::Warning("sound " + file + " cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  // len_cvt is filled in by the conversion; when none was needed, the file's own length counts.
  const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto samples = std::make_shared<Samples>(bytes / sizeof(std::int16_t));
  std::copy_n(buffer.data(), samples->size() * sizeof(std::int16_t), reinterpret_cast<Uint8*>(samples->data()));
  slot = samples;
  return slot;
}

// Load runs before the lock is taken, so reading a file does not hold up the mixing. A result of 0
// means nothing plays; real ids start at 1.
engine::AudioBackend::Voice SdlAudioBackend::Play(const std::string& file, float volume, bool loop) {
  auto samples = Load(file);
  if (!samples || samples->empty()) return 0;
  DeviceLock lock(device_);
  const Voice id = nextVoice_++;
  voices_.push_back({id, std::move(samples), 0, volume, loop});
  return id;
}

// An id whose voice has already finished matches nothing, so a late Stop does no harm.
void SdlAudioBackend::Stop(Voice voice) {
  DeviceLock lock(device_);
  std::erase_if(voices_, [voice](const PlayingVoice& v) { return v.id == voice; });
}

void SdlAudioBackend::SetVolume(Voice voice, float volume) {
  DeviceLock lock(device_);
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void SdlAudioBackend::SetMasterVolume(float volume) {
  DeviceLock lock(device_);
  master_ = volume;
}

void SdlAudioBackend::SetPaused(bool paused) {
  DeviceLock lock(device_);
  paused_ = paused;
}

// A voice that reached its end leaves the count when Mix removes it, and while paused Mix removes
// none.
std::size_t SdlAudioBackend::voicesPlaying() const {
  DeviceLock lock(device_);
  return voices_.size();
}

}  // namespace app
