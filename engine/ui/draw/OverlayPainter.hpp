#pragma once
// Turns canvases and world labels into ImGui draw-list shapes. Our rectangles have their origin
// bottom-left in framebuffer pixels; ImGui's y runs down in window points: ToImGui converts,
// and nothing else does.
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/WorldLabel.hpp"

namespace engine {

class Canvas;
class Image;
class InputField;
class Object;
class OutlinePass;
class OverlayFonts;
class Panel;
class Sprite;
class SpriteTextures;
class UiSystem;

class OverlayPainter {
 public:
  // Without an outline pass, outlined text is drawn as eight offset copies under the text.
  OverlayPainter(OverlayFonts& fonts, SpriteTextures& textures, OutlinePass* outline = nullptr)
      : fonts_(fonts), textures_(textures), outline_(outline) {}

  // Painting
  void Begin(ImDrawList& list, Vec2 screenSize, Vec2 framebufferScale, const UiSystem* ui);
  void PaintCanvas(const Canvas& canvas);
  // Farthest first, so nearer labels cover farther ones.
  void PaintLabels(const std::vector<WorldLabel*>& labels, const ScreenProjection& project,
                   const std::vector<UiRect>& shields = {});

  struct TextStyle {
    float pixels = 0.0f;
    bool bold = true;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Color color{1.0f};
    TextEffect effect = TextEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    float effectPixels = 0.0f;
    bool wrap = false;
  };
  void PaintText(const std::string& text, const UiRect& rect, const TextStyle& style);
  static std::string WrapAtSpaces(const std::string& text, ImFont* font, float size, float width);

 private:
  void PaintObject(const Object& object, float scale);
  void PaintPanel(const Panel& panel, const UiRect& rect, Color tint, float scale);
  // `sprite` stands in for the image's own (a disabled button's swap); `angle` turns the picture
  // about the rectangle's centre, in radians, counter-clockwise on the screen.
  void PaintImage(const Image& image, const UiRect& rect, Color tint, const std::shared_ptr<Sprite>* sprite, float angle);
  void PaintRoundedRect(ImVec2 min, ImVec2 max, ImU32 color, float rounding);
  void PaintRotatedImage(ImTextureID texture, const UiRect& rect, float angle, ImU32 color);
  void PaintRadialFill(ImTextureID texture, ImVec2 min, ImVec2 max, float fill, ImU32 color);
  void PaintInputField(const InputField& field, const UiRect& rect, float scale);
  void PaintLabel(const WorldLabel& label, const WorldLabelPlacement& placement);
  void PaintTextLines(const std::string& text, ImFont* font, float size, ImVec2 topLeft, float width,
                      float alignX, ImU32 color, ImVec2 offset);

  ImVec2 ToImGui(Vec2 point) const;
  float ToImGuiLength(float pixels) const { return pixels / framebufferScale_.y; }
  // ImGui's top-left and bottom-right corners of a rectangle.
  std::pair<ImVec2, ImVec2> ToImGui(const UiRect& rect) const;

  OverlayFonts& fonts_;
  SpriteTextures& textures_;
  OutlinePass* outline_ = nullptr;
  ImDrawList* list_ = nullptr;
  Vec2 screenSize_{1.0f};
  Vec2 framebufferScale_{1.0f};
  const UiSystem* ui_ = nullptr;
};

ImU32 ToImColor(const Color& color);

}  // namespace engine
