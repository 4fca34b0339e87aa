#include "engine/render/DrawList.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderScene.hpp"

namespace engine {

namespace {
constexpr float kShadowDarkness = 0.5f;
constexpr float kShadowFadeHeight = 5.0f;  // a caster this far above the ground casts nothing
constexpr float kGroundSlack = 0.05f;
constexpr float kFlatness = 0.05f;  // height over width below which a renderer counts as ground
constexpr float kShadowSunShift = 0.3f;  // of the caster's top height, along the sun's slope
constexpr float kShadowRoundness = 0.6f;  // the short side of a shadow is at least this much of the long
constexpr float kShadowMinRadius = 0.12f;
constexpr float kShadowMergeSize = 3.0f;  // metres across the footprint of one thing's shadow
// Both are read from GL buffer textures, which GL 3.3 guarantees 65536 texels of (two each).
constexpr std::size_t kMaxParticles = 20000;
constexpr std::size_t kMaxShadows = 20000;
constexpr float kLowDetailPixels = 9.0f;  // on-screen radius below which a low-detail stand-in is drawn

// The axis-aligned half sizes of a box of half sizes `extents` after `model`.
Vec3 WorldExtents(const Mat4& model, const Vec3& extents) {
  const glm::mat3 m(model);
  return glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y + glm::abs(m[2]) * extents.z;
}
}  // namespace

void DrawList::Build(const RenderScene& scene, const Camera& camera, Vec2 viewportSize) {
  const Transform& eye = camera.transform();
  view_.view = camera.ViewMatrix();
  view_.projection = camera.ProjectionMatrix(viewportSize.x / std::max(viewportSize.y, 1.0f));
  view_.viewProjection = view_.projection * view_.view;
  view_.position = eye.position();
  view_.right = eye.right();
  view_.up = eye.up();
  view_.clearColor = camera.clearColor;
  view_.farClip = camera.farClip;
  forward_ = eye.forward();
  pixelsPerUnitAtOne_ = view_.projection[1][1] * viewportSize.y * 0.5f;

  // Planes of the view volume (Gribb-Hartmann), normalised so distances are in metres.
  const Mat4& m = view_.viewProjection;
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
      row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (int i = 0; i < 6; ++i) frustum_[i] = planes[i] / glm::length(Vec3(planes[i]));

  if (const Light* sun = scene.MainLight()) {
    light_.direction = Normalized(sun->direction());
    light_.color = Vec3(sun->color) * sun->intensity;
    light_.ambient = Vec3(sun->ambientColor);
  } else {
    light_ = DrawLight{};
    light_.direction = Normalized(Vec3(0.35f, -1.0f, 0.55f));
  }

  GatherRenderers(scene);
  MergeCasters();
  PlaceShadows();
  GatherParticles(scene);
}

DrawGroup& DrawList::GroupFor(const Mesh& mesh, bool transparent) {
  const std::uint64_t key = mesh.id() * 2 + (transparent ? 1 : 0);
  auto [it, added] = groupOf_.try_emplace(key, store_.size());
  if (added) {
    store_.push_back(std::make_unique<DrawGroup>());
    store_.back()->transparent = transparent;
  }
  DrawGroup& group = *store_[it->second];
  group.mesh = &mesh;
  return group;
}

void DrawList::GatherRenderers(const RenderScene& scene) {
  for (auto& group : store_) group->instances.clear();
  grounds_.clear();
  casters_.clear();
  instanceCount_ = 0;
  culledCount_ = 0;
  // Consecutive renderers often share a mesh; remember the last group looked up.
  const Mesh* lastMesh = nullptr;
  bool lastTransparent = false;
  DrawGroup* lastGroup = nullptr;
  for (const Handle<MeshRenderer>& handle : scene.renderers()) {
    const MeshRenderer* renderer = handle.get();
    if (!renderer || !renderer->visible) continue;
    const Mesh* mesh = renderer->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    const Material& material = renderer->drawnMaterial();
    const Mat4& model = renderer->object().transform().LocalToWorld();
    const Vec3 center = Vec3(model * Vec4(mesh->boundsCenter(), 1.0f));
    const Vec3 extents = WorldExtents(model, mesh->boundsExtents());

    // Anything lying flat (a plane, a squashed disc of mulch, a thin floor board) is ground for
    // the shadows of others; planes and quads standing up cast none themselves.
    if (extents.y < kFlatness * std::max(extents.x, extents.z)) {
      grounds_.push_back({Vec2(center.x - extents.x, center.z - extents.z), Vec2(center.x + extents.x, center.z + extents.z),
                          center.y + extents.y});
    } else if (renderer->castShadow && !mesh->IsFlat()) {
      casters_.push_back({{center - extents, center + extents}, &renderer->object()});
    }

    if (!IsVisible(center, glm::length(extents))) {
      ++culledCount_;
      continue;
    }
    // Far and small: the coarse stand-in looks the same at a fraction of the triangles.
    if (mesh->lowDetail) {
      const float depth = glm::dot(center - view_.position, forward_);
      const float largest = std::max(extents.x, std::max(extents.y, extents.z));
      if (depth > 0.0f && largest * pixelsPerUnitAtOne_ < kLowDetailPixels * depth) mesh = mesh->lowDetail.get();
    }
    const bool transparent = material.IsTransparent();
    if (mesh != lastMesh || transparent != lastTransparent || !lastGroup) {
      lastGroup = &GroupFor(*mesh, transparent);
      lastMesh = mesh;
      lastTransparent = transparent;
    }
    lastGroup->instances.push_back({model, material.color, Vec4(Vec3(material.emission), material.unlit ? 1.0f : 0.0f)});
    ++instanceCount_;
  }
  OrderGroups();
}

// Solid things first, the ground after them (the depth test then skips the ground hidden behind
// them), see-through things last.
void DrawList::OrderGroups() {
  active_.clear();
  auto take = [this](bool transparent, bool flat) {
    for (const auto& group : store_) {
      if (!group->instances.empty() && group->transparent == transparent && group->mesh->IsFlat() == flat) {
        active_.push_back(group.get());
      }
    }
  };
  take(false, false);
  take(false, true);
  take(true, false);
  take(true, true);
}

// One thing, one shadow: the casting parts of a figure, a bush or a tree join into the shadow of
// their highest ancestor whose casting parts still fit a small footprint. Parts of something
// large (a truck, the fence round the yard) keep a shadow each.
void DrawList::MergeCasters() {
  // Room for every ancestor at under half load; slots of earlier frames count as empty.
  std::size_t wanted = 64;
  while (wanted < casters_.size() * 4) wanted *= 2;
  if (subtrees_.size() < wanted) subtrees_.assign(wanted, {});
  if (++frame_ == 0) {
    std::fill(subtrees_.begin(), subtrees_.end(), SubtreeSlot{});
    frame_ = 1;
  }
  for (const Caster& caster : casters_) {
    for (const Object* object = caster.object; object; object = object->parent()) {
      SubtreeSlot& slot = SlotOf(object);
      if (slot.frame != frame_) {
        slot = {object, frame_, caster.box, -1};
      } else {
        slot.box.min = glm::min(slot.box.min, caster.box.min);
        slot.box.max = glm::max(slot.box.max, caster.box.max);
      }
    }
  }
  const auto compact = [](const Box& box) {
    return box.max.x - box.min.x <= kShadowMergeSize && box.max.z - box.min.z <= kShadowMergeSize;
  };
  shadowBoxes_.clear();
  for (const Caster& caster : casters_) {
    SubtreeSlot* owner = nullptr;
    // Subtree boxes only grow going up, so the first one too large ends the climb.
    for (const Object* object = caster.object; object; object = object->parent()) {
      SubtreeSlot& slot = SlotOf(object);
      if (!compact(slot.box)) break;
      owner = &slot;
    }
    if (!owner) {
      shadowBoxes_.push_back(caster.box);
    } else if (owner->shadow < 0) {
      owner->shadow = static_cast<int>(shadowBoxes_.size());
      shadowBoxes_.push_back(owner->box);
    }
  }
}

DrawList::SubtreeSlot& DrawList::SlotOf(const Object* object) {
  const std::size_t mask = subtrees_.size() - 1;
  std::size_t at = (reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
  while (subtrees_[at].frame == frame_ && subtrees_[at].object != object) at = (at + 1) & mask;
  return subtrees_[at];
}

// Each shadow darkens the highest ground below it, fainter and wider the higher its caster
// floats, and nudged away from the sun so tall things read as standing in light. Without any
// ground in the scene the ground is taken to be y = 0.
void DrawList::PlaceShadows() {
  shadows_.clear();
  const Vec3& sun = light_.direction;
  const Vec2 sunSlope = Vec2(sun.x, sun.z) / std::max(-sun.y, 0.5f);
  for (const Box& box : shadowBoxes_) {
    if (shadows_.size() >= kMaxShadows) break;
    const Vec3 center = (box.min + box.max) * 0.5f;
    const Vec3 extents = (box.max - box.min) * 0.5f;
    float groundHeight = grounds_.empty() ? 0.0f : -1e30f;
    for (const Ground& ground : grounds_) {
      const bool under = center.x >= ground.min.x && center.x <= ground.max.x && center.z >= ground.min.y &&
                         center.z <= ground.max.y;
      if (under && ground.height <= box.min.y + kGroundSlack) groundHeight = std::max(groundHeight, ground.height);
    }
    if (groundHeight < -1e29f) continue;
    const float height = std::max(box.min.y - groundHeight, 0.0f);
    const float strength = kShadowDarkness * std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (strength < 0.02f) continue;
    // Rounded, so a thin blade still throws a soft oval.
    Vec2 footprint(extents.x, extents.z);
    footprint = glm::max(footprint, Vec2(std::max(footprint.x, footprint.y) * kShadowRoundness));
    const Vec2 radii = glm::max(footprint * (1.5f + 0.12f * height), Vec2(kShadowMinRadius));
    const Vec2 away = sunSlope * ((height + extents.y) * kShadowSunShift);
    const Vec3 at{center.x + away.x, groundHeight, center.z + away.y};
    if (!IsVisible(at, std::max(radii.x, radii.y))) continue;
    shadows_.push_back({at, strength, radii});
  }
}

void DrawList::GatherParticles(const RenderScene& scene) {
  particles_.clear();
  for (const Handle<ParticleSystem>& handle : scene.particleSystems()) {
    const ParticleSystem* system = handle.get();
    if (!system) continue;
    const auto& pool = system->particles();
    for (int i = 0; i < system->aliveCount() && particles_.size() < kMaxParticles; ++i) {
      particles_.push_back({pool[i].position, system->size, system->ColorOf(pool[i])});
    }
  }
}

bool DrawList::IsVisible(const Vec3& center, float radius) const {
  for (const Vec4& plane : frustum_) {
    if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
  }
  return true;
}

}  // namespace engine
