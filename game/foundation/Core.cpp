/*
 * Destroys its object when the instance registration returns false; otherwise keeps the object
 * alive.
 */
#include "game/foundation/Core.hpp"

#include "engine/core/World.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

void Core::onCreate() {
  if (!KeepFirstLiveInstance(singleton, *this)) {
    world().Destroy(object());
    return;
  }
  world().KeepAlive(object());
}

}  // namespace game
