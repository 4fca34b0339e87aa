#include "engine/audio/AudioMixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Voice ids carry their slot in the low bits; the serial above them is unique per process.
constexpr int kSlotBits = 6;
constexpr VoiceId kSlotMask = (VoiceId{1} << kSlotBits) - 1;
static_assert(AudioMixer::kVoiceCount <= (1 << kSlotBits));
std::atomic<std::uint64_t> nextVoiceSerial{1};

constexpr int kDeviceBufferFrames = 512;

int SlotOf(VoiceId voice) { return static_cast<int>(voice & kSlotMask); }

float SanitizedVolume(float volume) { return volume > 0.0f ? std::min(volume, 16.0f) : 0.0f; }

float SanitizedPitch(float pitch) {
  return pitch > 0.0f ? std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : AudioMixer::kMinPitch;
}

void FillFromMixer(void* mixer, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(2 * sizeof(float));
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioMixer::AudioMixer(World& world, Mode mode) : world_(world), mode_(mode) {
  retired_.reserve(kVoiceCount);
  if (mode_ == Mode::Device) {
    mode_ = Mode::Silent;
    TakeDevice(OpenPausedDevice());
  }
  world_.AddSystem(*this);
  world_.Provide<AudioMixer>(*this);
}

AudioMixer::~AudioMixer() {
  FinishStartingDevice();
  CloseDevice();
  if (!World::Exists(&world_)) return;
  world_.RemoveSystem(*this);
  if (world_.Find<AudioMixer>() == this) world_.Withdraw<AudioMixer>();
}

void AudioMixer::StartDevice() {
  if (mode_ == Mode::Device || openingDevice_.valid()) return;
#ifdef __EMSCRIPTEN__
  // The browser build has no threads.
  TakeDevice(OpenPausedDevice());
#else
  openingDevice_ = std::async(std::launch::async, [this] { return OpenPausedDevice(); });
#endif
}

void AudioMixer::FinishStartingDevice() {
  if (openingDevice_.valid()) TakeDevice(openingDevice_.get());
}

// Game thread, between frames: the game thread stops mixing and the device's callback takes over.
void AudioMixer::TakeDevice(std::uint32_t device) {
  if (device == 0) return;
  device_ = device;
  mode_ = Mode::Device;
  SDL_PauseAudioDevice(device_, 0);
}

// Touches nothing of the mixer but its address, which the paused device's callback will get.
std::uint32_t AudioMixer::OpenPausedDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("audio: the sound system did not start (") + SDL_GetError() + "); playing silently");
    return 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kDeviceBufferFrames;
  wanted.callback = FillFromMixer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts to whatever the hardware wants behind the callback.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    LogWarning(std::string("audio: no output device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return device;
}

void AudioMixer::CloseDevice() {
  if (device_ == 0) return;
  // Returns once the callback has finished, so no voice reads a clip after this.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- Game thread ----------------------------------------------------------------------------

void AudioMixer::EndFrame() {
  if (openingDevice_.valid() && openingDevice_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    FinishStartingDevice();
  }
  SyncSources();
  if (mode_ == Mode::Silent) AdvanceSilently(world_.time().deltaTime);
  ReleaseRetired();
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                         std::string_view sourcePath) {
  if (!clip) return 0;
  const float volume = SanitizedVolume(settings.volume);
  const float pitch = SanitizedPitch(settings.pitch);
  Record(*clip, sourcePath, volume, pitch, settings.loop);
  ReleaseRetired();
  const int slot = PickSlot();
  Release(slot);
  // Each voice of a streamed clip decodes its own way through it.
  std::shared_ptr<VorbisDecoder> stream;
  if (const auto& audio = clip->stream()) {
    std::string error;
    stream = VorbisDecoder::Open(audio, error);
    if (!stream) LogWarning("audio: clip \"" + clip->name() + "\" cannot play: " + error);
  }
  const VoiceId id = (nextVoiceSerial.fetch_add(1, std::memory_order_relaxed) << kSlotBits) | static_cast<VoiceId>(slot);
  VoiceCommand command;
  command.kind = VoiceCommand::Kind::Start;
  command.slot = slot;
  command.voice = id;
  command.samples = clip->samples().data();
  command.stream = stream.get();
  if (const auto& audio = clip->stream()) {
    command.frames = stream ? audio->frameCount() : 0;
    command.rate = static_cast<double>(audio->sampleRate()) / kSampleRate;
  } else {
    command.frames = clip->frameCount();
  }
  command.channels = clip->channels();
  command.volume = volume;
  command.pitch = pitch;
  command.loop = settings.loop;
  slots_[slot] = {id, std::move(clip), std::move(stream), settings.loop, ++startOrder_};
  Send(command);
  return id;
}

void AudioMixer::Stop(VoiceId voice) {
  if (voice == 0 || slots_[SlotOf(voice)].id != voice) return;
  const int slot = SlotOf(voice);
  Release(slot);
  VoiceCommand command;
  command.kind = VoiceCommand::Kind::Stop;
  command.slot = slot;
  command.voice = voice;
  Send(command);
}

void AudioMixer::StopAll() {
  for (int slot = 0; slot < kVoiceCount; ++slot) Release(slot);
  VoiceCommand command;
  command.kind = VoiceCommand::Kind::StopAll;
  Send(command);
}

void AudioMixer::SetVoiceVolume(VoiceId voice, float volume) {
  if (!IsPlaying(voice)) return;
  VoiceCommand command;
  command.kind = VoiceCommand::Kind::SetVolume;
  command.slot = SlotOf(voice);
  command.voice = voice;
  command.volume = SanitizedVolume(volume);
  Send(command);
}

void AudioMixer::SetVoicePitch(VoiceId voice, float pitch) {
  if (!IsPlaying(voice)) return;
  VoiceCommand command;
  command.kind = VoiceCommand::Kind::SetPitch;
  command.slot = SlotOf(voice);
  command.voice = voice;
  command.pitch = SanitizedPitch(pitch);
  Send(command);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  if (voice == 0) return false;
  const int slot = SlotOf(voice);
  return slots_[slot].id == voice && finished_[slot].load(std::memory_order_acquire) != voice;
}

int AudioMixer::activeVoiceCount() const {
  int count = 0;
  for (int slot = 0; slot < kVoiceCount; ++slot) count += IsBusy(slot) ? 1 : 0;
  return count;
}

void AudioMixer::SetMasterVolume(float volume) {
  masterVolume_.store(SanitizedVolume(volume), std::memory_order_relaxed);
}

void AudioMixer::Watch(AudioSource& source) {
  for (const auto& watched : watched_) {
    if (watched.get() == &source) return;
  }
  watched_.emplace_back(source);
}

void AudioMixer::Send(const VoiceCommand& command) {
  if (commands_.Push(command)) return;
  // The ring is full (the audio thread is far behind, or nobody mixes a Silent mixer): apply the
  // backlog here while the callback is held off. Rare, and it is the game thread that waits.
  if (device_ != 0) SDL_LockAudioDevice(device_);
  DrainCommands();
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
  commands_.Push(command);
}

bool AudioMixer::IsBusy(int slot) const {
  return slots_[slot].id != 0 && finished_[slot].load(std::memory_order_acquire) != slots_[slot].id;
}

int AudioMixer::PickSlot() const {
  int oldestOneShot = -1;
  int oldest = 0;
  for (int slot = 0; slot < kVoiceCount; ++slot) {
    if (!IsBusy(slot)) return slot;
    const std::uint64_t order = slots_[slot].startOrder;
    if (order < slots_[oldest].startOrder) oldest = slot;
    if (!slots_[slot].loop && (oldestOneShot < 0 || order < slots_[oldestOneShot].startOrder)) oldestOneShot = slot;
  }
  return oldestOneShot >= 0 ? oldestOneShot : oldest;
}

void AudioMixer::Release(int slot) {
  Slot& entry = slots_[slot];
  // A voice still sounding reads its clip until the next command (the one displacing it) lands.
  if (entry.clip && finished_[slot].load(std::memory_order_acquire) != entry.id) {
    retired_.push_back({commands_.pushedCount(), std::move(entry.clip), std::move(entry.stream)});
  }
  entry = Slot{};
}

void AudioMixer::ReleaseRetired() {
  const std::uint64_t consumed = commands_.consumedCount();
  std::erase_if(retired_, [consumed](const RetiredClip& retired) { return retired.untilCommand < consumed; });
}

void AudioMixer::Record(const AudioClip& clip, std::string_view sourcePath, float volume, float pitch, bool loop) {
  if (played_.size() >= kMaxPlayRecords) played_.pop_front();
  played_.push_back({clip.name(), std::string(sourcePath), volume, pitch, loop, world_.time().time});
}

void AudioMixer::SyncSources() {
  std::erase_if(watched_, [this](const Handle<AudioSource>& source) { return !source || !source->SyncVoices(*this); });
}

void AudioMixer::AdvanceSilently(float seconds) {
  // Headless voices run on game time, so one-shots end and isPlaying means the same as with sound;
  // nobody hears them, so they move on without a sample being read.
  silentFrameCarry_ += static_cast<double>(std::max(seconds, 0.0f)) * kSampleRate;
  const auto frames = static_cast<std::int64_t>(silentFrameCarry_);
  silentFrameCarry_ -= static_cast<double>(frames);
  if (frames <= 0) return;
  DrainCommands();
  for (int slot = 0; slot < kVoiceCount; ++slot) {
    MixVoice& voice = voices_[slot];
    if (!voice.active) continue;
    if (!Skip(voice, frames)) {
      voice.active = false;
      finished_[slot].store(voice.id, std::memory_order_release);
    }
  }
}

// ---- Audio thread ---------------------------------------------------------------------------

void AudioMixer::Mix(float* interleavedStereo, int frames) {
  DrainCommands();
  if (frames <= 0) return;
  float* const out = interleavedStereo;
  std::fill(out, out + 2 * frames, 0.0f);
  for (int slot = 0; slot < kVoiceCount; ++slot) {
    MixVoice& voice = voices_[slot];
    if (!voice.active) continue;
    if (!Render(voice, out, frames)) {
      voice.active = false;
      finished_[slot].store(voice.id, std::memory_order_release);
    }
  }
  const float master = masterVolume_.load(std::memory_order_relaxed);
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void AudioMixer::DrainCommands() {
  commands_.Drain([this](const VoiceCommand& command) { Apply(command); });
}

void AudioMixer::Apply(const VoiceCommand& command) {
  MixVoice& voice = voices_[command.slot];
  switch (command.kind) {
    case VoiceCommand::Kind::Start:
      voice = {command.voice, command.samples, command.stream, command.frames, command.channels, command.rate, 0.0,
               command.volume, command.pitch, command.loop, command.frames > 0};
      if (!voice.active) finished_[command.slot].store(command.voice, std::memory_order_release);
      break;
    case VoiceCommand::Kind::Stop:
      if (voice.id == command.voice) voice.active = false;
      break;
    case VoiceCommand::Kind::StopAll:
      for (MixVoice& each : voices_) each.active = false;
      break;
    case VoiceCommand::Kind::SetVolume:
      if (voice.id == command.voice) voice.volume = command.volume;
      break;
    case VoiceCommand::Kind::SetPitch:
      if (voice.id == command.voice) voice.pitch = command.pitch;
      break;
  }
}

namespace {

// The two frames a position reads between, as indices into the samples at hand, and how far
// past the first it lies.
struct FramePair {
  std::int64_t first;
  std::int64_t second;
  float fraction;
};

// A clip held whole: past the last frame a loop reads on from frame 0, a one-shot holds it.
struct WholeClip {
  const float* samples;
  std::int64_t last;
  bool loop;

  std::optional<FramePair> At(double position) const {
    const std::int64_t i = std::min(static_cast<std::int64_t>(position), last);
    const std::int64_t j = i < last ? i + 1 : (loop ? 0 : last);
    return FramePair{i, j, static_cast<float>(position - static_cast<double>(i))};
  }
};

// A decoded window of a streamed clip whose first frame is clip frame `start`; a position past
// its end has no pair (damaged data).
struct DecodedWindow {
  const float* samples;
  std::int64_t start;
  std::int64_t available;

  std::optional<FramePair> At(double position) const {
    const std::int64_t i = static_cast<std::int64_t>(position) - start;
    if (i >= available) return std::nullopt;
    return FramePair{i, std::min(i + 1, available - 1), static_cast<float>(position - std::floor(position))};
  }
};

// Adds `count` frames of one voice, reading between frames by linear interpolation; false when
// the source runs out first.
template <int Channels, class Source>
bool AddInterpolated(const Source& source, float volume, double step, double& position, float* out, int count) {
  const float* samples = source.samples;
  for (int k = 0; k < count; ++k) {
    const std::optional<FramePair> pair = source.At(position);
    if (!pair) return false;
    const auto [i, j, t] = *pair;
    if constexpr (Channels == 1) {
      const float a = samples[i];
      const float value = (a + (samples[j] - a) * t) * volume;
      out[2 * k] += value;
      out[2 * k + 1] += value;
    } else {
      const float left = samples[2 * i];
      const float right = samples[2 * i + 1];
      out[2 * k] += (left + (samples[2 * j] - left) * t) * volume;
      out[2 * k + 1] += (right + (samples[2 * j + 1] - right) * t) * volume;
    }
    position += step;
  }
  return true;
}

template <class Source>
bool AddInterpolated(int channels, const Source& source, float volume, double step, double& position, float* out,
                     int count) {
  return channels == 1 ? AddInterpolated<1>(source, volume, step, position, out, count)
                       : AddInterpolated<2>(source, volume, step, position, out, count);
}

}  // namespace

bool AudioMixer::Render(MixVoice& voice, float* out, int frames) {
  if (voice.stream) return RenderStream(voice, out, frames);
  const auto length = static_cast<double>(voice.frames);
  const double step = voice.pitch;
  double position = voice.position;
  int done = 0;
  while (done < frames) {
    if (position >= length) {
      if (!voice.loop) break;
      position = std::fmod(position, length);
    }
    // Render up to the clip's end in one run so the inner loop needs no end test.
    const double untilEnd = std::max(1.0, std::ceil((length - position) / step));
    const int run = static_cast<int>(std::min<double>(frames - done, untilEnd));
    const WholeClip clip{voice.samples, voice.frames - 1, voice.loop};
    AddInterpolated(voice.channels, clip, voice.volume, step, position, out + 2 * done, run);
    done += run;
  }
  voice.position = position;
  return voice.loop || position < length;
}

bool AudioMixer::RenderStream(MixVoice& voice, float* out, int frames) {
  const auto length = static_cast<double>(voice.frames);
  const double step = static_cast<double>(voice.pitch) * voice.rate;
  // Runs short enough that every frame they read, and the one after, fits in one window.
  const int longestRun = std::max(1, static_cast<int>((VorbisDecoder::kWindowFrames - 2) / std::max(step, 1.0)));
  double position = voice.position;
  int done = 0;
  bool intact = true;
  while (done < frames && intact) {
    if (!voice.loop && position >= length) break;
    int run = std::min(frames - done, longestRun);
    if (!voice.loop) run = static_cast<int>(std::min<double>(run, std::max(1.0, std::ceil((length - position) / step))));
    const auto first = static_cast<std::int64_t>(position);
    const auto last = static_cast<std::int64_t>(position + step * (run - 1)) + 1;
    const auto window = voice.stream->Window(first, static_cast<int>(last - first + 1), voice.loop);
    const int channels = voice.channels == 1 ? 1 : 2;
    const DecodedWindow decoded{window.data(), first, static_cast<std::int64_t>(window.size()) / channels};
    intact = AddInterpolated(voice.channels, decoded, voice.volume, step, position, out + 2 * done, run);
    done += run;
  }
  voice.position = position;
  return intact && (voice.loop || position < length);
}

// Where Render would leave the voice after `frames`, and whether it would still be sounding.
bool AudioMixer::Skip(MixVoice& voice, std::int64_t frames) {
  const auto length = static_cast<double>(voice.frames);
  voice.position += static_cast<double>(voice.pitch) * voice.rate * static_cast<double>(frames);
  if (voice.position < length) return true;
  if (!voice.loop) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

}  // namespace engine
