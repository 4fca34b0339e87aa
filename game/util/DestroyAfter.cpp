/*
 * Schedules its object's destruction once, on begin, `time` seconds ahead.
 */
#include "game/util/DestroyAfter.hpp"

#include "engine/core/World.hpp"

namespace game {

void DestroyAfter::onBegin() { world().Destroy(object(), time); }

}  // namespace game
