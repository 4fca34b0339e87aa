/*
 * Synthesises the game's sound effects and music from oscillators, filtered noise and envelopes.
 * Small voice functions each return a finished Clip; the Make functions mix these at chosen times,
 * or fill a buffer sample by sample, then set the level. AllRecipes pairs each Make function with
 * its file name for the caller to run. Each recipe that needs noise seeds its own generator and
 * passes it by reference to its voices, so changing the draws in one recipe leaves the others'
 * output alone.
 */
#include "Recipes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Filter.hpp"
#include "Noise.hpp"

namespace audiosynth {
namespace {

constexpr int kRate = 48000;  // the mixer's own rate: clips load without resampling
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Peak level of the one-off effects: -3 dB is about 0.71 of full scale.
constexpr float kEffectPeakDb = -3.0f;
constexpr float kMusicRmsDb = -12.0f;
constexpr float kMusicPeakCeilingDb = -1.0f;

// Note 69 is 440 Hz and twelve notes double the pitch, so 81 gives 880 Hz.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Seconds(std::size_t index) { return float(index) / float(kRate); }

// Attack ramp, exponential decay; zero before the start.
float Pluck(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  // decay is the time to fall to about 37%: with an attack of 0.01 and a decay of 0.35, the level
  // is 0.37 at 0.36 s. It never reaches zero by itself, which is why callers add Release or a
  // final Fade.
  return std::exp(-(t - attack) / decay);
}

// Linear release after the gate closes, so every note ends at exactly zero.
float Release(float t, float gate, float release) {
  // With a gate of 0.2 and a release of 0.05, the level is 0.5 at 0.225 s and zero from 0.25 s on.
  if (t <= gate) return 1.0f;
  return std::max(0.0f, 1.0f - (t - gate) / release);
}

// Band-limited step correction, so the square lead does not alias into a fizz.
float PolyBlep(float phase, float step) {
  // step is the phase advance per sample, so only the samples next to the jump at phase 0 are
  // changed. After the jump the correction climbs from -1 to 0; before it, from 0 to 1.
  if (phase < step) {
    const float x = phase / step;
    return x + x - x * x - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float x = (phase - 1.0f) / step;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

// --- Voices ---------------------------------------------------------------------------------

Clip LeadNote(float hz, float gate) {
  // The buffer is the gate plus this release, so the note fades out just as its samples run out.
  constexpr float release = 0.07f;
  Clip clip(kRate, gate + release);
  Filter lowPass(Filter::Mode::LowPass, kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // Vibrato eases in late so short notes stay straight.
    const float vibrato = 0.004f * std::sin(kTau * 5.5f * t) * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
    const float step = hz * (1.0f + vibrato) / float(kRate);
    phase += step;
    // PolyBlep and the half-cycle test below both need the phase within one cycle.
    phase -= std::floor(phase);
    // The rising edge at phase 0 is corrected by adding, the falling edge at 0.5 by subtracting
    // the same curve moved half a cycle. Right after the wrap 1 becomes 0, right before it -1
    // becomes 0, so the two sides meet.
    const float square = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) -
                         PolyBlep(std::fmod(phase + 0.5f, 1.0f), step);
    const float triangle = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    const float body = Pluck(t, 0.012f, 0.25f);
    // The level peaks at 1.0 after 12 ms and sinks towards 0.55. The separate 12 ms ramp is needed
    // because that 0.55 floor would otherwise start the note with a click.
    const float envelope = (0.55f + 0.45f * body) * std::min(1.0f, t / 0.012f) * Release(t, gate, release);
    // The cutoff follows the pluck, from 3600 Hz at its peak down towards 1400, so a note starts
    // bright and mellows.
    const float tone = lowPass.Process(0.35f * square + 0.65f * triangle, 1400.0f + 2200.0f * body, 1.3f);
    clip[i] = tone * envelope;
  }
  return clip;
}

// Like LeadNote, takes the gate alone and adds its release to the length.
Clip BassNote(float hz, float gate) {
  constexpr float release = 0.05f;
  Clip clip(kRate, gate + release);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    phase += hz / float(kRate);
    phase -= std::floor(phase);
    const float triangle = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    const float sine = std::sin(kTau * phase);
    const float envelope = (0.6f + 0.4f * Pluck(t, 0.006f, 0.12f)) * std::min(1.0f, t / 0.006f) *
                           Release(t, gate, release);
    clip[i] = (0.6f * triangle + 0.4f * sine) * envelope;
  }
  return clip;
}

Clip ChordTone(float hz, float length) {
  Clip clip(kRate, length);
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    const float tone = std::sin(kTau * hz * t) + 0.2f * std::sin(2.0f * kTau * hz * t);
    // Here length includes the release: the last 0.06 s of it fade to zero.
    clip[i] = tone * Pluck(t, 0.01f, 0.35f) * Release(t, length - 0.06f, 0.06f);
  }
  return clip;
}

Clip Kick() {
  Clip clip(kRate, 0.25);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The pitch falls from 138 Hz towards 48. Summing the momentary frequency keeps the wave
    // continuous while it changes; multiplying it by t would bend the pitch differently.
    phase += (48.0f + 90.0f * std::exp(-t / 0.03f)) / float(kRate);
    clip[i] = std::sin(kTau * phase) * Pluck(t, 0.002f, 0.09f) * Release(t, 0.2f, 0.05f);
  }
  return clip;
}

