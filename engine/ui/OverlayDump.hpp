#pragma once
// What the overlay shows, as JSON for the scene dump: every element of every enabled canvas with
// its rectangle on the screen, so a script can find a button by name and click its centre.
#include "engine/core/TypeInfo.hpp"

namespace engine {

class UiSystem;

// One entry per object of each root canvas tree, in draw order (inactive ones included, marked):
// {"path", "active", "rect": [x, y, width, height] in pixels from the bottom-left,
//  "text" for a Text, "sprite" and "enabled" for an Image, "button": {"interactable"} for a Button}.
Json DumpOverlay(const UiSystem& ui);

}  // namespace engine
