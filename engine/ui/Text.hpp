#pragma once
// A text drawn inside its rectangle with the overlay font.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/UiGraphic.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array<std::pair<TextAlignment, std::string_view>, 9> entries{{
      {TextAlignment::UpperLeft, "UpperLeft"},
      {TextAlignment::UpperCenter, "UpperCenter"},
      {TextAlignment::UpperRight, "UpperRight"},
      {TextAlignment::MiddleLeft, "MiddleLeft"},
      {TextAlignment::MiddleCenter, "MiddleCenter"},
      {TextAlignment::MiddleRight, "MiddleRight"},
      {TextAlignment::LowerLeft, "LowerLeft"},
      {TextAlignment::LowerCenter, "LowerCenter"},
      {TextAlignment::LowerRight, "LowerRight"},
  }};
};

// Keeps a light text readable over a busy 3D scene.
enum class TextEffect { None, Shadow, Outline };

template <>
struct EnumNames<TextEffect> {
  static constexpr std::array<std::pair<TextEffect, std::string_view>, 3> entries{{
      {TextEffect::None, "None"},
      {TextEffect::Shadow, "Shadow"},
      {TextEffect::Outline, "Outline"},
  }};
};

// Where inside the rectangle an aligned block sits: (0, 0) bottom-left, (1, 1) top-right.
Vec2 AlignmentFractions(TextAlignment alignment);
// The bottom-left corner of a block of `blockSize` aligned inside `area`.
Vec2 AlignBlock(TextAlignment alignment, const UiRect& area, Vec2 blockSize);

class Text : public UiGraphic {
 public:
  static void Describe(TypeBuilder<Text>& type);

  std::string text;
  float fontSize = 36.0f;  // canvas units
  bool bold = true;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  TextEffect effect = TextEffect::None;
  Color effectColor{0.0f, 0.0f, 0.0f, 0.8f};
  float effectDistance = 2.0f;  // canvas units
  // Lines wider than the rectangle break at spaces, so one text fits a narrow screen too.
  bool wrap = false;
};

}  // namespace engine
