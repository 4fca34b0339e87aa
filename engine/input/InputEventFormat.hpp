#pragma once
// The JSON-lines form of input events that scripts and recordings share, one event per line:
//   {"frame":0,"key":"W","down":true}
//   {"frame":30,"mouse":"left","down":true,"x":100,"y":200}     (x, y optional)
//   {"frame":30,"move":true,"x":120,"y":210}
//   {"frame":31,"touch":0,"phase":"began","x":540,"y":300}
//   {"frame":5,"stick":[0.5,1.0]}
//   {"frame":5,"gamepad":true}                                  (controller connected or not)
// Positions are in drawing pixels from the screen's bottom-left corner, as the overlay's rectangles
// in a scene dump are.
#include <cstdint>
#include <string>

#include "engine/core/TypeInfo.hpp"
#include "engine/input/InputEvent.hpp"

namespace engine {

Json InputEventToJson(const InputEvent& event, std::uint64_t frame);

// Reads one line's object; on failure returns false and says what is wrong in `error`.
bool InputEventFromJson(const Json& line, FramedInputEvent& out, std::string& error);

}  // namespace engine
