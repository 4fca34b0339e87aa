/*
 * Turns an alignment into fractions of the free space and positions a block with them.
 */
#include "engine/ui/Text.hpp"

namespace engine {

// Relies on the enum listing three columns per row from the top: MiddleRight is 5, so column 2 and
// row 1 give (1, 0.5).
Vec2 AlignmentFractions(TextAlignment alignment) {
  const int index = static_cast<int>(alignment);
  const float across[3] = {0.0f, 0.5f, 1.0f};
  const float up[3] = {1.0f, 0.5f, 0.0f};  // upper, middle, lower rows
  return {across[index % 3], up[index / 3]};
}

Vec2 AlignBlock(TextAlignment alignment, const UiRect& area, Vec2 blockSize) {
  // A block 40 wide centred in 100 starts 30 in.
  return area.position + (area.size - blockSize) * AlignmentFractions(alignment);
}

void Text::Describe(TypeBuilder<Text>& type) {
  type.Name("Text");
  type.Inherit<UiGraphic>();
  type.Field("text", &Text::text);
  type.Field("fontSize", &Text::fontSize);
  type.Field("bold", &Text::bold);
  type.Field("alignment", &Text::alignment);
  type.Field("effect", &Text::effect);
  type.Field("effectColor", &Text::effectColor);
  type.Field("effectDistance", &Text::effectDistance);
  type.Field("wrap", &Text::wrap);
}

}  // namespace engine
