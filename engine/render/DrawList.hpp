#pragma once
// What one frame draws, gathered from the RenderScene without touching GL: renderers grouped by
// mesh (and see-through or not) with a model matrix and colour per instance, so each group is
// one instanced draw (small far round meshes switch to their coarse stand-in); one soft blob
// shadow per casting thing; particle discs; the camera and the light. The GL renderer only
// uploads and draws this. The arrays keep their capacity from frame to frame, so a steady scene
// allocates nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Camera;
class Mesh;
class Object;
class RenderScene;

// Laid out as the GL instance buffer reads it.
struct InstanceData {
  Mat4 model{1.0f};
  Color color{1.0f};
  Vec4 emission{0.0f};  // rgb glow; w is 1 for unlit
};

struct DrawGroup {
  const Mesh* mesh = nullptr;
  bool transparent = false;
  std::vector<InstanceData> instances;
};

// A soft dark disc on the ground: centre, darkness 0..1, half sizes along x and z.
struct ShadowBlob {
  Vec3 center{0.0f};
  float strength = 0.0f;
  Vec2 radii{0.0f};
};

struct ParticleInstance {
  Vec3 position{0.0f};
  float size = 0.0f;
  Color color{1.0f};
};

struct DrawView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  Color clearColor{0.55f, 0.80f, 0.98f, 1.0f};
  float farClip = 200.0f;
};

struct DrawLight {
  Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec3 color{0.5f};                   // colour times intensity
  Vec3 ambient{0.56f, 0.59f, 0.66f};
};

class DrawList {
 public:
  void Build(const RenderScene& scene, const Camera& camera, Vec2 viewportSize);

  // Queries
  const DrawView& view() const { return view_; }
  const DrawLight& light() const { return light_; }
  // Groups with instances this frame: opaque ones (the ground last), then see-through ones.
  const std::vector<const DrawGroup*>& groups() const { return active_; }
  const std::vector<ShadowBlob>& shadows() const { return shadows_; }
  const std::vector<ParticleInstance>& particles() const { return particles_; }
  std::size_t instanceCount() const { return instanceCount_; }
  // Renderers left out because they were outside the view.
  std::size_t culledCount() const { return culledCount_; }

 private:
  struct Ground {
    Vec2 min, max;
    float height;
  };
  struct Box {
    Vec3 min, max;
  };
  struct Caster {
    Box box;
    const Object* object;
  };
  // The casting parts below one object, found by open addressing; slots of earlier frames read
  // as empty, so clearing frees and touches nothing.
  struct SubtreeSlot {
    const Object* object = nullptr;
    std::uint32_t frame = 0;
    Box box;
    int shadow = -1;
  };

  DrawGroup& GroupFor(const Mesh& mesh, bool transparent);
  void GatherRenderers(const RenderScene& scene);
  void OrderGroups();
  void MergeCasters();
  SubtreeSlot& SlotOf(const Object* object);
  void PlaceShadows();
  void GatherParticles(const RenderScene& scene);
  bool IsVisible(const Vec3& center, float radius) const;

  DrawView view_;
  DrawLight light_;
  Vec3 forward_{0.0f, 0.0f, 1.0f};
  float pixelsPerUnitAtOne_ = 1.0f;
  Vec4 frustum_[6];
  std::vector<std::unique_ptr<DrawGroup>> store_;
  std::unordered_map<std::uint64_t, std::size_t> groupOf_;
  std::vector<const DrawGroup*> active_;
  std::vector<Ground> grounds_;
  std::vector<Caster> casters_;
  std::vector<SubtreeSlot> subtrees_;
  std::uint32_t frame_ = 0;
  std::vector<Box> shadowBoxes_;
  std::vector<ShadowBlob> shadows_;
  std::vector<ParticleInstance> particles_;
  std::size_t instanceCount_ = 0;
  std::size_t culledCount_ = 0;
};

}  // namespace engine
