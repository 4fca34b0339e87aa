#pragma once
// Lines up the active children of its object one after another, top to bottom or left to right,
// `spacing` canvas units apart, from the children's sizeDelta. Children keep their anchors: anchor
// them to the top-left corner with the pivot there (or to the top-right, with the pivot there, for
// a row that runs leftwards from the right edge). Runs late in the frame, so children added
// during the frame are placed before it is drawn.
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

enum class StackDirection { Vertical, Horizontal };

template <>
struct EnumNames<StackDirection> {
  static constexpr std::array<std::pair<StackDirection, std::string_view>, 2> entries{{
      {StackDirection::Vertical, "Vertical"},
      {StackDirection::Horizontal, "Horizontal"},
  }};
};

class StackLayout : public Component {
 public:
  // Hooks
  void onLateFrame() override;

  // Places the children now.
  void Arrange();

  static void Describe(TypeBuilder<StackLayout>& type);

  StackDirection direction = StackDirection::Vertical;
  // On a screen taller than wide a column is laid out as a row and a row as a column: a side
  // column of the HUD becomes a top row on a phone held upright, where the sides are narrow.
  bool turnsOnTallScreens = false;
  float spacing = 0.0f;

  // The direction used on a screen of this size.
  StackDirection DirectionFor(Vec2 screenSize) const;
};

}  // namespace engine
