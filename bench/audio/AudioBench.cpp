// Mixer cost: one iteration mixes one second of 48 kHz stereo in device-sized blocks, so the
// "core_%" counter reads directly as the share of one core the audio thread needs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/World.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;

std::shared_ptr<AudioClip> Tone(int channels, double seconds, float hz) {
  const auto frames = static_cast<int>(seconds * AudioClip::kSampleRate);
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(frames * channels));
  for (int frame = 0; frame < frames; ++frame) {
    const float value = 0.1f * std::sin(6.2831853f * hz * static_cast<float>(frame) / AudioClip::kSampleRate);
    for (int channel = 0; channel < channels; ++channel) samples.push_back(value);
  }
  return std::make_shared<AudioClip>("tone", channels, std::move(samples));
}

// voices: how many play at once, half mono, half stereo, pitches from 0.75 to 1.5, all looping
// so none drops out mid-run. block: frames per Mix call.
void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  engine::World world;
  AudioMixer mixer(world, AudioMixer::Mode::Silent);
  const auto mono = Tone(1, 2.3, 440.0f);
  const auto stereo = Tone(2, 3.1, 330.0f);
  for (int i = 0; i < voices; ++i) {
    const float pitch = 0.75f + 0.75f * static_cast<float>(i) / static_cast<float>(voices);
    mixer.Play(i % 2 == 0 ? mono : stereo, {0.5f, pitch, true});
  }
  std::vector<float> out(2 * static_cast<std::size_t>(block));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int done = 0; done < AudioClip::kSampleRate; done += block) {
      mixer.Mix(out.data(), block);
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  if (mixer.activeVoiceCount() != voices) state.SkipWithError("a voice stopped during the run");
  // Seconds of mixing per second of audio, as a percentage of one core.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["core_%"] = 100.0 * elapsed.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOneSecond)->Args({16, 512})->Args({16, 128})->Args({32, 512})->Unit(benchmark::kMillisecond);

// Headless cost: one iteration is one second of 60 Hz frames of an otherwise empty world with
// `voices` looping voices that nobody mixes.
void BM_SilentSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  engine::World world;
  AudioMixer mixer(world, AudioMixer::Mode::Silent);
  const auto mono = Tone(1, 2.3, 440.0f);
  for (int i = 0; i < voices; ++i) mixer.Play(mono, {0.5f, 0.75f + 0.02f * static_cast<float>(i), true});
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) world.Advance(1.0f / 60.0f);
  }
  if (mixer.activeVoiceCount() != voices) state.SkipWithError("a voice stopped during the run");
}
BENCHMARK(BM_SilentSecond)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
