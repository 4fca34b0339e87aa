#pragma once
// The scene's shared sound: the music source, the effects source and the clips other systems
// play (button, bush hit, upgrade, and the cues that answer the player's actions). The mute
// operations are for buttons placed in a scene; the player's music switch in the profile is
// applied when the manager begins.
#include <map>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace game {

class SoundManager : public engine::Component {
 public:
  // Hooks
  void onCreate() override;
  // A player who turned the music off does not hear it start.
  void onBegin() override;

  // Effects
  // Plays once on the effects source, on top of whatever it plays; nothing while it is disabled.
  void PlayEffect(const engine::AssetRef<engine::AudioClip>& clip);
  // An effect that answers an action that can come in quick runs (ten coins at once): the same
  // clip again within kCueRepeatSeconds is dropped, so a run never piles up into a roar.
  void PlayCue(const engine::AssetRef<engine::AudioClip>& clip);
  static constexpr double kCueRepeatSeconds = 0.08;

  // Muting: a muted source is disabled, and a disabled source is silent. Unmuting the music
  // starts it again when its source is one that plays from the start.
  void MuteMusic(bool value);
  void MuteEffects(bool value);
  void MuteEverything(bool value);

  static inline engine::Handle<SoundManager> singleton;

  engine::Handle<engine::AudioSource> musicAudioSource;
  engine::Handle<engine::AudioSource> effectsAudioSource;
  engine::AssetRef<engine::AudioClip> buttonSound;
  engine::AssetRef<engine::AudioClip> woodHitSound;
  engine::AssetRef<engine::AudioClip> upgradeSound;
  engine::AssetRef<engine::AudioClip> fruitPopSound;
  engine::AssetRef<engine::AudioClip> backpackFullSound;
  engine::AssetRef<engine::AudioClip> bottleLandSound;
  engine::AssetRef<engine::AudioClip> orderPaidSound;
  engine::AssetRef<engine::AudioClip> coinSound;
  engine::AssetRef<engine::AudioClip> levelCompleteSound;
  engine::AssetRef<engine::AudioClip> truckLeaveSound;
  engine::AssetRef<engine::AudioClip> deniedSound;

  // Plays one of the manager's clips as a cue, when there is a manager; for the places that
  // answer an action without holding any sound of their own.
  using Clip = engine::AssetRef<engine::AudioClip> SoundManager::*;
  static void PlayCueOf(Clip clip) {
    if (SoundManager* sound = singleton.get()) sound->PlayCue(sound->*clip);
  }

  static void Describe(engine::TypeBuilder<SoundManager>& type);

 private:
  // Game time each cue clip last started.
  std::map<std::string, double> cueStarted_;
};

}  // namespace game
