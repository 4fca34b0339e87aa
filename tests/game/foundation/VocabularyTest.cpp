/*
 * Pins down the small fixed facts that other game code builds on: enumeration numbers, the
 * GameManager's look-ups by fruit kind, the rule for single instances and the platform queries.
 * The look-up and instance tests each build a bare world in code, without scene files. The
 * platform test works on static state instead, so it puts the old value back when its cases are
 * done.
 */
#include <gtest/gtest.h>

#include "GameTestWorld.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"

namespace {

using game::EFruitType;

// A new enumerator placed before one of these would shift its number and fail here. The name is
// checked as it is spelled in the code.
TEST(Vocabulary, EnumerationNumbersAreFixed) {
  EXPECT_EQ(static_cast<int>(EFruitType::Pomegrade), 2);
  EXPECT_EQ(static_cast<int>(game::EPlayerState::Victory), 5);
  EXPECT_EQ(static_cast<int>(game::EPlatformType::Android), 2);
  EXPECT_EQ(engine::EnumName(EFruitType::Pomegrade), "Pomegrade");
}

TEST(GameManagerLookups, EachKindAndEverythingElse) {
  engine::World world;
  auto& store = world.CreateObject("Templates");
  auto& orange = world.CreateObject("Orange", &store);
  auto& apple = world.CreateObject("Apple", &store);
  auto& manager = world.CreateObject("Game").AddComponent<game::GameManager>();
  manager.colorOrange = {1, 0.5f, 0, 1};
  manager.colorApple = {0, 1, 0, 1};
  manager.placeholderOrange = orange;
  manager.placeholderApple = apple;
  EXPECT_EQ(manager.GetFruitColorByType(EFruitType::Orange), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(manager.GetFruitPlaceholderByType(EFruitType::Apple).get(), &apple);
  // Values beside the known kinds, made by casting, must not fail: the colour falls back to white
  // and each handle comes back empty.
  for (int outside : {0, 4, -1, 99}) {
    const auto kind = static_cast<EFruitType>(outside);
    EXPECT_EQ(manager.GetFruitColorByType(kind), engine::Color(1, 1, 1, 1));
    EXPECT_FALSE(manager.GetFruitIconByType(kind));
    EXPECT_FALSE(manager.GetFruitBottleIconByType(kind));
    EXPECT_FALSE(manager.GetFruitPlaceholderByType(kind));
  }
}

TEST(SingleInstances, TheFirstLiveInstanceIsKept) {
  engine::World world;
  auto& first = world.CreateObject("First").AddComponent<game::Level>();
  auto& second = world.CreateObject("Second").AddComponent<game::Level>();
  EXPECT_EQ(game::Level::singleton.get(), &first);
  EXPECT_TRUE(second.IsActiveAndAlive()) << "the second stays, unregistered";
  // A second Level never takes the place of a live one, so the first has to be destroyed before
  // the third can register.
  world.Destroy(first.object());
  auto& third = world.CreateObject("Third").AddComponent<game::Level>();
  EXPECT_EQ(game::Level::singleton.get(), &third) << "a destroyed instance counts as absent";
}

TEST(BuildManager, PlatformQueries) {
  struct Case {
    game::EPlatformType platform;
    bool phone, ios, android;
  };
  const Case cases[] = {{game::EPlatformType::Android, true, false, true},
                        {game::EPlatformType::IOS, true, true, false},
                        {game::EPlatformType::MacOS, false, false, false}};
  // The platform is static and outlives this test, so it is kept here and restored after the loop.
  const auto saved = game::BuildManager::targetPlatform;
  for (const Case& c : cases) {
    game::BuildManager::targetPlatform = c.platform;
    EXPECT_EQ(game::BuildManager::IsPhone(), c.phone);
    EXPECT_EQ(game::BuildManager::IsIOS(), c.ios);
    EXPECT_EQ(game::BuildManager::IsAndroid(), c.android);
  }
  game::BuildManager::targetPlatform = saved;
  EXPECT_EQ(saved, game::EPlatformType::Android) << "the start value";
}

}  // namespace
