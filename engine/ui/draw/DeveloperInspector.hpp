#pragma once
// A developer window (F1) listing the scene tree and, for the chosen object, each component's
// fields as its field table writes them.
#include "engine/core/Handle.hpp"

namespace engine {

class Object;
class World;

class DeveloperInspector {
 public:
  // Drawing (inside an ImGui frame)
  void Draw(World& world);

  // Visibility
  void Toggle() { visible_ = !visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }

 private:
  void DrawTree(Object& object);
  void DrawComponents(Object& object);

  Handle<Object> chosen_;
  bool visible_ = false;
};

}  // namespace engine
