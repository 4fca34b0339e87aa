// The heads-up orders and backpack readout, the money count-up, and the victory window's text.
#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/core/World.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/Money.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/UIGame.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UIVictoryWindow.hpp"

namespace {

using game::EFruitType;
using Strip = std::vector<std::pair<std::string, std::string>>;

// The tests write money, level and order amounts straight into the profile and the level, step
// frames, and read the result back from the overlay's texts and icons. Nothing is redrawn between
// a write and its check unless a frame runs in between.
class Hud : public ::testing::Test {
 protected:
  // The default order of five oranges keeps the level open in tests that pay no bottles, so the
  // victory window stays out of their way. Values that must hold when the level starts, such as
  // the opening dollars, have to be set in the profile before this call.
  void Load(const std::string& orders = R"([{"type": "Orange", "amount": 5}])") {
    testing_support::UiLevelOptions options;
    options.orders = engine::Json::parse(orders);
    ASSERT_TRUE(w.Load(options));
  }
  game::Level& level() { return *game::Level::singleton; }
  std::string TextAt(const std::string& path) { return w.Component<engine::Text>(path).text; }
  // The order strip as (bottle icon, count) pairs, top to bottom.
  Strip OrderStrip() {
    // Children are read in hierarchy order whether they are active or not, so a paid line has to
    // lose its slot; a slot that was merely hidden would still appear here as an extra pair and
    // fail the comparison.
    Strip strip;
    for (engine::Object* slot : w.Get("Overlay/HUD/Orders/Content").children()) {
      strip.emplace_back(slot->Find("Icon")->GetComponent<engine::Image>()->sprite.asset->name(),
                         slot->Find("Count")->GetComponent<engine::Text>()->text);
    }
    return strip;
  }

  // Three levels after the test scene, so the cycle goes 1, 2, 3, 1.
  testing_support::UiTestWorld w{"hud", {"Test", "Level 1", "Level 2", "Level 3"}};
};

TEST_F(Hud, TheOrderStripFollowsTheOpenLinesAsTheyArePaid) {
  Load(R"([{"type": "Orange", "amount": 2}, {"type": "Apple", "amount": 0}, {"type": "Pomegrade", "amount": 1},
           {"type": "Apple", "amount": 3}])");
  struct Row {
    EFruitType paid;
    Strip shown;
  };
  // Rows build on one another, because the level is loaded once. From 2 orange, 1 pomegrade and 3
  // apple, the first payment removes the pomegrade line, the two orange payments go 2, 1, gone,
  // and the last row leaves 2 apples. The apple line with amount 0 must not take the payment.
  const Row rows[] = {
      {EFruitType::Pomegrade, {{"bottle_orange", "2"}, {"bottle_apple", "3"}}},
      {EFruitType::Orange, {{"bottle_orange", "1"}, {"bottle_apple", "3"}}},
      {EFruitType::Orange, {{"bottle_apple", "3"}}},
      {EFruitType::Apple, {{"bottle_apple", "2"}}},
  };
  // No frame is stepped before this check, as loading the test level already ran one.
  EXPECT_EQ(OrderStrip(), (Strip{{"bottle_orange", "2"}, {"bottle_pomegrade", "1"}, {"bottle_apple", "3"}}))
      << "open lines only, in list order";
  for (const Row& row : rows) {
    level().RemoveBottleCost(row.paid);
    w.Frames(1);
    EXPECT_EQ(OrderStrip(), row.shown) << "after paying one of kind " << static_cast<int>(row.paid);
  }
  EXPECT_TRUE(w.Get("Overlay/HUD/Orders").activeInHierarchy());
  // The rows leave two apples open, so these two payments close the last line and complete the
  // level.
  level().RemoveBottleCost(EFruitType::Apple);
  level().RemoveBottleCost(EFruitType::Apple);
  w.Frames(2);
  EXPECT_TRUE(level().isCompleted);
  EXPECT_TRUE(OrderStrip().empty());
  EXPECT_FALSE(w.Get("Overlay/HUD/Orders").activeInHierarchy()) << "hidden once the level is complete";
}

