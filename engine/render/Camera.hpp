#pragma once
// A perspective camera looking along its object's forward (+z), with +y up. Screen points are
// in pixels with the origin at the bottom left, as the renderer draws them.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class RenderScene;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& type);
  Camera() = default;
  Camera(const Camera& other);

  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // The first enabled camera on an object tagged "MainCamera", else the first enabled camera;
  // null when there is none.
  static Camera* Main(World& world);

  // Projection
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The vertical field of view in degrees used at that width / height.
  float VerticalFieldOfView(float aspect) const;
  // Pixels from the bottom left; z is the distance in front of the camera (negative behind).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The ray from the camera through a pixel (bottom-left origin).
  Ray ScreenPointToRay(const Vec2& screenPoint) const;

  // Screen size: this camera's own when set, else the Screen service's, else 1280x720.
  Vec2 screenSize() const;
  void SetScreenSize(Vec2 size) { screenSizeOverride_ = size; }
  void ClearScreenSize() { screenSizeOverride_ = Vec2(0.0f); }

  // Fields
  float fieldOfView = 40.0f;  // vertical, degrees
  // On a screen taller than wide, fieldOfView spans the width instead, so a phone held upright
  // sees as much of the sides as one held across sees top to bottom.
  bool keepWidthInPortrait = false;
  // Degrees the view spans across at least, whatever the screen's shape: on a narrower screen
  // the vertical field grows until it does. 0 leaves the width to fieldOfView.
  float minHorizontalFieldOfView = 0.0f;
  float nearClip = 0.1f;
  float farClip = 200.0f;
  Color clearColor{0.55f, 0.80f, 0.98f, 1.0f};

 private:
  friend class RenderScene;
  Mat4 ViewProjection() const;

  Vec2 screenSizeOverride_{0.0f};
  int renderSceneSlot_ = -1;
};

}  // namespace engine
