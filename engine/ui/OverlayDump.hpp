#pragma once
// What the overlay shows, as JSON for the scene dump: every element of every enabled canvas with
// its rectangle on the screen, so a script can find a button by name and click its centre, and
// every world label's rectangle, so framing can be checked without a window. Sizes are logical
// pixels (the UiSystem's screen pixels over its pixel ratio), from the bottom-left.
#include "engine/core/TypeInfo.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/WorldLabel.hpp"

namespace engine {

class UiSystem;

// One entry per object of each root canvas tree, in draw order (inactive ones included, marked):
// {"path", "active", "rect": [x, y, width, height], "text" and "textHeight" for a Text,
//  "sprite" and "enabled" for an Image, "button": {"interactable"} for a Button}.
Json DumpOverlay(const UiSystem& ui);

// Where a world label is drawn, in logical pixels.
struct WorldLabelScreenRect {
  UiRect rect;               // the plate's bounding box
  float textHeight = 0.0f;   // the text's height
  bool ahead = false;        // wholly in front of the camera
  bool onScreen = false;     // ahead and at least partly inside the screen
  bool inside = false;       // ahead and wholly inside the screen
};
WorldLabelScreenRect LabelScreenRect(const WorldLabel& label, const UiSystem& ui, const ScreenProjection& project);

// One entry per active world label: {"path", "text", "screen": {"x", "y", "w", "h",
// "textHeight", "onScreen", "inside"}}.
Json DumpWorldLabels(const UiSystem& ui, const ScreenProjection& project);

}  // namespace engine