// Draws on the caller's generator, so successive hits get different noise, and the order of calls
// affects the samples.
Clip Shaker(Noise& noise) {
  Clip clip(kRate, 0.08);
  Filter highPass(Filter::Mode::HighPass, kRate);
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    clip[i] = highPass.Process(noise.Next(), 6500.0f, 1.0f) * Pluck(t, 0.004f, 0.02f) * Release(t, 0.06f, 0.02f);
  }
  return clip;
}

// Inharmonic partials with fast decays: the hollow knock of wood.
Clip WoodKnock(float baseHz, float length, float decayScale) {
  // For a base of 210 Hz the partials lie near 210, 454, 773 and 1174 Hz; not being whole
  // multiples, they give a knock rather than a note.
  constexpr std::array<float, 4> ratios = {1.0f, 2.16f, 3.68f, 5.59f};
  constexpr std::array<float, 4> gains = {1.0f, 0.55f, 0.3f, 0.15f};
  // Higher partials die sooner; decayScale stretches or shortens all four together.
  constexpr std::array<float, 4> decays = {0.04f, 0.025f, 0.017f, 0.011f};
  Clip clip(kRate, length);
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The strike bends the pitch down a touch as it settles.
    const float bend = 1.0f + 0.06f * std::exp(-t / 0.012f);
    float sum = 0.0f;
    for (std::size_t p = 0; p < ratios.size(); ++p)
      sum += gains[p] * std::sin(kTau * baseHz * ratios[p] * bend * t) * Pluck(t, 0.001f, decays[p] * decayScale);
    clip[i] = sum * Release(t, length - 0.01f, 0.01f);
  }
  return clip;
}

Clip Bell(float hz, float decay) {
  // Five decay times bring the body below 1%. A decay of 0.12 gives 0.6 s, while 0.22 would give
  // 1.1 and is held to 0.7, where Release closes what still rings.
  const float length = std::min(0.7f, decay * 5.0f);
  Clip clip(kRate, length);
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The copy tuned 0.3% higher beats slowly against the first sine, about three times a second
    // at 1047 Hz.
    const float body = std::sin(kTau * hz * t) + 0.5f * std::sin(kTau * hz * 1.003f * t) +
                       0.3f * std::sin(2.0f * kTau * hz * t) + 0.1f * std::sin(3.0f * kTau * hz * t);
    const float sparkle = 0.12f * std::sin(4.2f * kTau * hz * t) * Pluck(t, 0.002f, 0.03f);
    clip[i] = (body * Pluck(t, 0.003f, decay) + sparkle) * Release(t, length - 0.02f, 0.02f);
  }
  return clip;
}

