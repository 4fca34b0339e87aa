#pragma once
// Whether the overlay alone makes the picture: an opaque, square, untextured panel spans the
// whole screen, so whatever the 3D pass draws under it never shows.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Canvas;

bool OverlayHidesScreen(const std::vector<Canvas*>& canvases, Vec2 screenSize);

}  // namespace engine
