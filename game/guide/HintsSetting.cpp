#include "game/guide/HintsSetting.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace game {

namespace {

engine::PreferenceStore* Store() {
  return engine::World::HasCurrent() ? engine::World::Current().Find<engine::PreferenceStore>() : nullptr;
}

}  // namespace

bool HintsSetting::IsOn() {
  const engine::PreferenceStore* store = Store();
  return !store || store->GetString(PrefsKey) != std::optional<std::string>("off");
}

void HintsSetting::Set(bool on) {
  if (engine::PreferenceStore* store = Store()) store->SetString(PrefsKey, on ? "on" : "off");
}

std::string HintsSetting::Unreadable() {
  const engine::PreferenceStore* store = Store();
  const std::optional<std::string> text = store ? store->GetString(PrefsKey) : std::nullopt;
  return text && *text != "on" && *text != "off" ? *text : std::string();
}

}  // namespace game
