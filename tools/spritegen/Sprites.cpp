/*
 * Lists the sprites as pairs of an output name and a drawing function; the tool's main loop walks
 * the list in order, calls each function and writes its canvas under that name.
 */
#include "Sprites.hpp"

namespace spritegen {

std::span<const SpriteRecipe> AllSprites() {
  // Static storage keeps the returned span valid after the call ends.
  static constexpr SpriteRecipe sprites[] = {
      {"fruit_orange.png", DrawOrange},
      {"fruit_pomegrade.png", DrawPomegrade},
      {"fruit_apple.png", DrawApple},
      {"bottle_orange.png", DrawOrangeBottle},
      {"bottle_pomegrade.png", DrawPomegradeBottle},
      {"bottle_apple.png", DrawAppleBottle},
      {"money.png", DrawMoney},
      {"backpack.png", DrawBackpack},
      {"arrow.png", DrawArrow},
      {"joystick_ring.png", DrawJoystickRing},
      {"joystick_knob.png", DrawJoystickKnob},
      {"panel.png", DrawPanel},
      {"button.png", DrawButton},
      {"button_grey.png", DrawButtonGrey},
      {"coin.png", DrawCoin},
      {"cog.png", DrawCog},
      {"switch_on.png", DrawSwitchOn},
      {"switch_off.png", DrawSwitchOff},
  };
  return sprites;
}

}  // namespace spritegen
