#pragma once
// The settings panel: switches for the music and for vibration, written straight into the
// profile (so the periodic save keeps them) and taking effect at once, and the Hints switch, kept
// under its own preference key. The music is muted through the sound manager; vibration is read
// by every haptic pulse; the guide reads the hints switch.
#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UISettings : public engine::Component {
 public:
  // Hooks
  // Redraws the switches from the profile and the hints setting.
  void onFrame() override;

  // Bound to buttons
  void Open();
  void Close();
  void Toggle();
  void ToggleMusic();
  void ToggleVibration();
  void ToggleHints();

  engine::Handle<engine::Object> panel;
  engine::Handle<engine::Image> musicSwitch;
  engine::Handle<engine::Image> vibrationSwitch;
  engine::Handle<engine::Text> musicState;
  engine::Handle<engine::Text> vibrationState;
  engine::Handle<engine::Image> hintsSwitch;
  engine::Handle<engine::Text> hintsState;
  engine::AssetRef<engine::Sprite> spriteOn;
  engine::AssetRef<engine::Sprite> spriteOff;

  static void Describe(engine::TypeBuilder<UISettings>& type);

 private:
  static void ApplyMusicSetting();
  void DrawSwitch(bool on, engine::Image* image, engine::Text* state) const;
};

}  // namespace game
