/*
 * Checks how a level counts its order lines, hands them out, pays them down and finishes. The
 * first two tests fill a bare Level by hand, without a scene, and call it directly. Order lines
 * are shared records, so a list taken earlier shows later payments, while a line paid off
 * disappears the next time the list is asked for. The last test loads a scene with nothing left to
 * pay and just lets frames run, so completion has to come from the level itself.
 */
#include <gtest/gtest.h>

#include "GameTestWorld.hpp"
#include "game/foundation/Level.hpp"

namespace {

using game::EFruitType;

// Makes a separate record for each pair and keeps their order, so the tests can name a line by its
// index.
std::vector<game::BottleCostRef> Lines(std::initializer_list<std::pair<EFruitType, int>> lines) {
  std::vector<game::BottleCostRef> result;
  for (auto [type, amount] : lines) result.push_back(std::make_shared<game::BottleCost>(game::BottleCost{type, amount}));
  return result;
}

TEST(LevelOrders, OpenLinesAreCountedAndHandedOutAsTheSameRecords) {
  game::Level level;
  level.bottleCosts = Lines({{EFruitType::Orange, 2}, {EFruitType::Apple, 0}, {EFruitType::Pomegrade, 5}});
  // The Apple line at 0 is not open, so two of the three count, and the second open line is the
  // one at index 2.
  EXPECT_EQ(level.GetActiveBottleCostAmount(), 2);
  auto open = level.GetActiveBottleCosts();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].get(), level.bottleCosts[0].get());
  EXPECT_EQ(open[1].get(), level.bottleCosts[2].get());
  level.RemoveBottleCost(EFruitType::Orange);
  EXPECT_EQ(open[0]->amount, 1) << "a holder sees the level's change";

  // Into a list a reader keeps: its old entries go, the same records come.
  game::BottleCost stale{EFruitType::Apple, 9};
  // Three old entries against two open lines: writing over the front without clearing would leave
  // one of them at the end.
  std::vector<const game::BottleCost*> kept{&stale, &stale, &stale};
  level.GetActiveBottleCosts(kept);
  EXPECT_EQ(kept, (std::vector<const game::BottleCost*>{level.bottleCosts[0].get(), level.bottleCosts[2].get()}));
  level.RemoveBottleCost(EFruitType::Orange);
  level.GetActiveBottleCosts(kept);
  EXPECT_EQ(kept, (std::vector<const game::BottleCost*>{level.bottleCosts[2].get()})) << "a line paid off is gone";
}

TEST(LevelOrders, PayingDownLowersEveryOpenLineOfTheKindAndNeverBelowZero) {
  game::Level level;
  level.bottleCosts = Lines({{EFruitType::Apple, 2}, {EFruitType::Apple, 3}, {EFruitType::Orange, 0}});
  level.RemoveBottleCost(EFruitType::Apple);
  EXPECT_EQ(level.bottleCosts[0]->amount, 1);
  EXPECT_EQ(level.bottleCosts[1]->amount, 2);
  // The answer is the first line of the kind, 1, and not the sum of both, 3.
  EXPECT_EQ(level.GetBottleCostByType(EFruitType::Apple), 1);
  level.RemoveBottleCost(EFruitType::Orange);
  EXPECT_EQ(level.bottleCosts[2]->amount, 0);
  EXPECT_EQ(level.GetBottleCostByType(EFruitType::Orange), 0) << "a line at 0 is still found";
  EXPECT_EQ(level.GetBottleCostByType(EFruitType::Pomegrade), 0) << "no line of that kind";
}

TEST(LevelOrders, CompletionSendsTheResultAdvancesTheProfileAndHappensOnce) {
  testing_support::GameTestWorld t("orders-complete");
  t.WriteBuildList({"Intro", "Level 1", "Level 2", "Level 3"});
  t.WriteAsset("scenes/Level 3.json", R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 0}]}]}]})");
  t.scenes();
  game::Profile::instance().level = 3;
  game::Profile::instance().dollars = 12;
  ASSERT_TRUE(t.scenes().Load("Level 3"));
  // The level has nothing to pay and could finish in any of these frames, yet a single event may
  // be sent.
  t.Frames(5);
  ASSERT_EQ(t.statistics->Sent().size(), 1u);
  const auto& event = t.statistics->Sent()[0];
  EXPECT_EQ(event["event"], "game_finished");
  EXPECT_EQ(event["args"]["level"], "3");
  EXPECT_EQ(event["args"]["score"], 12.0);
  EXPECT_EQ(game::Profile::instance().level, 1) << "level 3 is the last";
}

}  // namespace
