/*
 * Registers Joystick with the global TypeRegistry, which makes its described fields known there.
 */
#include "engine/input/InputTypes.hpp"

#include "engine/core/TypeInfo.hpp"
#include "engine/input/Joystick.hpp"

namespace engine {

void RegisterInputTypes() { TypeRegistry::Global().Register<Joystick>(); }

}  // namespace engine
