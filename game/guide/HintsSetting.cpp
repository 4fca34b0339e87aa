/*
 * Stores the switch as the text "on" or "off" and compares exactly, so only the stored word "off"
 * turns hints off.
 */
#include "game/guide/HintsSetting.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace game {

bool HintsSetting::IsOn(const engine::World& world) {
  const auto* store = world.Find<engine::PreferenceStore>();
  // An empty optional also differs from "off", so a key without a value reads as on.
  return !store || store->GetString(PrefsKey) != std::optional<std::string>("off");
}

void HintsSetting::Set(engine::World& world, bool on) {
  // Without a store the choice is dropped silently.
  if (auto* store = world.Find<engine::PreferenceStore>()) store->SetString(PrefsKey, on ? "on" : "off");
}

std::string HintsSetting::Unreadable(const engine::World& world) {
  const auto* store = world.Find<engine::PreferenceStore>();
  const std::optional<std::string> text = store ? store->GetString(PrefsKey) : std::nullopt;
  return text && *text != "on" && *text != "off" ? *text : std::string();
}

}  // namespace game
