#pragma once
// Draws a mesh with a material at its object's placement. Changing material() changes this
// object only (it is a copy made on first use); the shared asset stays as the file says.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class RenderScene;

class MeshRenderer : public Component {
 public:
  static void Describe(TypeBuilder<MeshRenderer>& type);
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // Material
  // This object's own copy of its material, made on the first call.
  Material& material();
  // The material asset as loaded (or the default when none is set).
  const Material& sharedMaterial() const;
  // Replaces the material and drops this object's own copy.
  void SetMaterial(AssetRef<Material> material);
  bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
  // What is drawn: the own copy when there is one, else the shared material.
  const Material& drawnMaterial() const { return ownMaterial_ ? *ownMaterial_ : sharedMaterial(); }

  // Fields
  AssetRef<Mesh> mesh;
  AssetRef<Material> materialAsset;  // "material" in scene files
  bool castShadow = true;
  bool visible = true;

 private:
  friend class RenderScene;
  std::unique_ptr<Material> ownMaterial_;
  int renderSceneSlot_ = -1;
};

}  // namespace engine
