/*
 * Registers the arrow's image field and, on creation, offers this instance to the singleton handle
 * that other components use.
 */
#include "game/ui/ArrowPointer.hpp"

#include "game/foundation/SingleInstance.hpp"

namespace game {

void ArrowPointer::Describe(engine::TypeBuilder<ArrowPointer>& type) {
  type.Name("ArrowPointer");
  type.Field("image", &ArrowPointer::image);
}

void ArrowPointer::onCreate() { KeepFirstLiveInstance(singleton, *this); }

}  // namespace game