// A wet, downward filter sweep over noise plus a soft falling blob of tone.
Clip Squelch(Noise& noise) {
  Clip clip(kRate, 0.28);
  Filter bandPass(Filter::Mode::BandPass, kRate);
  Filter soften(Filter::Mode::LowPass, kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    const float centre = 380.0f + 1500.0f * std::exp(-t / 0.06f);
    // Two poles of band-pass alone leave a hiss; the low-pass after it keeps the sound wet.
    const float band = bandPass.Process(noise.Next(), centre, 0.22f);
    // The low-pass follows the sweep at 1.6 times its centre, from about 3000 Hz down towards 608.
    const float wet = soften.Process(band, 1.6f * centre, 1.0f) * Pluck(t, 0.015f, 0.07f);
    phase += (105.0f + 170.0f * std::exp(-t / 0.04f)) / float(kRate);
    const float blob = std::sin(kTau * phase) * Pluck(t, 0.006f, 0.05f);
    clip[i] = (0.8f * wet + 0.5f * blob) * Release(t, 0.24f, 0.04f);
  }
  return clip;
}

// A rising blip, the way small air bubbles sound in liquid.
Clip Bubble(float hz) {
  Clip clip(kRate, 0.05);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The pitch reaches 1.7 times its start after 0.05 s: a 500 Hz bubble ends at 850 Hz.
    phase += hz * (1.0f + 14.0f * t) / float(kRate);
    clip[i] = std::sin(kTau * phase) * Pluck(t, 0.002f, 0.012f) * Release(t, 0.04f, 0.01f);
  }
  return clip;
}

// One second holds 60, 120 and 2 cycles. A length of 0.75 would stop halfway through a wobble and
// leave a step at the seam, as there is no envelope to hide it.
Clip Hum(double seconds) {
  // Whole cycles per loop (60 Hz, 2 Hz wobble over 1 s) so the hum itself has no seam.
  Clip clip(kRate, seconds);
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    const float wobble = 0.75f + 0.25f * std::sin(kTau * 2.0f * t);
    clip[i] = wobble * (std::sin(kTau * 60.0f * t) + 0.35f * std::sin(kTau * 120.0f * t + 0.4f));
  }
  return clip;
}

// --- Music ----------------------------------------------------------------------------------

struct Note {
  // Start in beats from the top of the song: beat 5.5 falls at 2.75 s.
  float beat;
  // Written length in beats; MixMelody holds the note for 85% of it.
  float beats;
  float midi;
};

constexpr float kBeatSeconds = 0.5f;  // 120 bpm
// Eight bars of four beats make a 16 s loop. The chord and bass tables have one entry per bar, and
// the melody has to fit within 32 beats.
constexpr int kBars = 8;

// I V vi IV, then I V IV V so the last bar leans back into the first.
constexpr std::array<std::array<float, 3>, kBars> kChords = {{
    {60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65},
    {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67},
}};
// Kept apart from kChords because those are partly inverted: the second bar is 59, 62, 67 (B D G),
// yet its root is the G at 43.
constexpr std::array<float, kBars> kBassRoots = {48, 43, 45, 41, 48, 43, 41, 43};

// The array size must match the list. A larger one would add zeroed notes, and each of those would
// still sound its 0.07 s release at the start of the song.
constexpr std::array<Note, 46> kMelody = {{
    {0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 81}, {2, 1, 79}, {3, 0.5f, 76}, {3.5f, 0.5f, 72},
    {4, 1, 74}, {5, 0.5f, 79}, {5.5f, 0.5f, 77}, {6, 0.5f, 76}, {6.5f, 0.5f, 74}, {7, 1, 71},
    {8, 1, 72}, {9, 0.5f, 76}, {9.5f, 0.5f, 81}, {10, 1, 79}, {11, 1, 76},
    {12, 1, 77}, {13, 0.5f, 81}, {13.5f, 0.5f, 79}, {14, 0.5f, 77}, {14.5f, 0.5f, 76}, {15, 1, 74},
    {16, 1, 76}, {17, 0.5f, 79}, {17.5f, 0.5f, 81}, {18, 1, 84}, {19, 0.5f, 83}, {19.5f, 0.5f, 81},
    {20, 1, 79}, {21, 0.5f, 74}, {21.5f, 0.5f, 76}, {22, 1, 77}, {23, 1, 74},
    {24, 0.5f, 72}, {24.5f, 0.5f, 74}, {25, 0.5f, 77}, {25.5f, 0.5f, 81}, {26, 1, 79}, {27, 0.5f, 77},
    {27.5f, 0.5f, 76},
    {28, 1, 74}, {29, 0.5f, 76}, {29.5f, 0.5f, 77}, {30, 1.5f, 79}, {31.5f, 0.5f, 71},
}};

