#pragma once
// The service listing what there is to draw: renderers, lights, particle systems and cameras
// register themselves while enabled, so drawing never walks the object tree.
//
// The host provides it before loading scenes (Attach also lists components enabled earlier) and
// keeps it alive at least as long as the world: declare it before the World.
#include <vector>

#include "engine/core/Handle.hpp"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class World;

class RenderScene {
 public:
  RenderScene() = default;
  RenderScene(const RenderScene&) = delete;
  RenderScene& operator=(const RenderScene&) = delete;

  // Provides this service to `world` and lists the components already enabled in it.
  void Attach(World& world);

  // Membership (called by the components from onEnabled / onDisabled)
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(ParticleSystem& particles);
  void Remove(ParticleSystem& particles);

  // Cameras and lights stay in the order of enabling (the first one wins); renderers and
  // particle systems in no particular order. Entries of a world torn down without hooks read
  // as null.
  const std::vector<Handle<MeshRenderer>>& renderers() const { return renderers_; }
  const std::vector<Handle<Camera>>& cameras() const { return cameras_; }
  const std::vector<Handle<Light>>& lights() const { return lights_; }
  const std::vector<Handle<ParticleSystem>>& particleSystems() const { return particleSystems_; }
  // The first enabled light, or null.
  Light* MainLight() const;

 private:
  template <class T>
  static void AddTo(std::vector<Handle<T>>& list, T& member);
  template <class T>
  static void RemoveFrom(std::vector<Handle<T>>& list, T& member, bool keepOrder);

  std::vector<Handle<MeshRenderer>> renderers_;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<Light>> lights_;
  std::vector<Handle<ParticleSystem>> particleSystems_;
};

}  // namespace engine