TEST_F(Hud, TheBackpackReadoutShowsFruitAgainstRoomAndBottlesWhileCarried) {
  Load();
  struct Row {
    int fruits, bottles, backpackLevel;
    const char* fruitText;
    bool fruitWarm;
    const char* bottleText;  // null: the bottle readout is hidden
  };
  // Room comes from the boxes in use: four slots at level 1, and one more from the second box at
  // level 2. Four fruits are therefore full in the third row but not in the fourth, which ties the
  // warm colour to being full rather than to a fixed count. Levels must not fall from row to row,
  // since the loop can only upgrade.
  const Row rows[] = {
      {0, 0, 1, "0/4", false, nullptr},
      {3, 1, 1, "3/4", false, "1/2"},
      {4, 2, 1, "4/4", true, "2/2"},
      {4, 0, 2, "4/5", false, nullptr},
      {5, 0, 2, "5/5", true, nullptr},
  };
  auto& backpack = w.Component<game::PlayerBackpack>("Player/Backpack");
  auto& carry = w.Component<game::CarryBox>("Player/CarryBox");
  const auto& uiBackpack = w.Component<engine::Text>("Overlay/HUD/Backpack/Count");
  for (const Row& row : rows) {
    while (game::Profile::instance().backpackLevel < row.backpackLevel) backpack.Upgrade();
    // Fruits of the previous row go first, otherwise they would add to this row's count.
    backpack.Clear();
    for (int n = 0; n < row.fruits; ++n) backpack.Add(EFruitType::Apple);
    // The placeholder types are set directly, with no bottle picked up. Writing Empty to the rest
    // matters too, as it takes away bottles left by the previous row.
    for (int n = 0; n < 2; ++n) carry.placeholders[static_cast<std::size_t>(n)]->type = n < row.bottles ? EFruitType::Orange : EFruitType::Empty;
    w.Frames(1);
    const std::string what = std::to_string(row.fruits) + " fruits, " + std::to_string(row.bottles) + " bottles";
    EXPECT_EQ(uiBackpack.text, row.fruitText) << what;
    // Any colour other than Color(1.0f) counts as warm, so the exact tint can change without
    // breaking the test.
    EXPECT_EQ(uiBackpack.color != engine::Color(1.0f), row.fruitWarm) << what;
    EXPECT_EQ(w.Get("Overlay/HUD/Bottles").activeInHierarchy(), row.bottleText != nullptr) << what;
    if (row.bottleText) {
      EXPECT_EQ(TextAt("Overlay/HUD/Bottles/Count"), row.bottleText) << what;
    }
  }
}

TEST_F(Hud, MoneyCountsUpToANewTotalWithoutPassingItAndDropsAtOnce) {
  // Set before loading, so that 10 is the opening total and not a gain to be counted up from 0.
  game::Profile::instance().dollars = 10;
  Load();
  EXPECT_EQ(TextAt("Overlay/HUD/Money/Dollars"), "10") << "the level opens on its total";
  game::Profile::instance().dollars = 40;
  std::vector<int> shown;
  // 45 frames leave a margin over the roughly 30 that the count takes, so the last entry is the
  // settled value.
  for (int frame = 0; frame < 45; ++frame) {
    w.Frames(1);
    shown.push_back(std::stoi(TextAt("Overlay/HUD/Money/Dollars")));
  }
  EXPECT_LT(shown.front(), 40) << "not a jump";
  EXPECT_EQ(shown.back(), 40);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_LE(shown[i - 1], shown[i]) << "frame " << i;
    EXPECT_LE(shown[i], 40) << "frame " << i;
  }
  // Index of the first frame showing 40. Entry 0 is the text after one frame, and anything from 28
  // to 32 passes.
  const auto reached = std::find(shown.begin(), shown.end(), 40) - shown.begin();
  EXPECT_NEAR(static_cast<double>(reached), 30.0, 2.0) << "about half a second at 60 frames a second";

  game::Profile::instance().dollars = 42;  // a second bill while the first is still counted
  w.Frames(10);
  // The target moves from 42 to 44 after ten frames; the count has to go on to the newer total
  // instead of stopping at the older one.
  game::Profile::instance().dollars = 44;
  w.Frames(40);
  EXPECT_EQ(TextAt("Overlay/HUD/Money/Dollars"), "44");

  // A fall from 44 to 4 must show after a single frame, with no counting down.
  game::Profile::instance().dollars = 4;  // a purchase
  w.Frames(1);
  EXPECT_EQ(TextAt("Overlay/HUD/Money/Dollars"), "4");
}