void MixMelody(Clip& song) {
  for (const Note& note : kMelody) {
    // A one-beat note lasts 0.425 s plus 0.07 of release, just inside its 0.5 s. The last
    // half-beat note starts at 15.75 s and runs 0.2825, so wrapping carries its final 0.0325 s
    // into the start of the loop.
    const float gate = note.beats * kBeatSeconds * 0.85f;
    song.Mix(LeadNote(MidiToHz(note.midi), gate), note.beat * kBeatSeconds, 0.32f, true);
  }
}

void MixBass(Clip& song) {
  // Root, fifth, octave, fifth: a light bounce under each bar.
  constexpr std::array<float, 4> steps = {0, 7, 12, 7};
  for (int bar = 0; bar < kBars; ++bar)
    for (int beat = 0; beat < 4; ++beat) {
      const float start = float(bar * 4 + beat) * kBeatSeconds;
      // The gate comes to 0.38 s, and with 0.05 s of release each bass note ends before the next
      // beat.
      song.Mix(BassNote(MidiToHz(kBassRoots[bar] + steps[beat]), 0.38f * kBeatSeconds * 2.0f), start, 0.3f, true);
    }
}

// Chords answer the kick on the off beats: a bouncy oom-pah that also keeps the peaks apart.
void MixChords(Clip& song) {
  for (int bar = 0; bar < kBars; ++bar)
    for (int beat = 1; beat < 4; beat += 2)
      for (float midi : kChords[bar])
        song.Mix(ChordTone(MidiToHz(midi), 0.9f * kBeatSeconds), float(bar * 4 + beat) * kBeatSeconds, 0.07f, true);
}

void MixDrums(Clip& song, Noise& noise) {
  const Clip kick = Kick();
  // Kicks fall on the first and third beat of each bar. Kick uses no noise, so one clip serves
  // them all.
  for (int beat = 0; beat < kBars * 4; beat += 2) song.Mix(kick, float(beat) * kBeatSeconds, 0.2f, true);
  for (int eighth = 0; eighth < kBars * 8; ++eighth) {
    // Odd eighths lie between the beats and are the louder ones, which gives the rhythm its lift.
    const float gain = eighth % 2 == 1 ? 0.07f : 0.03f;
    song.Mix(Shaker(noise), float(eighth) * 0.5f * kBeatSeconds, gain, true);
  }
}

}  // namespace

Clip MakeButton() {
  Clip clip(kRate, 0.08);
  // A fixed seed, local to this recipe, makes the noise repeat exactly on every run.
  Noise noise(0xb077);
  Filter lowPass(Filter::Mode::LowPass, kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The pitch drops from 1160 Hz towards 640 within a few hundredths of a second.
    phase += (640.0f + 520.0f * std::exp(-t / 0.008f)) / float(kRate);
    const float pop = std::sin(kTau * phase) + 0.2f * std::sin(2.0f * kTau * phase) * std::exp(-t / 0.006f);
    const float tick = lowPass.Process(noise.Next(), 3000.0f, 1.2f) * std::exp(-t / 0.002f);
    clip[i] = pop * Pluck(t, 0.0015f, 0.016f) + 0.25f * tick;
  }
  clip.NormalisePeak(kEffectPeakDb);
  // The pluck has not quite reached zero at the end of the buffer, so the fade closes the last 15
  // ms.
  clip.Fade(0.0005, 0.015);
  return clip;
}

