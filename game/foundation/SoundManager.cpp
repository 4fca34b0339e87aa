/*
 * Plays the scene's one-shot effects and switches its music and effects sources on and off. Scene
 * buttons reach it through the named operations, other code through the singleton that onCreate
 * claims. A cue passes through PlayCue, which drops quick repeats, and then PlayEffect, which
 * needs an enabled effects source.
 */
#include "game/foundation/SoundManager.hpp"

#include "engine/core/World.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

void SoundManager::Describe(engine::TypeBuilder<SoundManager>& type) {
  type.Name("SoundManager");
  type.Field("musicAudioSource", &SoundManager::musicAudioSource);
  type.Field("effectsAudioSource", &SoundManager::effectsAudioSource);
  type.Field("buttonSound", &SoundManager::buttonSound);
  type.Field("woodHitSound", &SoundManager::woodHitSound);
  type.Field("upgradeSound", &SoundManager::upgradeSound);
  type.Field("fruitPopSound", &SoundManager::fruitPopSound);
  type.Field("backpackFullSound", &SoundManager::backpackFullSound);
  type.Field("bottleLandSound", &SoundManager::bottleLandSound);
  type.Field("orderPaidSound", &SoundManager::orderPaidSound);
  type.Field("coinSound", &SoundManager::coinSound);
  type.Field("levelCompleteSound", &SoundManager::levelCompleteSound);
  type.Field("truckLeaveSound", &SoundManager::truckLeaveSound);
  type.Field("deniedSound", &SoundManager::deniedSound);
  // Buttons bind operations without arguments, so each switch position is its own operation.
  type.Operation("MuteMusic", [](SoundManager& sound) { sound.MuteMusic(true); });
  type.Operation("UnmuteMusic", [](SoundManager& sound) { sound.MuteMusic(false); });
  type.Operation("MuteEffects", [](SoundManager& sound) { sound.MuteEffects(true); });
  type.Operation("UnmuteEffects", [](SoundManager& sound) { sound.MuteEffects(false); });
  type.Operation("MuteEverything", [](SoundManager& sound) { sound.MuteEverything(true); });
  type.Operation("UnmuteEverything", [](SoundManager& sound) { sound.MuteEverything(false); });
  type.Operation("PlayButtonSound", [](SoundManager& sound) { sound.PlayEffect(sound.buttonSound); });
}

void SoundManager::onCreate() { KeepFirstLiveInstance(singleton, *this); }

// The singleton is claimed in onCreate, so a second manager in the scene fails the first test and
// leaves its own source alone. With music on, the source keeps the state it already has.
void SoundManager::onBegin() {
  if (singleton.get() == this && !Profile::instance().settings.isMusicEnabled) MuteMusic(true);
}

void SoundManager::PlayEffect(const engine::AssetRef<engine::AudioClip>& clip) {
  if (!effectsAudioSource || !effectsAudioSource->enabled) return;
  effectsAudioSource->PlayOneShot(clip);
}

void SoundManager::PlayCue(const engine::AssetRef<engine::AudioClip>& clip) {
  if (!clip) return;
  const double now = world().time().time;
  // Repeats are matched by clip name, so two references with the same name share one entry, while
  // different clips never hold each other back.
  const auto last = cueStarted_.find(clip.name);
  // A cue started at 10.00 drops a repeat at 10.05 and lets one at 10.10 play. A dropped repeat
  // does not move the stored time, so a steady run still sounds at intervals. A clock that reads
  // earlier than the stored time lets the cue play.
  if (last != cueStarted_.end() && now >= last->second && now - last->second < kCueRepeatSeconds) return;
  cueStarted_[clip.name] = now;
  PlayEffect(clip);
}

void SoundManager::MuteMusic(bool value) {
  if (!musicAudioSource) return;
  musicAudioSource->SetEnabled(!value);
  // Disabling stopped the voice for good; enabling alone would leave the music silent.
  if (!value && musicAudioSource->playOnBegin && !musicAudioSource->isPlaying()) musicAudioSource->Play();
}

void SoundManager::MuteEffects(bool value) {
  if (effectsAudioSource) effectsAudioSource->SetEnabled(!value);
}

void SoundManager::MuteEverything(bool value) {
  MuteMusic(value);
  MuteEffects(value);
}

}  // namespace game
