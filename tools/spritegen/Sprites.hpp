#pragma once
// Every sprite the game shows, each drawn by its own small recipe.
#include <span>

#include "Canvas.hpp"

namespace spritegen {

struct SpriteRecipe {
  const char* fileName;
  Canvas (*draw)();
};

// Fruit
Canvas DrawOrange();
Canvas DrawPomegrade();
Canvas DrawApple();

// Items
Canvas DrawOrangeBottle();
Canvas DrawPomegradeBottle();
Canvas DrawAppleBottle();
Canvas DrawMoney();
Canvas DrawBackpack();
Canvas DrawCoin();

// Interface
Canvas DrawArrow();
Canvas DrawJoystickRing();
Canvas DrawJoystickKnob();
Canvas DrawPanel();
Canvas DrawButton();
Canvas DrawButtonGrey();
Canvas DrawCog();
Canvas DrawSwitchOn();
Canvas DrawSwitchOff();

std::span<const SpriteRecipe> AllSprites();

// The desktop icon, at the sizes a package installs: not a game asset.
Canvas DrawIcon256();
Canvas DrawIcon64();
std::span<const SpriteRecipe> AllIcons();
// The web page's icons: the desktop icon at the sizes a manifest names, and full-bleed ones to mask.
std::span<const SpriteRecipe> AllWebIcons();

}  // namespace spritegen
