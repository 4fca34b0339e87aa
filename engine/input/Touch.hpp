#pragma once
// One finger on the screen as the game sees it during a frame. Positions are pixels with the
// origin at the bottom-left of the window, y up.
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

// Began in the frame the finger went down; Ended or Canceled in the frame it lifted, after
// which the touch is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

template <>
struct EnumNames<TouchPhase> {
  static constexpr std::array<std::pair<TouchPhase, std::string_view>, 5> entries{{
      {TouchPhase::Began, "began"},
      {TouchPhase::Moved, "moved"},
      {TouchPhase::Stationary, "stationary"},
      {TouchPhase::Ended, "ended"},
      {TouchPhase::Canceled, "canceled"},
  }};
};

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  Vec2 position{0.0f};
  // Movement since the previous frame.
  Vec2 deltaPosition{0.0f};
};

}  // namespace engine
