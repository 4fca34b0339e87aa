#pragma once
// The overlay's event system: the screen size, the pointers (mouse and touches) the app feeds
// each frame, hit testing, clicks, the selected object, and the canvases and world labels to
// draw. Everything here runs headless, so scripted clicks work without a window.
//
// Screen positions are pixels with the origin at the bottom-left, like a camera's
// WorldToScreenPoint. Construct it after its world and destroy it before (declaring it after
// the world in one scope does both).
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"

namespace engine {

class Canvas;
class WorldLabel;

class UiSystem : public WorldSystem {
 public:
  static constexpr int kMousePointer = -1;
  static constexpr Vec2 kDefaultScreenSize{1080.0f, 1920.0f};

  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Hooks
  // Elements may have moved under a still pointer since the last frame.
  void BeginFrame(float deltaTime) override;

  // Screen, in drawing-surface pixels; the pixel ratio is those pixels per logical pixel (the
  // window's points, a browser's CSS pixels), what sizes meant for the eye are measured in.
  void SetScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screenSize_; }
  void SetPixelRatio(float ratio);
  float pixelRatio() const { return pixelRatio_; }

  // Pointers: the mouse is kMousePointer, a touch its finger id. Going down over an element
  // presses it; going up over the same interactable button clicks it. Going down over a button
  // that is not interactable denies it: its onDeniedEvent, then onButtonDenied, run.
  void SetPointer(int pointerId, Vec2 position, bool down);
  // A touch that ended or was cancelled; a press it held is dropped without a click.
  void RemovePointer(int pointerId);
  bool IsPointerOverUi(Vec2 position) const;
  bool IsPointerOverUi(int pointerId) const;

  // Hits
  // The topmost active element under a point (reverse draw order), or null.
  Object* HitTest(Vec2 position) const;
  // The button or input field that takes a press at that point, or null.
  Object* PressTargetAt(Vec2 position) const;
  ButtonState StateOf(const Button& button) const;

  // Every denied button of the overlay, for feedback that applies to all of them.
  UiEvent<Button&> onButtonDenied;

  // Selection: the element last pressed, or whatever code selected
  Object* selectedObject() const { return selected_.get(); }
  void SetSelectedObject(Object* object) { selected_ = Handle<Object>(object); }

  // Typing goes to the selected input field, if any.
  void TypeText(std::string_view utf8);
  void EraseCharacter();
  void SubmitText();

  // Immediate-mode tools (the developer inspector) hold the mouse: the overlay ignores presses
  // and every pointer counts as over the UI.
  void SetImmediateModeActive(bool active) { immediateModeActive_ = active; }
  bool immediateModeActive() const { return immediateModeActive_; }

  // Drawing lists
  // Active root canvases, lowest sortOrder first (the order they are drawn in).
  std::vector<Canvas*> Canvases() const;
  std::vector<WorldLabel*> Labels() const;
  // Screen rectangles (pixels) of the shown graphics that world labels keep clear of: those at or
  // under an active LabelShield.
  std::vector<UiRect> LabelShieldRects() const;

  // Called by Canvas and WorldLabel
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddLabel(WorldLabel& label);
  void RemoveLabel(WorldLabel& label);

 private:
  struct Pointer {
    Vec2 position{0.0f};
    bool down = false;
    Handle<Object> hovered;  // press target under the pointer
    Handle<Object> pressed;  // press target it went down on
  };

  void Press(Pointer& pointer);
  void Release(Pointer& pointer);
  void Deny(Object* target);
  void AdoptExisting(World& world);

  World* world_;
  Vec2 screenSize_ = kDefaultScreenSize;
  float pixelRatio_ = 1.0f;
  std::map<int, Pointer> pointers_;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Handle<WorldLabel>> labels_;
  Handle<Object> selected_;
  bool immediateModeActive_ = false;
};

// Every active element of a canvas tree in draw order: an object before its children.
std::vector<Object*> DrawOrder(const Canvas& canvas);

}  // namespace engine
