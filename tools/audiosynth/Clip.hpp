#pragma once
// A mono buffer of float samples that a recipe mixes voices into, then levels and writes out.
#include <cstddef>
#include <filesystem>
#include <vector>

namespace audiosynth {

class Clip {
 public:
  Clip(int sampleRate, double seconds);

  // Queries
  int SampleRate() const { return sampleRate; }
  std::size_t Length() const { return samples.size(); }
  float& operator[](std::size_t index) { return samples[index]; }
  float operator[](std::size_t index) const { return samples[index]; }
  float PeakDb() const;
  float RmsDb() const;

  // Mixing
  // Adds voice at startSeconds; with wrap the overflow folds back to the start, so a loop's
  // tails ring into its beginning instead of being cut.
  void Mix(const Clip& voice, double startSeconds, float gain, bool wrap);

  // Finishing
  void RemoveDc();
  void Scale(float gain);
  void NormalisePeak(float targetDb);
  // Levels by RMS but never lets the peak exceed peakCeilingDb.
  void NormaliseRms(float targetDb, float peakCeilingDb);
  void Fade(double inSeconds, double outSeconds);

  // Output
  // 16-bit PCM mono; returns false (and logs why) when the file cannot be written.
  bool WriteWav(const std::filesystem::path& path) const;

 private:
  int sampleRate;
  std::vector<float> samples;
};

}  // namespace audiosynth
