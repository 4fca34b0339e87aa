#pragma once
// The size of the drawing surface in pixels. The renderer keeps it current; headless runs keep
// the default, so screen-space game code behaves the same with and without a window.
#include "engine/core/Math.hpp"

namespace engine {

class Screen {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = glm::max(size, Vec2(1.0f)); }
  float aspect() const { return size_.x / size_.y; }

 private:
  Vec2 size_{1280.0f, 720.0f};
};

}  // namespace engine
