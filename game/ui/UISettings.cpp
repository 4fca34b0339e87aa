/*
 * Turns button presses into stored settings and stored settings into drawn switches, with no
 * direct link between the two: a toggle flips the value, and onFrame reads it back and redraws.
 * Music and vibration live in the profile and hints behind HintsSetting, so the component holds no
 * copy that could fall out of step. Music alone also needs a push to the sound manager after its
 * flip.
 */
#include "game/ui/UISettings.hpp"

#include "game/foundation/Profile.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/guide/HintsSetting.hpp"

namespace game {

void UISettings::Describe(engine::TypeBuilder<UISettings>& type) {
  type.Name("UISettings");
  type.Field("panel", &UISettings::panel);
  type.Field("musicSwitch", &UISettings::musicSwitch);
  type.Field("vibrationSwitch", &UISettings::vibrationSwitch);
  type.Field("musicState", &UISettings::musicState);
  type.Field("vibrationState", &UISettings::vibrationState);
  type.Field("hintsSwitch", &UISettings::hintsSwitch);
  type.Field("hintsState", &UISettings::hintsState);
  type.Field("spriteOn", &UISettings::spriteOn);
  type.Field("spriteOff", &UISettings::spriteOff);
  type.Operation("Open", &UISettings::Open);
  type.Operation("Close", &UISettings::Close);
  type.Operation("Toggle", &UISettings::Toggle);
  type.Operation("ToggleMusic", &UISettings::ToggleMusic);
  type.Operation("ToggleVibration", &UISettings::ToggleVibration);
  type.Operation("ToggleHints", &UISettings::ToggleHints);
}

void UISettings::onFrame() {
  const ProfileSettings& settings = Profile::instance().settings;
  DrawSwitch(settings.isMusicEnabled, musicSwitch.get(), musicState.get());
  DrawSwitch(settings.useVibrations, vibrationSwitch.get(), vibrationState.get());
  DrawSwitch(HintsSetting::IsOn(world()), hintsSwitch.get(), hintsState.get());
}

// Image and text are each optional, so a switch may have either one or both.
void UISettings::DrawSwitch(bool on, engine::Image* image, engine::Text* state) const {
  if (image) image->sprite = on ? spriteOn : spriteOff;
  if (state) state->text = on ? "On" : "Off";
}

void UISettings::Open() {
  if (panel) panel->SetActive(true);
}

void UISettings::Close() {
  if (panel) panel->SetActive(false);
}

void UISettings::Toggle() {
  if (panel) panel->SetActive(!panel->activeSelf());
}

void UISettings::ToggleMusic() {
  ProfileSettings& settings = Profile::instance().settings;
  settings.isMusicEnabled = !settings.isMusicEnabled;
  // Must follow the flip, since it reads the new value from the profile.
  ApplyMusicSetting();
}

void UISettings::ToggleVibration() {
  ProfileSettings& settings = Profile::instance().settings;
  settings.useVibrations = !settings.useVibrations;
}

void UISettings::ToggleHints() { HintsSetting::Set(world(), !HintsSetting::IsOn(world())); }

void UISettings::ApplyMusicSetting() {
  // The profile stores enabled while the manager takes muted, hence the negation. Without a sound
  // manager the flip stays stored and nothing is muted here.
  if (SoundManager::singleton) SoundManager::singleton->MuteMusic(!Profile::instance().settings.isMusicEnabled);
}

}  // namespace game
