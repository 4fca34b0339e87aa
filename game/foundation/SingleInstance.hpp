#pragma once
// The one rule every scene-wide single instance follows: at onCreate, keep the first live
// instance. The field is a handle, so a destroyed instance reads as absent and the next scene's
// component takes its place without anyone clearing it.
#include "engine/core/Handle.hpp"

namespace game {

// Stores `candidate` when `field` is empty or names a destroyed instance; returns whether it did.
template <class T>
bool KeepFirstLiveInstance(engine::Handle<T>& field, T& candidate) {
  if (field) return false;
  field = engine::Handle<T>(&candidate);
  return true;
}

}  // namespace game
