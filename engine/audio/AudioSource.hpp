#pragma once
// Plays clips from an object: one main voice (Play, optionally looping, live pitch and volume)
// plus overlapping one-shots. A disabled source, or one on an inactive object, is silent.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  // Hooks
  void onBegin() override;
  void onDisabled() override;
  void onDestroyed() override;

  // Playback
  // Restarts the main voice with clip, volume, pitch and loop.
  void Play();
  // Plays on top of whatever sounds, at volume × volumeScale and the source's pitch.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f);
  // Silences the main voice and every one-shot.
  void Stop();
  // True while any of its voices sounds.
  bool isPlaying() const;

  // Switch: disabling stops its voices.
  void SetEnabled(bool value);

  // Called by AudioMixer once per frame while this source has voices; false when it has none.
  bool SyncVoices(AudioMixer& mixer);

  static void Describe(TypeBuilder<AudioSource>& type);

  // Fields
  AssetRef<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnBegin = false;
  bool enabled = true;

 private:
  // Voices belong to one source: a copy starts with none.
  struct Voices {
    Voices() = default;
    Voices(const Voices&) {}
    Voices& operator=(const Voices&) = delete;

    VoiceId main = 0;
    float sentVolume = 1.0f;
    float sentPitch = 1.0f;
    std::vector<VoiceId> oneShots;
  };

  AudioMixer* Mixer() const;
  bool CanPlay() const;
  void StartOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale);
  void StopVoices(AudioMixer* mixer);

  Voices voices_;
};

}  // namespace engine
