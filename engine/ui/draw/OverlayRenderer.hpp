#pragma once
// Draws the overlay over the 3D frame with Dear ImGui's draw lists: world labels, then every
// active canvas tree on top of them, then (F1) the developer inspector. The window and GL
// context come in as opaque pointers so the overlay needs nothing from the render layer.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "engine/ui/draw/OverlayFrameStats.hpp"

namespace engine {

class OverlayFonts;
class UiSystem;
class World;

class OverlayRenderer {
 public:
  static constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";

  // Sets up ImGui (no ini file) on an SDL_Window* and its SDL_GLContext, current on this thread.
  // `fontPath` is a folder with DejaVuSans-Bold.ttf and DejaVuSans.ttf (or one font file); when
  // they cannot be read, text uses ImGui's built-in font after one warning. Null, with `error`
  // set, when ImGui cannot start on that window.
  static std::unique_ptr<OverlayRenderer> Create(void* sdlWindow, void* glContext, const std::filesystem::path& fontPath,
                                                 std::string& error);
  // The same with fonts whose bake (OverlayFonts::Start) began earlier, so it could overlap the
  // window's start-up.
  static std::unique_ptr<OverlayRenderer> Create(void* sdlWindow, void* glContext, std::unique_ptr<OverlayFonts> fonts,
                                                 std::string& error);
  ~OverlayRenderer();
  OverlayRenderer(const OverlayRenderer&) = delete;
  OverlayRenderer& operator=(const OverlayRenderer&) = delete;

  // Events
  // Hands an SDL_Event to ImGui; F1 shows or hides the inspector. With `ui`, typed text,
  // Backspace and Return go to its selected input field. True when ImGui keeps the event.
  bool ProcessEvent(const void* sdlEvent, UiSystem* ui = nullptr);

  // Drawing
  // One overlay frame into the current framebuffer, `screenSize` in pixels. Also tells the
  // world's UiSystem whether the inspector holds the mouse.
  void Draw(World& world, Vec2 screenSize, const ScreenProjection& projection);

  // Inspector
  void SetInspectorVisible(bool visible);
  bool inspectorVisible() const;
  bool usesBuiltInFont() const;
  const OverlayFrameStats& lastFrame() const;

 private:
  struct State;
  explicit OverlayRenderer(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace engine
