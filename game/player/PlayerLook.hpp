#pragma once
// Keeps the main camera at a fixed offset from the avatar, placed after every other per-frame
// work so the avatar sits at the same screen spot each frame. Lends the camera to the signs
// that face the view and to the off-screen arrow.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Camera;
}

namespace game {

class Player;

class PlayerLook : public engine::Component {
 public:
  // Hooks
  void onCreate() override;
  // Only the position follows; the camera keeps the rotation the scene gave it.
  void onLateFrame() override;

  // The phone offset on a phone build, else the desktop one.
  engine::Vec3 GetCameraOffset() const;

  engine::Handle<Player> player;
  engine::Vec3 cameraOffsetDesktop{0.0f, 10.0f, -8.0f};
  engine::Vec3 cameraOffsetMobile{0.0f, 12.0f, -9.0f};
  engine::Handle<engine::Camera> camera;

  static void Describe(engine::TypeBuilder<PlayerLook>& type);
};

}  // namespace game
