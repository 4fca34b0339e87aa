#pragma once
// The scene's shared sound: the music source, the effects source and the clips other systems
// play (button, bush hit, upgrade). The mute operations are for buttons placed in a scene; the
// player's music switch in the profile is applied when the manager begins.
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

  static void Describe(engine::TypeBuilder<SoundManager>& type);
};

}  // namespace game
