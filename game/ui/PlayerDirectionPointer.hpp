#pragma once
// While the player carries bottles and the truck's drop-off point is off the screen (or behind
// the camera), the arrow sits at the edge of a rectangle a little inside the screen, on the line
// from the centre towards the point, and points at it. Otherwise the arrow is hidden. While the
// guide shows, its target takes the truck's place, so the one arrow never points two ways.
#include "engine/core/Component.hpp"
#include <optional>

#include "engine/core/Math.hpp"

namespace game {

class Player;

class PlayerDirectionPointer : public engine::Component {
 public:
  static constexpr float kRadiansToDegrees = 57.29578f;

  // Hooks
  void onCreate() override;
  // After the camera has followed the avatar.
  void onLateFrame() override;

  // The level's Player when the scene sets none: the overlay prefab cannot name the avatar.
  engine::Handle<Player> player;
  // The arrow's rectangle as a share of the screen.
  float screenBoundOffset = 0.9f;

  static void Describe(engine::TypeBuilder<PlayerDirectionPointer>& type);

 private:
  // From the screen as it is now: a window can be resized and a phone turned at any time.
  void MeasureScreen();
  void HideArrow() const;
  // The point to show the way to: the guide's target while it shows, else the truck's drop-off
  // point while bottles are carried.
  std::optional<engine::Vec3> Destination(const Player& carrier) const;

  engine::Vec3 screenCenter{0.0f};
  engine::Vec3 screenBounds{0.0f};
};

}  // namespace game
