#pragma once
// The mixer: a fixed pool of voices summed into 48 kHz stereo float. The game thread queues
// commands; the audio thread applies them at the start of each Mix without waiting on a lock, so
// a slow frame never stalls the sound. Headless it runs Silent: no device, the voices advance
// with game time (streamed clips without decoding a frame), and every play is recorded so tests
// can see what was heard.
//
// Own it beside the world and destroy it first; sources find it with world.Find<AudioMixer>().
#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/VoiceCommandQueue.hpp"
#include "engine/audio/VorbisDecoder.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"

namespace engine {

class AudioSource;

// Names one playing sound; 0 is no voice. Ids are never reused.
using VoiceId = std::uint64_t;

struct VoiceSettings {
  float volume = 1.0f;
  // 1.2 plays 1.2 times faster (and higher).
  float pitch = 1.0f;
  bool loop = false;
};

struct PlayRecord {
  std::string clip;
  std::string sourcePath;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  double time = 0.0;
};

class AudioMixer : public WorldSystem {
 public:
  enum class Mode { Device, Silent };

  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kVoiceCount = 32;
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 16.0f;

  // Device opens the default output; when that fails it says so once and runs Silent.
  explicit AudioMixer(World& world, Mode mode);
  // Opens the sound device for a mixer made Silent, on a worker where there are threads: a
  // window asks after its first frame, and no frame waits for the sound system (a failed open
  // alone takes SDL a tenth of a second). The mixer stays silent until a frame's end finds the
  // device open, and for good when there is none.
  void StartDevice();
  // Waits for the device StartDevice is opening and takes it; whoever starts or stops another
  // SDL subsystem calls this first, since SDL's start and stop are not safe across threads.
  void FinishStartingDevice();
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Hooks
  void EndFrame() override;

  // Voices. When every voice is busy, the oldest one-shot (else the oldest loop) gives way.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
               std::string_view sourcePath = {});
  void Stop(VoiceId voice);
  void StopAll();
  void SetVoiceVolume(VoiceId voice, float volume);
  void SetVoicePitch(VoiceId voice, float pitch);
  bool IsPlaying(VoiceId voice) const;
  int activeVoiceCount() const;

  // Master
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
  Mode mode() const { return mode_; }

  // The latest plays in any mode, oldest first: at most kMaxPlayRecords. Kept small: a level
  // makes some thirty plays, and a log that filled only after a hundred levels made a long
  // run's memory grow level by level.
  static constexpr std::size_t kMaxPlayRecords = 256;
  const std::deque<PlayRecord>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  // Real time: overwrites `frames` interleaved stereo frames with the sum of the voices, scaled
  // by the master volume and clamped to [-1, 1]. Called by the device's thread, or by whoever
  // drives a Silent mixer; never by both. No allocation, no lock.
  void Mix(float* interleavedStereo, int frames);

  // Called by AudioSource: its live settings are pushed to its voices once per frame.
  void Watch(AudioSource& source);

 private:
  // The game thread's view of one voice; holds the clip (and a streamed clip's decoder) alive
  // while the voice may read it.
  struct Slot {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<VorbisDecoder> stream;
    bool loop = false;
    std::uint64_t startOrder = 0;
  };
  // The audio thread's state of one voice.
  struct MixVoice {
    VoiceId id = 0;
    const float* samples = nullptr;
    VorbisDecoder* stream = nullptr;
    std::int64_t frames = 0;
    int channels = 1;
    double rate = 1.0;
    // In clip frames; a streamed loop counts on through its repeats, so its decoder reads on.
    double position = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool active = false;
  };
  // A clip the audio thread may still read until command `untilCommand` is applied.
  struct RetiredClip {
    std::uint64_t untilCommand = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<VorbisDecoder> stream;
  };

  // The device opened paused (0 when there is none), so nothing mixes before it is taken.
  std::uint32_t OpenPausedDevice();
  void TakeDevice(std::uint32_t device);
  void CloseDevice();
  // Game thread
  void Send(const VoiceCommand& command);
  bool IsBusy(int slot) const;
  int PickSlot() const;
  void Release(int slot);
  void ReleaseRetired();
  void Record(const AudioClip& clip, std::string_view sourcePath, float volume, float pitch, bool loop);
  void SyncSources();
  void AdvanceSilently(float seconds);
  // Audio thread
  void DrainCommands();
  void Apply(const VoiceCommand& command);
  static bool Render(MixVoice& voice, float* out, int frames);
  static bool RenderStream(MixVoice& voice, float* out, int frames);
  static bool Skip(MixVoice& voice, std::int64_t frames);

  World& world_;
  Mode mode_;
  std::uint32_t device_ = 0;
  std::future<std::uint32_t> openingDevice_;
  std::atomic<float> masterVolume_{1.0f};
  VoiceCommandQueue commands_;
  std::array<MixVoice, kVoiceCount> voices_{};
  std::array<std::atomic<VoiceId>, kVoiceCount> finished_{};
  std::array<Slot, kVoiceCount> slots_{};
  std::uint64_t startOrder_ = 0;
  std::vector<RetiredClip> retired_;
  std::vector<Handle<AudioSource>> watched_;
  std::deque<PlayRecord> played_;
  double silentFrameCarry_ = 0.0;
};

}  // namespace engine
