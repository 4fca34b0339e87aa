// The game's palette (assets/materials.json): the colours and looks the scenes count on.
#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderRegistration.hpp"

namespace {

using engine::Color;
using engine::Material;

// Reads the game's own materials, so renaming or removing one of those listed fails here before a
// scene misses it.
TEST(Palette, TheShippedMaterialsReadWithTheColoursAndLooksTheScenesCountOn) {
  engine::AssetLibrary assets;
  assets.SetRoot(JY_ASSETS_DIR);
  engine::RegisterRenderAssets(assets);
  std::string error;
  // A failed load is reported without ending the test, so one run lists all the missing names. It
  // then returns null, which is why Grass is asserted before its colour is read.
  auto load = [&](const char* name) {
    auto material = assets.Load<Material>(name, error);
    EXPECT_TRUE(material) << name << ": " << error;
    return material;
  };
  ASSERT_TRUE(load("Grass"));
  // The bytes are 124, 201 and 80, so green is 201 / 255, about 0.788.
  EXPECT_EQ(load("Grass")->color, Color(0x7C / 255.0f, 0xC9 / 255.0f, 0x50 / 255.0f, 1.0f));
  EXPECT_TRUE(load("BottleGlass")->IsTransparent());
  EXPECT_TRUE(load("ShopLight")->unlit);
  for (const char* name : {"SoilPath", "FenceWood", "FruitPomegrade", "LeafGreen", "BushGreen", "BarkBrown", "PressMetal",
                           "PressWood", "JuiceOrange", "TruckRed", "TruckBlue", "WheelDark", "MoneyGreen",
                           "ShopYellow", "Skin", "Shirt", "Trousers", "White", "Dark"}) {
    EXPECT_TRUE(load(name)) << name;
  }
}

}  // namespace