Clip MakeWoodHit() {
  Clip clip(kRate, 0.15);
  Noise noise(0x600d);
  clip.Mix(WoodKnock(210.0f, 0.15f, 1.0f), 0.0, 1.0f, false);
  Filter snap(Filter::Mode::BandPass, kRate);
  Filter leaves(Filter::Mode::HighPass, kRate);
  Filter leavesTop(Filter::Mode::LowPass, kRate);
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The blade's edge first, then the leaves of the bush rustling.
    const float edge = snap.Process(noise.Next(), 2300.0f, 0.6f) * Pluck(t, 0.0005f, 0.006f);
    // High-pass then low-pass leaves the band between roughly 2500 and 7000 Hz.
    const float leafNoise = leavesTop.Process(leaves.Process(noise.Next(), 2500.0f, 1.0f), 7000.0f, 1.2f);
    const float rustle = leafNoise * Pluck(t, 0.006f, 0.03f);
    // Adds to the knock mixed in above; a plain assignment would erase it.
    clip[i] += 0.9f * edge + 0.1f * rustle;
  }
  clip.NormalisePeak(kEffectPeakDb);
  clip.Fade(0.0005, 0.02);
  return clip;
}

Clip MakeUpgrade() {
  Clip clip(kRate, 0.7);
  constexpr std::array<float, 4> notes = {72, 76, 79, 84};  // C E G C
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const bool last = n + 1 == notes.size();
    clip.Mix(Bell(MidiToHz(notes[n]), last ? 0.22f : 0.12f), 0.085 * double(n), last ? 1.0f : 0.8f, false);
  }
  // A quiet octave sparkle on the top note lifts the finish.
  clip.Mix(Bell(MidiToHz(88), 0.1f), 0.255 + 0.03, 0.25f, false);
  clip.NormalisePeak(kEffectPeakDb);
  // The last bell starts at 0.255 s and lasts 0.7, longer than the clip. Mix drops the excess and
  // this fade hides the cut.
  clip.Fade(0.001, 0.15);
  return clip;
}

Clip MakePressWork() {
  Clip clip(kRate, 1.0);
  Noise noise(0x9e55);
  clip.Mix(Hum(1.0), 0.0, 0.05f, true);
  // Each pass makes a new Squelch, so the two in the loop differ in their noise.
  for (double at : {0.0, 0.5}) clip.Mix(Squelch(noise), at, 1.0f, true);
  for (double at : {0.25, 0.75}) clip.Mix(WoodKnock(820.0f, 0.06f, 0.3f), at, 0.18f, true);
  for (int b = 0; b < 5; ++b) clip.Mix(Bubble(noise.Range(500.0f, 1000.0f)), noise.Range(0.05f, 0.95f), 0.12f, true);
  clip.RemoveDc();
  // No Fade follows, here or in MakeMusic: both clips loop, and fading the ends would leave a dip
  // at each repeat.
  clip.NormalisePeak(kEffectPeakDb);
  return clip;
}

Clip MakeMusic() {
  Clip song(kRate, double(kBars * 4) * kBeatSeconds);
  Noise noise(0x5a1ad);
  MixChords(song);
  MixBass(song);
  MixMelody(song);
  MixDrums(song, noise);
  song.RemoveDc();
  // Levelling comes after all parts are mixed and the offset is gone, since both change the RMS
  // and the peak. The ceiling can leave the song quieter than its RMS target.
  song.NormaliseRms(kMusicRmsDb, kMusicPeakCeilingDb);
  return song;
}

// Frequent cues sit below the one-off ones, so a run of them stays under the music.
constexpr float kFrequentPeakDb = -7.0f;
// About 0.56 of full scale, between the frequent cues and the loudest effects.
constexpr float kCuePeakDb = -5.0f;

