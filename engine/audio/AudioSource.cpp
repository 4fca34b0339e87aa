/*
 * Turns a component's fields and calls into mixer voices, of which it keeps only the ids. Starting
 * a sound also hands the source to the mixer through Watch; SyncVoices then runs once per frame to
 * push changed settings, forget ended voices and silence a source that may no longer play. Play,
 * stop and query calls look the mixer up afresh, so without one they make no sound.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace engine {

void AudioSource::onBegin() {
  if (playOnBegin) Play();
}

void AudioSource::onDisabled() { Stop(); }

void AudioSource::onDestroyed() { Stop(); }

void AudioSource::Play() {
  AudioMixer* mixer = Mixer();
  if (!mixer || !CanPlay() || !clip) return;
  // The old main voice must stop before its id is overwritten, or nothing here could stop it
  // later.
  mixer->Stop(voices_.main);
  voices_.main = mixer->Play(clip.asset, {volume, pitch, loop}, object().Path());
  // Remembers what the voice started with, so SyncVoices sends a command only after a field
  // changes.
  voices_.sentVolume = volume;
  voices_.sentPitch = pitch;
  mixer->Watch(*this);
}

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
  // A clip not owned by a shared_ptr is copied so no voice outlives it.
  std::shared_ptr<const AudioClip> owned = shot.weak_from_this().lock();
  StartOneShot(owned ? std::move(owned) : std::make_shared<AudioClip>(shot), volumeScale);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale) {
  if (shot.asset) StartOneShot(shot.asset, volumeScale);
}

void AudioSource::StartOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  AudioMixer* mixer = Mixer();
  if (!mixer || !CanPlay()) return;
  std::erase_if(voices_.oneShots, [mixer](VoiceId voice) { return !mixer->IsPlaying(voice); });
  // A one-shot keeps its starting level: volume 0.5 with volumeScale 0.5 starts at 0.25, and later
  // field changes don't reach it, since SyncVoices updates only the main voice.
  voices_.oneShots.push_back(mixer->Play(std::move(shot), {volume * volumeScale, pitch, false}, object().Path()));
  mixer->Watch(*this);
}

void AudioSource::Stop() { StopVoices(Mixer()); }

bool AudioSource::isPlaying() const {
  AudioMixer* mixer = Mixer();
  if (!mixer) return false;
  if (mixer->IsPlaying(voices_.main)) return true;
  return std::any_of(voices_.oneShots.begin(), voices_.oneShots.end(),
                     [mixer](VoiceId voice) { return mixer->IsPlaying(voice); });
}

void AudioSource::SetEnabled(bool value) {
  enabled = value;
  if (!enabled) Stop();
}

bool AudioSource::SyncVoices(AudioMixer& mixer) {
  // Catches `enabled` written directly as well as through SetEnabled.
  if (!CanPlay()) {
    StopVoices(&mixer);
    return false;
  }
  std::erase_if(voices_.oneShots, [&mixer](VoiceId voice) { return !mixer.IsPlaying(voice); });
  // Zeroing an ended voice's id keeps the pitch and volume updates below from addressing it.
  if (!mixer.IsPlaying(voices_.main)) voices_.main = 0;
  if (voices_.main != 0 && pitch != voices_.sentPitch) {
    mixer.SetVoicePitch(voices_.main, pitch);
    voices_.sentPitch = pitch;
  }
  if (voices_.main != 0 && volume != voices_.sentVolume) {
    mixer.SetVoiceVolume(voices_.main, volume);
    voices_.sentVolume = volume;
  }
  // With no voices left there is nothing to sync; Play and StartOneShot call Watch again when a
  // new sound starts.
  return voices_.main != 0 || !voices_.oneShots.empty();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Name("AudioSource");
  type.Field("clip", &AudioSource::clip);
  type.Field("volume", &AudioSource::volume);
  type.Field("pitch", &AudioSource::pitch);
  type.Field("loop", &AudioSource::loop);
  type.Field("playOnBegin", &AudioSource::playOnBegin);
  type.Field("enabled", &AudioSource::enabled);
  type.Operation("Play", &AudioSource::Play);
  type.Operation("Stop", &AudioSource::Stop);
}

AudioMixer* AudioSource::Mixer() const {
  // Unattached copies and destroyed sources have no world to ask.
  return IsAlive() ? world().Find<AudioMixer>() : nullptr;
}

bool AudioSource::CanPlay() const { return enabled && IsActiveAndAlive(); }

void AudioSource::StopVoices(AudioMixer* mixer) {
  if (mixer) {
    mixer->Stop(voices_.main);
    for (VoiceId voice : voices_.oneShots) mixer->Stop(voice);
  }
  // The ids are dropped even without a mixer, so the source holds none it has given up.
  voices_.main = 0;
  voices_.oneShots.clear();
}

}  // namespace engine
