/*
 * Links a renderer to the world's RenderScene while enabled and decides which material it owns. A
 * private copy is made only when material() is called; until then the shared asset or the default
 * is drawn.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/World.hpp"
#include "engine/render/RenderScene.hpp"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
  type.Name("MeshRenderer");
  type.Field("mesh", &MeshRenderer::mesh);
  // Only the shared asset is registered; the private copy is not a field.
  type.Field("material", &MeshRenderer::materialAsset);
  type.Field("castShadow", &MeshRenderer::castShadow);
  type.Field("visible", &MeshRenderer::visible);
}

// A copy gets its own copy of an own material, so the two never share one.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      materialAsset(other.materialAsset),
      castShadow(other.castShadow),
      visible(other.visible),
      ownMaterial_(other.ownMaterial_ ? std::make_unique<Material>(*other.ownMaterial_) : nullptr) {}

void MeshRenderer::onEnabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Add(*this);
}

void MeshRenderer::onDisabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Remove(*this);
}

Material& MeshRenderer::material() {
  // Later changes to the shared asset no longer reach this object once the copy exists.
  if (!ownMaterial_) ownMaterial_ = std::make_unique<Material>(sharedMaterial());
  return *ownMaterial_;
}

const Material& MeshRenderer::sharedMaterial() const {
  return materialAsset ? *materialAsset.asset : Material::Default();
}

void MeshRenderer::SetMaterial(AssetRef<Material> material) {
  materialAsset = std::move(material);
  // References obtained earlier from material() to the private copy dangle after this.
  ownMaterial_.reset();
}

}  // namespace engine
