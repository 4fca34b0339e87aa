/*
 * Turns a camera's placement and field of view into matrices, and uses them to convert between
 * world points and screen pixels. Enabling a camera adds it to the render scene, if the world has
 * one, and Main chooses from that list. Both conversions share ViewProjection and screenSize, so a
 * change to the handedness or depth range has to be carried through to each.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.hpp"
#include "engine/render/RenderScene.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";

// An inactive object hides its whole subtree. Parents are visited before their children, which
// decides the camera PickMain falls back to.
void CollectCameras(const Object& object, std::vector<Camera*>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (auto* camera = dynamic_cast<Camera*>(component.get())) out.push_back(camera);
  }
  for (const Object* child : object.children()) CollectCameras(*child, out);
}

Camera* PickMain(const std::vector<Camera*>& cameras) {
  for (Camera* camera : cameras) {
    if (camera->object().tag() == kMainCameraTag) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Name("Camera");
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("keepWidthInPortrait", &Camera::keepWidthInPortrait);
  type.Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView);
  type.Field("nearClip", &Camera::nearClip);
  type.Field("farClip", &Camera::farClip);
  type.Field("clearColor", &Camera::clearColor);
}

// The render scene slot is not copied: it belongs to the other camera's registration.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      keepWidthInPortrait(other.keepWidthInPortrait),
      minHorizontalFieldOfView(other.minHorizontalFieldOfView),
      nearClip(other.nearClip),
      farClip(other.farClip),
      clearColor(other.clearColor),
      screenSizeOverride_(other.screenSizeOverride_) {}

void Camera::onEnabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Add(*this);
}

void Camera::onDisabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Remove(*this);
}

// Without a render scene (headless game code asking for screen positions) the tree is walked.
Camera* Camera::Main(World& world) {
  std::vector<Camera*> cameras;
  if (const auto* scene = world.Find<RenderScene>()) {
    for (const auto& camera : scene->cameras()) {
      if (Camera* alive = camera.get()) cameras.push_back(alive);
    }
  } else {
    for (const Object* root : world.roots()) CollectCameras(*root, cameras);
  }
  return PickMain(cameras);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const Vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Depth runs from -1 at the near plane to 1 at the far one, the values ScreenPointToRay
  // unprojects.
  return glm::perspectiveLH_NO(VerticalFieldOfView(aspect) * kDegToRad, aspect, nearClip, farClip);
}

namespace {
// The vertical field that spans `horizontal` degrees across at this aspect.
float VerticalFor(float horizontal, float aspect) {
  return 2.0f * std::atan(std::tan(horizontal * 0.5f * kDegToRad) / aspect) / kDegToRad;
}
}  // namespace

float Camera::VerticalFieldOfView(float aspect) const {
  // VerticalFor divides by the aspect, so a screen without a usable shape keeps the plain field.
  if (aspect <= 0.0f) return fieldOfView;
  float vertical = fieldOfView;
  // A field of 40 at aspect 0.5 becomes about 72 degrees vertically.
  if (keepWidthInPortrait && aspect < 1.0f) vertical = VerticalFor(fieldOfView, aspect);
  const float widest = std::clamp(minHorizontalFieldOfView, 0.0f, 170.0f);
  // This can only widen the view: a minimum of 60 needs about 36 degrees at 16:9, so a field of 40
  // stays, while at aspect 1 it grows to 60.
  if (widest > 0.0f) vertical = std::max(vertical, VerticalFor(widest, aspect));
  // Close to 180 degrees the tangent in the projection runs off to infinity.
  return std::min(vertical, 170.0f);
}

Vec2 Camera::screenSize() const {
  if (screenSizeOverride_.x > 0.0f && screenSizeOverride_.y > 0.0f) return screenSizeOverride_;
  if (const auto* screen = world().Find<Screen>()) return screen->size();
  return Screen().size();
}

Mat4 Camera::ViewProjection() const {
  const Vec2 size = screenSize();
  return ProjectionMatrix(size.x / size.y) * ViewMatrix();
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec2 size = screenSize();
  const Vec4 clip = ViewProjection() * Vec4(world, 1.0f);
  // clip.w is the view-space depth; a point on the camera plane projects to infinity.
  const float w = std::abs(clip.w) < 1e-6f ? (clip.w < 0.0f ? -1e-6f : 1e-6f) : clip.w;
  const Vec2 ndc = Vec2(clip) / w;
  // Maps -1..1 to 0..size: on a 1280x720 screen a point straight ahead lands at (640, 360).
  const Vec2 pixels = (ndc * 0.5f + 0.5f) * size;
  // Points behind the camera still get pixel coordinates, mirrored by the negative w, so callers
  // must check the sign of z.
  return {pixels.x, pixels.y, glm::dot(world - transform().position(), transform().forward())};
}

Ray Camera::ScreenPointToRay(const Vec2& screenPoint) const {
  const Vec2 size = screenSize();
  const Vec2 ndc = screenPoint / size * 2.0f - 1.0f;
  const Mat4 inverse = glm::inverse(ViewProjection());
  Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
  // Unprojected points are homogeneous and need dividing by w before they are positions.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  // The ray starts on the near plane, not at the eye, so distances along it are measured from
  // there.
  return {Vec3(nearPoint), Normalized(Vec3(farPoint - nearPoint))};
}

}  // namespace engine
