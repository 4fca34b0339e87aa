#pragma once
// The Hints switch of the settings panel: whether the guide shows. Kept in the preference store
// under a key of its own beside the profile, so the profile's stored document stays as it is; it
// reaches the disk with the next save of the store. On unless switched off.
#include <string>

namespace engine {
class World;
}

namespace game {

class HintsSetting {
 public:
  static constexpr const char* PrefsKey = "JuiceYard_Hints";

  // Read from and written to the world's preference store; on without one.
  static bool IsOn(const engine::World& world);
  static void Set(engine::World& world, bool on);
  // The stored text when it is neither "on" nor "off" (the switch then reads on); empty otherwise.
  static std::string Unreadable(const engine::World& world);
};

}  // namespace game
