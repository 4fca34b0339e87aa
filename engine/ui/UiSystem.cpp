/*
 * Turns pointer positions into presses, clicks and denials, and gathers the canvases and labels to
 * draw. SetPointer looks up the press target under a pointer, and only a change of its down state
 * leads on to Press or Release. A lookup walks the elements from the topmost down, then climbs
 * from the hit to a button or input field. Objects, canvases and labels are kept as handles and
 * tested before use, because they can disappear between frames.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/ui/LabelShield.hpp"
#include "engine/ui/UiGraphic.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiGraphic.hpp"
#include "engine/ui/WorldLabel.hpp"

namespace engine {

namespace {

// A button or input field is hit by its rectangle alone, even when its graphics are disabled or
// ignore pointers. Other objects need an enabled graphic that is a raycast target.
bool IsHitTarget(const Object& object) {
  if (!object.GetComponent<RectTransform>()) return false;
  if (object.GetComponent<Button>() || object.GetComponent<InputField>()) return true;
  for (const auto& component : object.components()) {
    if (const auto* graphic = ComponentAs<UiGraphic>(component.get()); graphic && graphic->enabled && graphic->raycastTarget) return true;
  }
  return false;
}

void CollectActive(Object& object, std::vector<Object*>& out) {
  // An inactive object ends the descent, so its whole subtree is left out.
  if (!object.activeInHierarchy()) return;
  out.push_back(&object);
  for (Object* child : object.children()) CollectActive(*child, out);
}

// A press on an element goes to the nearest button or input field at or above it.
Object* PressTargetOf(Object* hit) {
  for (Object* at = hit; at; at = at->parent()) {
    if (at->GetComponent<Button>() || at->GetComponent<InputField>()) return at;
    // The root canvas is tested itself before the climb stops there, so a button on an object
    // above it never takes the press.
    if (auto* canvas = at->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
  }
  return nullptr;
}

// Checked again at release, because a target can be switched off or made non-interactable while it
// is held.
bool AcceptsPress(Object* target) {
  if (!target || !target->activeInHierarchy()) return false;
  if (const auto* button = target->GetComponent<Button>()) return button->IsInteractable();
  return target->GetComponent<InputField>() != nullptr;
}

template <class T>
void AddUnique(std::vector<Handle<T>>& list, T& item) {
  // Entries whose item is gone are swept out on each add, so they do not pile up.
  std::erase_if(list, [](const Handle<T>& entry) { return !entry; });
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveItem(std::vector<Handle<T>>& list, T& item) {
  std::erase_if(list, [&item](const Handle<T>& entry) { return !entry || entry.get() == &item; });
}

}  // namespace

std::vector<Object*> DrawOrder(const Canvas& canvas) {
  std::vector<Object*> order;
  CollectActive(canvas.object(), order);
  return order;
}

UiSystem::UiSystem(World& world) : world_(&world) {
  world.AddSystem(*this);
  world.Provide<UiSystem>(*this);
  // Labels enabled before this system existed found none to join, so they are picked up here.
  // AddUnique keeps repeated adds from listing an item twice.
  AdoptExisting(world);
}

UiSystem::~UiSystem() {
  // If the world went first, world_ no longer points to anything and must not be used.
  if (!World::Exists(world_)) return;
  world_->RemoveSystem(*this);
  // Another UiSystem may have been provided since; only this one's own entry is withdrawn.
  if (world_->Find<UiSystem>() == this) world_->Withdraw<UiSystem>();
}

void UiSystem::AdoptExisting(World& world) {
  for (Object* root : world.roots()) {
    for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) AddCanvas(*canvas);
    for (WorldLabel* label : root->GetComponentsInChildren<WorldLabel>()) AddLabel(*label);
  }
}

void UiSystem::BeginFrame(float) {
  for (auto& [id, pointer] : pointers_) {
    pointer.hovered = Handle<Object>(immediateModeActive_ ? nullptr : PressTargetAt(pointer.position));
  }
}

// Keeps each side at one pixel or more: (0, 600) is stored as (1, 600).
void UiSystem::SetScreenSize(Vec2 pixels) { screenSize_ = glm::max(pixels, Vec2(1.0f)); }

// Zero, negative and NaN ratios all fail the comparison and become 1.
void UiSystem::SetPixelRatio(float ratio) { pixelRatio_ = ratio > 0.0f ? ratio : 1.0f; }

// ---- Pointers -----------------------------------------------------------------------------

void UiSystem::SetPointer(int pointerId, Vec2 position, bool down) {
  // The first report of an id creates its pointer in the up state, so a touch that starts down
  // counts as a press.
  Pointer& pointer = pointers_[pointerId];
  pointer.position = position;
  // Refreshed before the down state is handled, since Press and Release both read it.
  pointer.hovered = Handle<Object>(immediateModeActive_ ? nullptr : PressTargetAt(position));
  if (down && !pointer.down) {
    pointer.down = true;
    Press(pointer);
  } else if (!down && pointer.down) {
    pointer.down = false;
    Release(pointer);
  }
}

void UiSystem::RemovePointer(int pointerId) { pointers_.erase(pointerId); }

void UiSystem::Press(Pointer& pointer) {
  // The pointer's pressed handle stays empty, so the matching release cannot click even if the
  // tools have let go by then.
  if (immediateModeActive_) return;
  Object* target = pointer.hovered.get();
  if (!AcceptsPress(target)) {
    Deny(target);
    target = nullptr;
  }
  pointer.pressed = Handle<Object>(target);
  // A press on empty space or on a refused target clears the selection, so typing no longer
  // reaches the earlier field.
  selected_ = Handle<Object>(target);
}

void UiSystem::Deny(Object* target) {
  if (!target || !target->activeInHierarchy()) return;
  Button* button = target->GetComponent<Button>();
  if (!button) return;
  // Listeners of the button may destroy its object. The token, taken beforehand, tells whether the
  // button can still be passed on.
  const LifeTokenPtr alive = target->lifeToken();
  button->Deny();
  if (alive->alive) onButtonDenied.Invoke(*button);
}

void UiSystem::Release(Pointer& pointer) {
  Object* pressed = pointer.pressed.get();
  // Cleared before Click runs, so its listeners find no press still held.
  pointer.pressed.Reset();
  // Sliding off the target, or the target being disabled or destroyed meanwhile, drops the click.
  if (!pressed || pressed != pointer.hovered.get() || !AcceptsPress(pressed)) return;
  if (auto* button = pressed->GetComponent<Button>()) button->Click();
}

bool UiSystem::IsPointerOverUi(Vec2 position) const { return immediateModeActive_ || HitTest(position) != nullptr; }

bool UiSystem::IsPointerOverUi(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && IsPointerOverUi(it->second.position);
}

// ---- Hits ---------------------------------------------------------------------------------

Object* UiSystem::HitTest(Vec2 position) const {
  const std::vector<Canvas*> canvases = Canvases();
  // Both walks run backwards because what is drawn last lies on top.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    const std::vector<Object*> order = DrawOrder(**canvas);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      if (IsHitTarget(**it) && ScreenRectOf(**it, screenSize_).Contains(position)) return *it;
    }
  }
  return nullptr;
}

Object* UiSystem::PressTargetAt(Vec2 position) const { return PressTargetOf(HitTest(position)); }

ButtonState UiSystem::StateOf(const Button& button) const {
  if (!button.IsInteractable()) return ButtonState::Disabled;
  bool hovered = false;
  for (const auto& [id, pointer] : pointers_) {
    // The press survives sliding off: the button stops looking pressed, and looks pressed again
    // once the pointer returns.
    if (pointer.hovered.get() != &button.object()) continue;
    if (pointer.down && pointer.pressed.get() == &button.object()) return ButtonState::Pressed;
    // Only the mouse hovers, and only while its button is up, so touches never leave a button
    // highlighted.
    hovered = hovered || (id == kMousePointer && !pointer.down);
  }
  return hovered ? ButtonState::Hover : ButtonState::Normal;
}

// ---- Typing -------------------------------------------------------------------------------

void UiSystem::TypeText(std::string_view utf8) {
  // Text is dropped when the selected object is gone or is no input field.
  if (auto* field = selected_ ? selected_->GetComponent<InputField>() : nullptr) field->AppendText(utf8);
}

void UiSystem::EraseCharacter() {
  if (auto* field = selected_ ? selected_->GetComponent<InputField>() : nullptr) field->EraseLastCharacter();
}

void UiSystem::SubmitText() {
  if (auto* field = selected_ ? selected_->GetComponent<InputField>() : nullptr) field->Submit();
}

// ---- Drawing lists ------------------------------------------------------------------------

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> active;
  for (const Handle<Canvas>& canvas : canvases_) {
    if (canvas && canvas->object().activeInHierarchy() && canvas->IsRootCanvas()) active.push_back(canvas.get());
  }
  // A stable sort keeps canvases of equal sortOrder in the order they were added, so neither
  // drawing nor hits change between calls.
  std::stable_sort(active.begin(), active.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return active;
}

std::vector<WorldLabel*> UiSystem::Labels() const {
  std::vector<WorldLabel*> active;
  for (const Handle<WorldLabel>& label : labels_) {
    if (label && label->object().activeInHierarchy()) active.push_back(label.get());
  }
  return active;
}

std::vector<UiRect> UiSystem::LabelShieldRects() const {
  std::vector<UiRect> rects;
  for (const Canvas* canvas : Canvases()) {
    for (const LabelShield* shield : canvas->object().GetComponentsInChildren<LabelShield>()) {
      for (const UiGraphic* graphic : shield->object().GetComponentsInChildren<UiGraphic>()) {
        if (!graphic->enabled) continue;
        const UiRect rect = ScreenRectOf(graphic->object(), screenSize_);
        // A rectangle without area covers nothing a label would have to avoid.
        if (rect.size.x > 0.0f && rect.size.y > 0.0f) rects.push_back(rect);
      }
    }
  }
  return rects;
}

void UiSystem::AddCanvas(Canvas& canvas) { AddUnique(canvases_, canvas); }
void UiSystem::RemoveCanvas(Canvas& canvas) { RemoveItem(canvases_, canvas); }
void UiSystem::AddLabel(WorldLabel& label) { AddUnique(labels_, label); }
void UiSystem::RemoveLabel(WorldLabel& label) { RemoveItem(labels_, label); }

}  // namespace engine
