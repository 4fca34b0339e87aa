/*
 * Chooses a world point, projects it through the player's camera and moves the arrow towards the
 * screen edge when that point is out of view. In each late frame the destination is picked first,
 * the screen is measured, the projected point is tested for visibility, and last the arrow is
 * turned, placed and shown. Once the arrow is found, an early exit hides it, so no stale arrow
 * stays on the screen.
 */
#include "game/ui/PlayerDirectionPointer.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/foundation/Level.hpp"
#include "game/guide/Guide.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerLook.hpp"
#include "game/ui/ArrowPointer.hpp"
#include "game/util/Utils.hpp"

namespace game {

void PlayerDirectionPointer::Describe(engine::TypeBuilder<PlayerDirectionPointer>& type) {
  type.Name("PlayerDirectionPointer");
  type.Field("player", &PlayerDirectionPointer::player);
  type.Field("screenBoundOffset", &PlayerDirectionPointer::screenBoundOffset);
}

void PlayerDirectionPointer::onCreate() { MeasureScreen(); }

void PlayerDirectionPointer::MeasureScreen() {
  engine::Vec2 size{1280.0f, 720.0f};
  if (const auto* screen = world().Find<engine::Screen>()) size = screen->size();
  screenCenter = {size.x * 0.5f, size.y * 0.5f, 0.0f};
  // At 1280 by 720 and a share of 0.9 the centre is (640, 360) and the bounds are (576, 324): half
  // extents measured from the centre, not corner coordinates.
  screenBounds = screenCenter * screenBoundOffset;
}

void PlayerDirectionPointer::HideArrow() const {
  if (ArrowPointer::singleton && ArrowPointer::singleton->image) ArrowPointer::singleton->image->enabled = false;
}

std::optional<engine::Vec3> PlayerDirectionPointer::Destination(const Player& carrier) const {
  // The guide is asked first, so its target wins even while bottles are carried.
  if (const Guide* guide = Guide::singleton.get(); guide && guide->IsPointing()) return guide->targetPosition;
  const CarryBox* carryBox = carrier.carryBox.get();
  // An inactive box counts as empty hands and gives no destination.
  if (!carryBox || !carryBox->box || !carryBox->box->activeSelf()) return std::nullopt;
  const Pickup* truck = Level::singleton ? Level::singleton->pickup.get() : nullptr;
  if (!truck || !truck->dropOffLocation) return std::nullopt;
  return truck->dropOffLocation->position();
}

void PlayerDirectionPointer::onLateFrame() {
  ArrowPointer* arrow = ArrowPointer::singleton.get();
  if (!arrow || !arrow->image) return;
  const Player* carrier = player ? player.get() : Player::singleton.get();
  const engine::Camera* camera = carrier && carrier->look ? carrier->look->camera.get() : nullptr;
  const std::optional<engine::Vec3> destination = carrier ? Destination(*carrier) : std::nullopt;
  if (!destination || !camera) {
    HideArrow();
    return;
  }
  MeasureScreen();
  engine::Vec3 screenPosition = Utils::GetScreenPosition(*camera, *destination);
  if (Utils::IsTargetVisible(screenPosition)) {
    HideArrow();
    return;
  }
  float angle = 0.0f;
  // Before this call screenPosition is the target's projection; the call replaces it with the
  // arrow's place and fills in the angle in radians.
  Utils::GetArrowIndicatorPositionAndAngle(screenPosition, angle, screenCenter, screenBounds);

  engine::Transform& placement = arrow->transform();
  // Counter-clockwise on the screen about the axis out of it.
  const float degrees = angle * kRadiansToDegrees;
  placement.SetLocalRotation(glm::angleAxis(degrees * engine::kDegToRad, engine::Vec3(0.0f, 0.0f, 1.0f)));
  if (auto* rect = arrow->GetComponent<engine::RectTransform>()) {
    const engine::Vec2 size = world().Find<engine::UiSystem>() ? world().Find<engine::UiSystem>()->screenSize()
                                                                : engine::Vec2(screenCenter) * 2.0f;
    // A UI rectangle takes an anchored position converted from pixels; an arrow without one gets
    // the pixel position directly.
    rect->anchoredPosition = rect->AnchoredPositionFor({screenPosition.x, screenPosition.y}, size);
  } else {
    placement.SetPosition(screenPosition);
  }
  arrow->image->enabled = true;
}

}  // namespace game