Clip MakeFruitPop() {
  Clip clip(kRate, 0.09);
  Noise noise(0xf401);
  Filter soften(Filter::Mode::LowPass, kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // A quick upward bend: the soft pop of fruit dropping into cloth.
    phase += (260.0f + 5200.0f * t) / float(kRate);
    // The bend runs from 260 to 728 Hz, but by 0.024 s, at about 385 Hz, the body is already down
    // to 37%.
    const float body = std::sin(kTau * phase) * Pluck(t, 0.002f, 0.022f);
    const float thud = soften.Process(noise.Next(), 900.0f, 1.0f) * Pluck(t, 0.001f, 0.008f);
    clip[i] = body + 0.4f * thud;
  }
  clip.NormalisePeak(kFrequentPeakDb);
  clip.Fade(0.0005, 0.02);
  return clip;
}

Clip MakeBackpackFull() {
  Clip clip(kRate, 0.38);
  constexpr std::array<float, 2> notes = {64, 57};  // E down to A: a "that's all" shrug
  for (std::size_t n = 0; n < notes.size(); ++n) {
    // With its release the first note lasts 0.16 s and overlaps the second, at 0.13, by 0.03. The
    // second ends at 0.36, inside the clip.
    const Clip tone = LeadNote(MidiToHz(notes[n]), n == 0 ? 0.09f : 0.16f);
    clip.Mix(tone, 0.13 * double(n), 1.0f, false);
  }
  clip.Mix(WoodKnock(150.0f, 0.12f, 1.4f), 0.13, 0.5f, false);
  clip.NormalisePeak(kCuePeakDb);
  clip.Fade(0.002, 0.06);
  return clip;
}

Clip MakeBottleLand() {
  Clip clip(kRate, 0.24);
  // Glass on wood: a bright inharmonic clink over a dull knock.
  constexpr std::array<float, 3> ratios = {1.0f, 2.76f, 5.4f};
  constexpr std::array<float, 3> gains = {1.0f, 0.5f, 0.25f};
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The partials lie at 1850, 5106 and 9990 Hz, with decays of 35, 17.5 and about 12 ms, so the
    // brightest vanish first.
    float clink = 0.0f;
    for (std::size_t p = 0; p < ratios.size(); ++p)
      clink += gains[p] * std::sin(kTau * 1850.0f * ratios[p] * t) * Pluck(t, 0.0008f, 0.035f / float(p + 1));
    clip[i] = 0.45f * clink;
  }
  clip.Mix(WoodKnock(300.0f, 0.12f, 1.2f), 0.0, 1.0f, false);
  clip.NormalisePeak(kFrequentPeakDb);
  clip.Fade(0.0005, 0.05);
  return clip;
}

Clip MakeOrderPaid() {
  Clip clip(kRate, 0.5);
  constexpr std::array<float, 3> notes = {79, 84, 88};  // G C E: a line ticked off
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const bool last = n + 1 == notes.size();
    clip.Mix(Bell(MidiToHz(notes[n]), last ? 0.16f : 0.07f), 0.06 * double(n), last ? 1.0f : 0.7f, false);
  }
  clip.NormalisePeak(kCuePeakDb);
  clip.Fade(0.001, 0.12);
  return clip;
}

Clip MakeCoin() {
  Clip clip(kRate, 0.3);
  // Two quick notes a fourth apart, the second ringing: the chink of a coin.
  clip.Mix(Bell(MidiToHz(83), 0.03f), 0.0, 0.6f, false);
  clip.Mix(Bell(MidiToHz(88), 0.08f), 0.055, 1.0f, false);
  clip.NormalisePeak(kFrequentPeakDb);
  clip.Fade(0.0005, 0.08);
  return clip;
}

