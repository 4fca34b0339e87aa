#pragma once
// The sun: a directional light shining along its object's forward, plus the ambient colour that
// lifts the faces it does not reach.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class RenderScene;

class Light : public Component {
 public:
  static void Describe(TypeBuilder<Light>& type);
  Light() = default;
  Light(const Light& other);

  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // The direction the light travels in (world space).
  Vec3 direction() const { return transform().forward(); }

  // Fields
  Color color{1.0f, 0.97f, 0.90f, 1.0f};
  float intensity = 0.5f;
  Color ambientColor{0.56f, 0.59f, 0.66f, 1.0f};

 private:
  friend class RenderScene;
  int renderSceneSlot_ = -1;
};

}  // namespace engine
