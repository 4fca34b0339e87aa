// A container balanced to a wanted number of copies of a template.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameTestWorld.hpp"
#include "game/ui/UIUtils.hpp"

namespace {

// One row: the children present at the start, the amount asked for and the number that must
// remain. The last two differ only for a negative amount, where -4 must leave 0.
struct Case {
  const char* name;
  int children;
  int amount;
  int expected;
};

class BalanceCopies : public ::testing::TestWithParam<Case> {};

TEST_P(BalanceCopies, LeavesExactlyTheWantedChildrenAndNeverTouchesTheFirstOnes) {
  const Case& c = GetParam();
  testing_support::GameTestWorld game("balance");
  engine::World& world = *game.world;
  engine::Object& store = world.CreateObject("Store");
  // Only the store is switched off. The template's own flag stays on, which lets the test tell the
  // two apart in the copies.
  store.SetActive(false);
  engine::Object& original = world.CreateObject("Slot", &store);
  original.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
  engine::Object& holder = world.CreateObject("Holder");
  // The offset exposes a copy that keeps its world position: its local x would be 1 - 100 = -99
  // instead of 1.
  holder.transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
  // Handles reveal which of the old children were destroyed, where plain pointers would dangle.
  std::vector<engine::Handle<engine::Object>> before;
  for (int i = 0; i < c.children; ++i) before.emplace_back(&world.CreateObject("Old " + std::to_string(i), &holder));

  game::UIUtils::BalanceCopies(original, c.amount, holder.transform());

  ASSERT_EQ(static_cast<int>(holder.children().size()), c.expected);
  for (int i = 0; i < c.children; ++i) {
    // Going from 5 to 2, children 0 and 1 must survive in place while the handles of 2, 3 and 4
    // turn false.
    const bool kept = i < c.expected;
    EXPECT_EQ(static_cast<bool>(before[static_cast<std::size_t>(i)]), kept) << "child " << i;
    if (kept) {
      EXPECT_EQ(holder.children()[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)].get());
    }
  }
  // Runs only when the container grew: from 1 to 4 it checks the copies at 1, 2 and 3.
  for (int i = c.children; i < c.expected; ++i) {
    const engine::Object& copy = *holder.children()[static_cast<std::size_t>(i)];
    EXPECT_EQ(copy.name(), "Slot");
    EXPECT_TRUE(copy.activeSelf()) << "a copy takes the template's own flag";
    EXPECT_EQ(copy.transform().localPosition(), engine::Vec3(1.0f, 2.0f, 0.0f)) << "placed relative to the container";
  }
  EXPECT_TRUE(original.parent() == &store) << "the template stays where it is";
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceCopies,
                         ::testing::Values(Case{"Equal", 3, 3, 3}, Case{"Grow", 1, 4, 4}, Case{"FromEmpty", 0, 2, 2},
                                           Case{"ShrinkToSurplus", 5, 2, 2}, Case{"Zero", 3, 0, 0},
                                           Case{"Negative", 2, -4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BalanceCopiesOrder, DestroysFromTheEndLastFirst) {
  testing_support::GameTestWorld game("balance-order");
  engine::World& world = *game.world;
  engine::Object& original = world.CreateObject("Slot");
  engine::Object& holder = world.CreateObject("Holder");
  for (int i = 0; i < 3; ++i) world.CreateObject("Child " + std::to_string(i), &holder);
  game::UIUtils::BalanceCopies(original, 1, holder.transform());
  ASSERT_EQ(holder.children().size(), 1u);
  // Of three children only the first may remain, so the surplus has to be taken from the end.
  EXPECT_EQ(holder.children()[0]->name(), "Child 0");
}

}  // namespace