Clip MakeLevelComplete() {
  Clip clip(kRate, 1.4);
  constexpr std::array<float, 4> run = {72, 76, 79, 84};  // C E G C, then the chord holds
  for (std::size_t n = 0; n < run.size(); ++n) clip.Mix(LeadNote(MidiToHz(run[n]), 0.09f), 0.11 * double(n), 0.7f, false);
  // The chord enters at 0.44 s, where a fifth note of the run would fall at 0.11 s apiece, and
  // ends at 1.39, just inside the clip.
  for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) clip.Mix(ChordTone(MidiToHz(midi), 0.95f), 0.44, 0.35f, false);
  clip.Mix(LeadNote(MidiToHz(88), 0.6f), 0.44, 0.8f, false);
  clip.Mix(Bell(MidiToHz(96), 0.14f), 0.44, 0.25f, false);
  clip.NormalisePeak(kEffectPeakDb);
  clip.Fade(0.002, 0.3);
  return clip;
}

Clip MakeTruckLeave() {
  Clip clip(kRate, 0.58);
  Noise noise(0x7ac4);
  Filter rumble(Filter::Mode::LowPass, kRate);
  Filter exhaust(Filter::Mode::BandPass, kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // The engine revs up as the truck pulls away.
    const float hz = 48.0f + 40.0f * std::min(1.0f, t / 0.35f);
    phase += hz / float(kRate);
    phase -= std::floor(phase);
    const float saw = 2.0f * phase - 1.0f;
    const float throb = 0.7f + 0.3f * std::sin(kTau * hz * 0.25f * t);
    const float engine = rumble.Process(saw, 320.0f + 500.0f * std::min(1.0f, t / 0.35f), 0.8f) * throb;
    const float puff = exhaust.Process(noise.Next(), 700.0f, 0.7f);
    // Only the start is shaped here: the engine holds on until Fade takes it down over the last
    // 0.2 s.
    clip[i] = (engine + 0.35f * puff) * std::min(1.0f, t / 0.05f);
  }
  // Two short toots of the horn on top.
  for (double at : {0.06, 0.2}) clip.Mix(LeadNote(MidiToHz(67), 0.08f), at, 0.45f, false);
  // The offset goes first: removing it later would shift the levelled peak and lift the faded ends
  // off zero.
  clip.RemoveDc();
  clip.NormalisePeak(kCuePeakDb);
  clip.Fade(0.01, 0.2);
  return clip;
}

Clip MakeDenied() {
  Clip clip(kRate, 0.22);
  Filter soften(Filter::Mode::LowPass, kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < clip.Length(); ++i) {
    const float t = Seconds(i);
    // Two low buzzes, the second lower: "uh-uh".
    const bool second = t >= 0.11f;
    // Time restarts for the second buzz, so both get the same envelope. The first is silent from
    // 0.10 s, so the change of pitch at 0.11 is not heard as a click.
    const float local = second ? t - 0.11f : t;
    phase += (second ? 150.0f : 185.0f) / float(kRate);
    phase -= std::floor(phase);
    const float square = phase < 0.5f ? 1.0f : -1.0f;
    const float gate = Pluck(local, 0.004f, 0.05f) * Release(local, 0.08f, 0.02f);
    clip[i] = soften.Process(square, 700.0f, 1.2f) * gate;
  }
  // A dense buzz: held lower than the others so its loudness matches theirs.
  clip.NormalisePeak(kFrequentPeakDb - 3.0f);
  clip.Fade(0.001, 0.02);
  return clip;
}

std::span<const Recipe> AllRecipes() {
  // Static storage keeps the returned span valid after the call. The entries are functions, so no
  // clip is built until the caller runs one.
  static constexpr Recipe recipes[] = {
      {"button.wav", MakeButton},
      {"wood_hit.wav", MakeWoodHit},
      {"upgrade.wav", MakeUpgrade},
      {"fruit_pop.wav", MakeFruitPop},
      {"backpack_full.wav", MakeBackpackFull},
      {"bottle_land.wav", MakeBottleLand},
      {"order_paid.wav", MakeOrderPaid},
      {"coin.wav", MakeCoin},
      {"level_complete.wav", MakeLevelComplete},
      {"truck_leave.wav", MakeTruckLeave},
      {"denied.wav", MakeDenied},
      {"press_work.wav", MakePressWork},
      {"music.wav", MakeMusic},
  };
  return recipes;
}

}  // namespace audiosynth
