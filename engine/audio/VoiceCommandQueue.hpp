#pragma once
// Commands from the game thread to the audio thread: a fixed single-producer, single-consumer
// ring, so the audio thread never waits on a lock the game thread holds and never allocates.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

class VorbisDecoder;

struct VoiceCommand {
  enum class Kind : std::uint8_t { Start, Stop, StopAll, SetVolume, SetPitch };

  Kind kind = Kind::Stop;
  int slot = 0;
  std::uint64_t voice = 0;
  const float* samples = nullptr;
  // Set instead of samples for a streamed clip; frames then count at the file's rate.
  VorbisDecoder* stream = nullptr;
  std::int64_t frames = 0;
  // Clip frames per mixer frame at pitch 1.
  double rate = 1.0;
  int channels = 1;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
};

class VoiceCommandQueue {
 public:
  static constexpr std::uint64_t kCapacity = 1024;

  // Producer side; false when the ring is full.
  bool Push(const VoiceCommand& command) {
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= kCapacity) return false;
    ring_[head % kCapacity] = command;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Consumer side: applies every command pushed so far, oldest first.
  template <class Apply>
  void Drain(Apply&& apply) {
    std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; ++tail) apply(ring_[tail % kCapacity]);
    tail_.store(tail, std::memory_order_release);
  }

  // Commands are numbered from 0 in push order; everything below consumedCount() is applied.
  std::uint64_t pushedCount() const { return head_.load(std::memory_order_relaxed); }
  std::uint64_t consumedCount() const { return tail_.load(std::memory_order_acquire); }

 private:
  std::array<VoiceCommand, kCapacity> ring_{};
  alignas(64) std::atomic<std::uint64_t> head_{0};
  alignas(64) std::atomic<std::uint64_t> tail_{0};
};

}  // namespace engine
