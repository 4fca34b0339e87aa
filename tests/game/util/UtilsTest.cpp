/*
 * Pins down the helpers of Utils and Extensions and the DestroyAfter component through their
 * results. Most cases pass literals straight in; those that need a component build a bare
 * engine::World. Random helpers are checked by form, range or contents, since their exact output
 * varies.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/World.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/util/DestroyAfter.hpp"
#include "game/util/Extensions.hpp"
#include "game/foundation/Vocabulary.hpp"
#include "game/util/Utils.hpp"

namespace {

using game::Extensions;
using game::Utils;

TEST(Utils, RandomStringsUseTheAlphabetAndTheLength) {
  // regex_match must cover the whole string, so this checks the length as well as the alphabet.
  EXPECT_TRUE(std::regex_match(Utils::GetRandomString(10), std::regex("[a-z0-9]{10}")));
  EXPECT_EQ(Utils::GetRandomString(0), "");
  EXPECT_EQ(Utils::GetRandomString(-3), "");
}

TEST(Utils, AnonymousNamesStayInRange) {
  // The values are random, so many draws are needed to give an out-of-range one a fair chance to
  // show.
  for (int i = 0; i < 2000; ++i) {
    const std::string name = Utils::GetAnonymousPlayerName();
    ASSERT_EQ(name.rfind("Player#", 0), 0u);
    // "Player#" is seven characters long, so the number starts at index 7.
    const int number = std::stoi(name.substr(7));
    ASSERT_TRUE(number >= 999 && number < 9999) << number;
    const int chance = Utils::GetRandomChance();
    ASSERT_TRUE(chance >= 0 && chance <= 99);
  }
}

TEST(Utils, TextAndTime) {
  const std::pair<const char*, const char*> words[] = {
      {"PlayerBackpack", "Player Backpack"}, {"UIShop", "Shop"}, {"", ""}, {"level_2Name", "Name"}};
  // A space goes before an inner capital, while "UIShop" loses its "UI" and "level_2Name" keeps
  // only "Name".
  for (auto [raw, expected] : words) EXPECT_EQ(Utils::SplitStringIntoWords(raw), expected) << raw;
  EXPECT_EQ(Utils::GetFormattedTime(75.0f), "01:15");
  // 3725 seconds are 62 minutes and 5 seconds; the minutes wrap at 60 and the hour is dropped,
  // giving "02:05".
  EXPECT_EQ(Utils::GetFormattedTime(3725.0f), "02:05");
  EXPECT_EQ(Utils::GetFormattedTime(0.9f), "00:00");
  // The two clock readings happen at different moments, hence the tolerance of two seconds.
  EXPECT_NEAR(Utils::GetTimestamp(), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(Utils, IsBetweenTakesBoundsInEitherOrder) {
  EXPECT_TRUE(Utils::IsBetween(5, 10, 1));
  // The value comes first and equals the lower bound here, so that bound is inclusive.
  EXPECT_TRUE(Utils::IsBetween(1, 1, 10));
  EXPECT_FALSE(Utils::IsBetween(0, 1, 10));
}

TEST(Utils, ShuffleKeepsTheItemsAndLeavesTinyListsAlone) {
  std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
  Utils::Shuffle(items);
  // The shuffled order itself is not checked, as a shuffle may return the original; sorting a copy
  // shows that no item was lost or doubled.
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> one{9};
  Utils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
}

TEST(Utils, FieldValuesByName) {
  engine::World world;
  auto& destroyAfter = world.CreateObject("X").AddComponent<game::DestroyAfter>();
  destroyAfter.time = 2.5f;
  // 2.5 has an exact float form, so widening to double keeps it equal.
  EXPECT_EQ(Utils::GetFieldValue(destroyAfter, "time"), 2.5);
  EXPECT_TRUE(Utils::GetFieldValue(destroyAfter, "nope").is_null());
}

TEST(Extensions, ListsTextsAndEnums) {
  std::vector<std::string> keys{"a", "b", "a", "c", "b"};
  // Each repeated key is listed once, and "c", which occurs once, is left out.
  EXPECT_EQ(Extensions::FindDuplicates(keys, [](const std::string& k) { return k; }), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Extensions::In(2, {1, 2, 3}));
  EXPECT_FALSE(Extensions::In(4, {1, 2, 3}));
  EXPECT_FALSE(Extensions::Contains(std::nullopt, "a", game::StringComparison::Ordinal));
  EXPECT_FALSE(Extensions::Contains("abc", std::nullopt, game::StringComparison::Ordinal));
  EXPECT_FALSE(Extensions::Contains("Juice", "juice", game::StringComparison::Ordinal));
  EXPECT_TRUE(Extensions::Contains("Juice", "juice", game::StringComparison::OrdinalIgnoreCase));
  std::vector<int> list{1, 2, 3};
  EXPECT_EQ(Extensions::PopAt(list, 1), 2);
  EXPECT_EQ(list, (std::vector<int>{1, 3}));
  // Two items remain after the pop above, so index 5 is past the end.
  EXPECT_THROW(Extensions::PopAt(list, 5), std::out_of_range);
  EXPECT_EQ(Extensions::Parse(game::EFruitType::Pomegrade), "pomegrade");
}

TEST(Extensions, SetListenerLeavesOnlyTheNewListener) {
  engine::UiEvent<int> event;
  std::vector<std::string> heard;
  // Two listeners are added beforehand, so replacing just one of them would still fail the test.
  event.AddListener([&](int v) { heard.push_back("old " + std::to_string(v)); });
  event.AddListener([&](int v) { heard.push_back("older " + std::to_string(v)); });
  Extensions::SetListener(event, [&](int v) { heard.push_back("new " + std::to_string(v)); });
  event.Invoke(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"new 3"}));
}

TEST(Extensions, ClearSelectsAndEmptiesAnInputField) {
  engine::World world;
  engine::UiSystem ui(world);
  auto& field = world.CreateObject("Name").AddComponent<engine::InputField>();
  field.SetText("Player#1234");
  Extensions::Clear(field);
  EXPECT_EQ(field.text, "");
  EXPECT_TRUE(field.IsFocused());
}

TEST(DestroyAfter, RemovesItsObjectAfterTheDelay) {
  engine::World world;
  auto& object = world.CreateObject("Fx");
  object.AddComponent<game::DestroyAfter>().time = 0.5f;
  // The handle tests false once the object is gone, whereas the plain reference could not be used
  // safely to ask.
  engine::Handle<engine::Object> handle(object);
  // 25 frames make about 0.42 s, short of the 0.5 s delay; the 10 more below reach about 0.58 s.
  // Staying five frames clear of the limit on both sides keeps float rounding from deciding the
  // result.
  for (int i = 0; i < 25; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_TRUE(handle);
  for (int i = 0; i < 10; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_FALSE(handle);
}

}  // namespace
