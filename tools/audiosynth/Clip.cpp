/*
 * Holds the sample arithmetic behind every recipe: voices are added into a float buffer, the whole
 * is levelled, and the result is written as a WAV file. Nothing is clipped while mixing, so sums
 * may pass 1.0 until a Normalise call scales them; WriteWav clamps what is still out of range.
 * Levels are measured in decibels relative to 1.0, with -200 standing for silence.
 */
#include "Clip.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <string>

#include "engine/core/Log.hpp"

namespace audiosynth {
namespace {

float ToDb(float linear) { return linear > 0.0f ? 20.0f * std::log10(linear) : -200.0f; }
float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

void PutU32(std::ofstream& out, std::uint32_t value) {
  // Shifting out the low byte first gives the little-endian order WAV needs, whatever the host's
  // own order.
  const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
                         char((value >> 24) & 0xff)};
  out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t value) {
  const char bytes[2] = {char(value & 0xff), char((value >> 8) & 0xff)};
  out.write(bytes, 2);
}

}  // namespace

Clip::Clip(int sampleRate, double seconds)
    : sampleRate(sampleRate), samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

float Clip::PeakDb() const {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return ToDb(peak);
}

float Clip::RmsDb() const {
  if (samples.empty()) return -200.0f;
  double sum = 0.0;
  for (float s : samples) sum += double(s) * s;
  return ToDb(float(std::sqrt(sum / double(samples.size()))));
}

void Clip::Mix(const Clip& voice, double startSeconds, float gain, bool wrap) {
  const long start = std::lround(startSeconds * sampleRate);
  const long length = long(samples.size());
  for (std::size_t i = 0; i < voice.samples.size(); ++i) {
    long at = start + long(i);
    // The second modulo step handles negative positions: in a clip of 100 samples, 130 becomes 30
    // and -5 becomes 95.
    if (wrap) at = ((at % length) + length) % length;
    if (at < 0 || at >= length) continue;
    samples[std::size_t(at)] += gain * voice.samples[i];
  }
}

void Clip::RemoveDc() {
  if (samples.empty()) return;
  const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
  for (float& s : samples) s -= float(mean);
}

void Clip::Scale(float gain) {
  for (float& s : samples) s *= gain;
}

void Clip::NormalisePeak(float targetDb) {
  const float peakDb = PeakDb();
  // A silent clip measures -200 dB and is left alone; scaling it towards the target would need an
  // enormous gain.
  if (peakDb > -190.0f) Scale(FromDb(targetDb - peakDb));
}

void Clip::NormaliseRms(float targetDb, float peakCeilingDb) {
  const float rmsDb = RmsDb();
  if (rmsDb < -190.0f) return;
  // The smaller gain wins. With RMS at -20, peak at -6, a target of -12 and a ceiling of -1, the
  // choice is 8 or 5 dB, so the clip gains 5 and ends at -15 RMS.
  const float gainDb = std::min(targetDb - rmsDb, peakCeilingDb - PeakDb());
  Scale(FromDb(gainDb));
}

void Clip::Fade(double inSeconds, double outSeconds) {
  const std::size_t fadeIn = std::min(samples.size(), std::size_t(inSeconds * sampleRate));
  const std::size_t fadeOut = std::min(samples.size(), std::size_t(outSeconds * sampleRate));
  // Raised-cosine ramps: no corner at either end of the ramp.
  for (std::size_t i = 0; i < fadeIn; ++i)
    samples[i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / float(fadeIn));
  // Counts back from the end, so the very last sample is multiplied by zero. A fade of no length
  // skips the loop and its division.
  for (std::size_t i = 0; i < fadeOut; ++i)
    samples[samples.size() - 1 - i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / float(fadeOut));
}

bool Clip::WriteWav(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    engine::LogError("cannot open " + path.string() + " for writing");
    return false;
  }
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // The size field leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data header make 36.
  PutU32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, std::uint32_t(sampleRate));
  PutU32(out, std::uint32_t(sampleRate * 2));
  PutU16(out, 2);
  PutU16(out, 16);
  out.write("data", 4);
  PutU32(out, dataBytes);
  for (float s : samples) {
    // Scaling by 32767 on both sides keeps +1.0 within 16 bits, where 32768 would overflow.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, std::uint16_t(std::int16_t(value)));
  }
  if (!out) {
    engine::LogError("failed while writing " + path.string());
    return false;
  }
  return true;
}

}  // namespace audiosynth
