/*
 * Keeps flat lists of the enabled drawable components. Every member stores its own index in its
 * list, and AddTo and RemoveFrom must keep that index equal to the real position. Cameras and
 * lights close the gap on removal to preserve order, while renderers and particle systems fill it
 * with the last entry. The lists hold handles, so an entry can outlive its component and has to be
 * checked for null.
 */
#include "engine/render/RenderScene.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace engine {

namespace {
template <class T>
void AddIfEnabled(RenderScene& scene, Component& component) {
  // A component of another type casts to null and is skipped, so ListEnabled can offer each
  // component to all four lists.
  if (auto* typed = dynamic_cast<T*>(&component)) scene.Add(*typed);
}

// Stops at an inactive object without visiting its children, since they cannot be active in the
// hierarchy either.
void ListEnabled(RenderScene& scene, Object& object) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    AddIfEnabled<MeshRenderer>(scene, *component);
    AddIfEnabled<Camera>(scene, *component);
    AddIfEnabled<Light>(scene, *component);
    AddIfEnabled<ParticleSystem>(scene, *component);
  }
  for (Object* child : object.children()) ListEnabled(scene, *child);
}
}  // namespace

// The service is provided before the walk; a component that has already added itself is not listed
// twice, because AddTo ignores a member that has a slot.
void RenderScene::Attach(World& world) {
  world.Provide(*this);
  for (Object* root : world.roots()) ListEnabled(*this, *root);
}

// Each member remembers its slot, so leaving is O(1); a member listed already stays listed once.
template <class T>
void RenderScene::AddTo(std::vector<Handle<T>>& list, T& member) {
  if (member.renderSceneSlot_ >= 0) return;
  member.renderSceneSlot_ = static_cast<int>(list.size());
  list.emplace_back(&member);
}

template <class T>
void RenderScene::RemoveFrom(std::vector<Handle<T>>& list, T& member, bool keepOrder) {
  const int slot = member.renderSceneSlot_;
  // Checks that the slot really holds this member, so a repeated removal, or one from a scene that
  // does not list it, changes nothing.
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot].get() != &member) return;
  member.renderSceneSlot_ = -1;
  if (keepOrder) {
    list.erase(list.begin() + slot);
    // Everything behind the gap moved down by one, so those members need their new index. This
    // makes ordered removal linear in the length of the list.
    for (int i = slot; i < static_cast<int>(list.size()); ++i) {
      if (T* moved = list[i].get()) moved->renderSceneSlot_ = i;
    }
    return;
  }
  // With four entries, removing slot 1 moves entry 3 there and sets its index to 1. When the
  // removed entry is itself the last, the size check below skips the update.
  list[slot] = list.back();
  list.pop_back();
  if (slot < static_cast<int>(list.size())) {
    if (T* moved = list[slot].get()) moved->renderSceneSlot_ = slot;
  }
}

void RenderScene::Add(MeshRenderer& renderer) { AddTo(renderers_, renderer); }
void RenderScene::Remove(MeshRenderer& renderer) { RemoveFrom(renderers_, renderer, false); }
void RenderScene::Add(Camera& camera) { AddTo(cameras_, camera); }
void RenderScene::Remove(Camera& camera) { RemoveFrom(cameras_, camera, true); }
void RenderScene::Add(Light& light) { AddTo(lights_, light); }
void RenderScene::Remove(Light& light) { RemoveFrom(lights_, light, true); }
void RenderScene::Add(ParticleSystem& particles) { AddTo(particleSystems_, particles); }
void RenderScene::Remove(ParticleSystem& particles) { RemoveFrom(particleSystems_, particles, false); }

// Skips entries whose light is gone, so the result is the earliest enabled light that still
// exists.
Light* RenderScene::MainLight() const {
  for (const auto& light : lights_) {
    if (Light* alive = light.get()) return alive;
  }
  return nullptr;
}

}  // namespace engine
