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
constexpr float kShadowSunShift = 0.5f;  // of the caster's top height, along the sun's slope
constexpr std::size_t kMaxParticles = 20000;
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

    if (mesh->IsFlat()) {
      if (extents.y < 0.05f * std::max(extents.x, extents.z)) {
        grounds_.push_back({Vec2(center.x - extents.x, center.z - extents.z), Vec2(center.x + extents.x, center.z + extents.z),
                            center.y + extents.y});
      }
    } else if (renderer->castShadow) {
      casters_.push_back({center, extents});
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
  // Solid things first, the ground after them (the depth test then skips the ground hidden
  // behind them), see-through things last.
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

// Each caster darkens the highest ground below it, fainter and wider the higher it floats, and
// nudged away from the sun so tall things read as standing in light. Without any ground in the
// scene the ground is taken to be y = 0.
void DrawList::PlaceShadows() {
  shadows_.clear();
  const Vec3& sun = light_.direction;
  const Vec2 sunSlope = Vec2(sun.x, sun.z) / std::max(-sun.y, 0.5f);
  for (const Caster& caster : casters_) {
    const float bottom = caster.center.y - caster.extents.y;
    float groundHeight = grounds_.empty() ? 0.0f : -1e30f;
    for (const Ground& ground : grounds_) {
      const bool under = caster.center.x >= ground.min.x && caster.center.x <= ground.max.x &&
                         caster.center.z >= ground.min.y && caster.center.z <= ground.max.y;
      if (under && ground.height <= bottom + kGroundSlack) groundHeight = std::max(groundHeight, ground.height);
    }
    if (groundHeight < -1e29f) continue;
    const float height = std::max(bottom - groundHeight, 0.0f);
    const float strength = kShadowDarkness * std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (strength < 0.02f) continue;
    const Vec2 radii = glm::max(Vec2(caster.extents.x, caster.extents.z) * (1.45f + 0.12f * height), Vec2(0.05f));
    const Vec2 away = sunSlope * ((height + caster.extents.y) * kShadowSunShift);
    const Vec3 center{caster.center.x + away.x, groundHeight, caster.center.z + away.y};
    if (!IsVisible(center, std::max(radii.x, radii.y))) continue;
    shadows_.push_back({center, strength, radii});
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
