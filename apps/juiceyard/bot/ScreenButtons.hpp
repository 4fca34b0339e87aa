#pragma once
// Where on the screen to press the overlay buttons the bot uses, found the way a player finds
// them: shown, pressable, and not covered by anything else at their centre.
#include <optional>

#include "engine/core/Math.hpp"

namespace engine {
class Button;
class UiSystem;
}  // namespace engine

namespace juiceyard::bot {

class ScreenButtons {
 public:
  explicit ScreenButtons(const engine::UiSystem& ui) : ui_(ui) {}

  // The victory window's button that goes on to the next level, once the window shows.
  std::optional<engine::Vec2> ContinuePoint() const;
  // The shop window's upgrade button, while the window is open and the money suffices.
  std::optional<engine::Vec2> UpgradePoint() const;
  // The centre of a button a press there would reach; none while hidden, disabled or covered.
  std::optional<engine::Vec2> PressPointOf(const engine::Button* button) const;

 private:
  const engine::UiSystem& ui_;
};

}  // namespace juiceyard::bot
