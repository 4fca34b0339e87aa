#pragma once
// General helpers shared by the game: random values, text, time and geometry.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Camera;
class Component;
class Collider;
}  // namespace engine

namespace game {

class Utils {
 public:
  // Random values
  static std::string GetAnonymousPlayerName();
  static std::string GetRandomString(std::int32_t length);
  static std::int32_t GetRandomChance();
  template <class List>
  static void Shuffle(List& list);

  // Text and time
  static std::string GetFormattedTime(float seconds);
  static std::string SplitStringIntoWords(std::string_view rawName);
  static std::int32_t GetTimestamp();

  // Screen and geometry
  // A random spot within radius of position in the horizontal plane, at its height.
  static engine::Vec3 GetPositionAroundObject(const engine::Vec3& position, float radius);
  // The camera's projection of a world point: pixels from the bottom-left, z the depth.
  static engine::Vec3 GetScreenPosition(const engine::Camera& camera, const engine::Vec3& targetPosition);
  // In front of the camera and strictly inside the screen as it is sized now.
  static bool IsTargetVisible(const engine::Vec3& screenPosition);
  // Where the ray from screenCentre towards screenPosition leaves the rectangle screenCentre ±
  // screenBounds, written back into screenPosition (z = screenCentre.z), and the ray's direction in
  // radians into angle (0 to the right, counter-clockwise positive). A point behind the camera is
  // mirrored back through the centre first, since its projection comes out mirrored.
  static void GetArrowIndicatorPositionAndAngle(engine::Vec3& screenPosition, float& angle,
                                                const engine::Vec3& screenCentre, const engine::Vec3& screenBounds);
  // The middle of the top face of the collider's world bounds.
  static engine::Vec3 GetTopCenterPosition(const engine::Collider& collider);
  // The mouse or any current touch over an overlay element, or an inspector control in use.
  static bool IsCursorOverUserInterface();

  // Queries
  static bool IsBetween(double testValue, double bound1, double bound2);
  // The value of a described field, by name, as JSON; null when the type has no such field.
  static engine::Json GetFieldValue(const engine::Component& component, std::string_view propertyName);

  // A general-purpose generator seeded from the millisecond tick counter, new at each call:
  // two calls within the same millisecond give the same results.
  static std::mt19937 MakeTickSeededGenerator();
};

template <class List>
void Utils::Shuffle(List& list) {
  std::mt19937 generator = MakeTickSeededGenerator();
  auto n = static_cast<std::int64_t>(list.size());
  while (n > 1) {
    std::uniform_int_distribution<std::int64_t> draw(0, n - 1);
    const std::int64_t k = draw(generator);
    --n;
    using std::swap;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

}  // namespace game