TEST_F(Hud, TheVictoryWindowSaysWhatTheLevelPaidAndNamesTheNextLevel) {
  // The sum is 30 at the start, plus 60 collected, minus 50 for the upgrade, which leaves 40. The
  // window must still say 60: neither the opening money nor what was spent in the shop belongs in
  // the figure.
  game::Profile::instance().dollars = 30;
  game::Profile::instance().level = 1;
  Load(R"([{"type": "Orange", "amount": 1}])");
  game::Profile::instance().dollars += 60;  // bills collected
  game::UIShop::singleton->Open();
  game::UIShop::singleton->UpgradeBackpack();  // 50 of them spent
  // Confirms that the purchase went through; without it the 60 below would not show that spending
  // is left out.
  ASSERT_EQ(game::Profile::instance().dollars, 40);
  level().RemoveBottleCost(EFruitType::Orange);
  w.Frames(1);
  ASSERT_TRUE(w.Get("Overlay/Victory").activeSelf());
  EXPECT_EQ(TextAt("Overlay/Victory/Window/Title"), "Level complete!");
  EXPECT_EQ(TextAt("Overlay/Victory/Window/Subtitle"), "You earned 60\nNext: Level 2");
  // Money arriving after completion still raises the figure, so the window has to refresh its text
  // while it is open.
  game::Profile::instance().dollars += 2;  // a bill that was on its way when the level ended
  w.Frames(1);
  EXPECT_EQ(TextAt("Overlay/Victory/Window/Subtitle"), "You earned 62\nNext: Level 2");
}

// Bills thrown but not yet in the backpack are part of what the level paid from the first frame
// of the window on, and the figure holds while they fly in and are credited.
TEST_F(Hud, BillsStillOnTheirWayCountInWhatTheLevelPaid) {
  game::Profile::instance().level = 1;
  Load(R"([{"type": "Orange", "amount": 1}])");
  // Two bills worth 2 dollars each, which gives the 4 expected below.
  for (const float x : {3.0f, 4.0f}) {
    engine::Object& bill = w.t.world().CreateObject("Bill");
    bill.transform().SetPosition(engine::Vec3(x, 0.0f, 0.0f));
    bill.AddComponent<game::Money>().FireAtPoint(engine::Vec3(x, 0.0f, 0.0f));
  }
  level().RemoveBottleCost(EFruitType::Orange);
  w.Frames(1);
  // Nothing is credited yet, so the whole 4 in the window comes from bills in flight.
  ASSERT_EQ(game::Profile::instance().dollars, 0);
  EXPECT_EQ(TextAt("Overlay/Victory/Window/Subtitle"), "You earned 4\nNext: Level 2");
  // Checked on each frame, because a bill counted twice or dropped at the moment it is credited
  // could show a wrong figure for one frame only. With one bill in and one flying, the sum is 2
  // plus 2.
  for (int frame = 0; frame < 120; ++frame) {
    w.Frames(1);
    ASSERT_EQ(TextAt("Overlay/Victory/Window/Subtitle"), "You earned 4\nNext: Level 2") << "frame " << frame;
  }
  EXPECT_EQ(game::Profile::instance().dollars, 4) << "both bills reached the backpack";
}

TEST_F(Hud, AfterTheLastLevelTheVictoryWindowNamesTheFirst) {
  Load(R"([{"type": "Orange", "amount": 1}])");
  // Level 3 is the end of the build list, so the next one wraps to Level 1 and skips the test
  // scene at the front. The money does not change in this test, hence the 0.
  game::Profile::instance().level = 3;  // the last of the build's levels
  level().RemoveBottleCost(EFruitType::Orange);
  w.Frames(1);
  EXPECT_EQ(TextAt("Overlay/Victory/Window/Subtitle"), "You earned 0\nNext: Level 1");
}

}  // namespace
