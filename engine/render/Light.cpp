/*
 * Registers the light's fields and keeps the world's RenderScene informed: enabling adds the
 * light, disabling removes it, and without a RenderScene both do nothing.
 */
#include "engine/render/Light.hpp"

#include "engine/core/World.hpp"
#include "engine/render/RenderScene.hpp"

namespace engine {

void Light::Describe(TypeBuilder<Light>& type) {
  type.Name("Light");
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("ambientColor", &Light::ambientColor);
}

// The slot index stays at -1, so a copy never claims its source's slot.
Light::Light(const Light& other)
    : Component(other), color(other.color), intensity(other.intensity), ambientColor(other.ambientColor) {}

void Light::onEnabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Add(*this);
}

void Light::onDisabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Remove(*this);
}

}  // namespace engine
