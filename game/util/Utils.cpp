/*
 * Stateless helpers for random values, text, time, screen geometry and reflected fields. Player
 * names, chances and positions draw from the engine's shared generator, while random strings get a
 * fresh one from MakeTickSeededGenerator. The screen helpers work in sequence: GetScreenPosition
 * projects a world point, IsTargetVisible tests the result, and GetArrowIndicatorPositionAndAngle
 * turns the same kind of point into an edge marker.
 */
#include "game/util/Utils.hpp"

#include <cmath>
#include <cstdio>
#include <regex>

#include "engine/core/Component.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiSystem.hpp"

namespace game {

std::mt19937 Utils::MakeTickSeededGenerator() {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // mt19937 reduces its seed modulo 2^32, so the fast-changing low bits of the count are the ones
  // that matter.
  return std::mt19937(static_cast<std::mt19937::result_type>(milliseconds));
}

std::string Utils::GetAnonymousPlayerName() {
  return "Player#" + std::to_string(engine::Random::Shared().Range(999, 9999));
}

std::string Utils::GetRandomString(std::int32_t length) {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937 generator = MakeTickSeededGenerator();
  // Both ends of the distribution are inclusive, hence the minus one: indices 0 to 35 for 36
  // characters.
  std::uniform_int_distribution<int> draw(0, static_cast<int>(kAlphabet.size()) - 1);
  std::string result;
  for (std::int32_t i = 0; i < length; ++i) result += kAlphabet[static_cast<std::size_t>(draw(generator))];
  return result;
}

std::int32_t Utils::GetRandomChance() { return engine::Random::Shared().Range(0, 100); }

std::string Utils::GetFormattedTime(float seconds) {
  // The minutes and seconds parts of the duration; hours and fractions are dropped.
  const auto whole = static_cast<long long>(std::trunc(static_cast<double>(seconds)));
  // For 3725.9 seconds, whole is 3725: its 62 minutes wrap to 2, 5 seconds remain, and the text is
  // "02:05".
  const long long minutesPart = (whole / 60) % 60;
  const long long secondsPart = whole % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", minutesPart, secondsPart);
  return text;
}

std::string Utils::SplitStringIntoWords(std::string_view rawName) {
  // Needs a capital followed by at least one lowercase letter, so "OrangeJuice2" becomes "Orange
  // Juice"; digits, lone capitals and leading lowercase letters are dropped.
  static const std::regex word("([A-Z][a-z]+)");
  std::string result;
  // The regex iterator keeps positions inside this string, so the copy must outlive the loop.
  const std::string text(rawName);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
    if (!result.empty()) result += ' ';
    result += it->str();
  }
  return result;
}

std::int32_t Utils::GetTimestamp() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return static_cast<std::int32_t>(seconds);
}

engine::Vec3 Utils::GetScreenPosition(const engine::Camera& camera, const engine::Vec3& targetPosition) {
  return camera.WorldToScreenPoint(targetPosition);
}

bool Utils::IsTargetVisible(const engine::Vec3& screenPosition) {
  // Used when there is no current world or it has no Screen service.
  engine::Vec2 size{1280.0f, 720.0f};
  if (engine::World::HasCurrent()) {
    if (const auto* screen = engine::World::Current().Find<engine::Screen>()) size = screen->size();
  }
  return screenPosition.z > 0.0f && screenPosition.x > 0.0f && screenPosition.x < size.x && screenPosition.y > 0.0f &&
         screenPosition.y < size.y;
}

void Utils::GetArrowIndicatorPositionAndAngle(engine::Vec3& screenPosition, float& angle,
                                              const engine::Vec3& screenCentre, const engine::Vec3& screenBounds) {
  engine::Vec3 p = screenPosition - screenCentre;
  if (p.z < 0.0f) p = -p;
  angle = std::atan2(p.y, p.x);
  // With bounds 100 by 50 and p = (30, 30), the slope is 1 and the right side would be met at y =
  // 100. That is beyond 50, so the point moves to the top edge at (50, 50).
  const float slope = std::tan(angle);
  const float side = p.x > 0.0f ? screenBounds.x : -screenBounds.x;
  engine::Vec3 edge{side, slope * side, 0.0f};
  // A corner direction stays on the side.
  if (slope * side > screenBounds.y) {
    edge = {screenBounds.y / slope, screenBounds.y, 0.0f};
  } else if (slope * side < -screenBounds.y) {
    edge = {-screenBounds.y / slope, -screenBounds.y, 0.0f};
  }
  screenPosition = {edge.x + screenCentre.x, edge.y + screenCentre.y, screenCentre.z};
}

engine::Vec3 Utils::GetTopCenterPosition(const engine::Collider& collider) {
  const auto bounds = collider.bounds();
  return {bounds.center.x, bounds.max().y, bounds.center.z};
}

bool Utils::IsCursorOverUserInterface() {
  if (!engine::World::HasCurrent()) return false;
  engine::World& world = engine::World::Current();
  const auto* ui = world.Find<engine::UiSystem>();
  const auto* input = world.Find<engine::Input>();
  if (!ui) return false;
  // Asked before the input check, so an active immediate mode counts even without an Input
  // service.
  if (ui->immediateModeActive()) return true;
  if (!input) return false;
  if (input->mousePresent() && ui->IsPointerOverUi(input->mousePosition())) return true;
  for (int i = 0; i < input->touchCount(); ++i) {
    if (ui->IsPointerOverUi(input->GetTouch(i).fingerId)) return true;
  }
  return false;
}

bool Utils::IsBetween(double testValue, double bound1, double bound2) {
  // The bounds may come in either order, and both ends count.
  return testValue >= std::min(bound1, bound2) && testValue <= std::max(bound1, bound2);
}

engine::Json Utils::GetFieldValue(const engine::Component& component, std::string_view propertyName) {
  const engine::FieldInfo* field = component.type().FindField(propertyName);
  if (!field) return nullptr;
  engine::WriteContext context;
  return field->write(component, context);
}

engine::Vec3 Utils::GetPositionAroundObject(const engine::Vec3& position, float radius) {
  const engine::Vec2 c = engine::Random::Shared().InsideUnitCircle();
  return {position.x + c.x * radius, position.y, position.z + c.y * radius};
}

}  // namespace game
