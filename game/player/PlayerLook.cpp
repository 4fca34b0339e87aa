#include "game/player/PlayerLook.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/player/Player.hpp"

namespace game {

void PlayerLook::Describe(engine::TypeBuilder<PlayerLook>& type) {
  type.Name("PlayerLook");
  type.Field("player", &PlayerLook::player);
  type.Field("cameraOffsetDesktop", &PlayerLook::cameraOffsetDesktop);
  type.Field("cameraOffsetMobile", &PlayerLook::cameraOffsetMobile);
}

void PlayerLook::onCreate() { camera = engine::Handle<engine::Camera>(engine::Camera::Main(world())); }

void PlayerLook::onLateFrame() {
  // A camera that registers later in the same scene load is picked up on the first frame.
  if (!camera) camera = engine::Handle<engine::Camera>(engine::Camera::Main(world()));
  if (!camera) return;
  camera->transform().SetPosition(transform().position() + GetCameraOffset());
}

engine::Vec3 PlayerLook::GetCameraOffset() const {
  return BuildManager::IsPhone() ? cameraOffsetMobile : cameraOffsetDesktop;
}

}  // namespace game
