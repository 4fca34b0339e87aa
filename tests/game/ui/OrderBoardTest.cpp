// The order board: one, two or three open lines in list order, drawn after the frame's payments.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "game/foundation/Level.hpp"
#include "game/ui/UICost.hpp"

namespace {

// Pays one bottle of a kind during the frame, as a delivery landing in onFrame would.
class FramePayment : public engine::Component {
 public:
  // The flag is cleared after one pass, so setting it pays at most one bottle, and a test can read
  // it afterwards to know that the component ran.
  void onFrame() override {
    if (pending && game::Level::singleton) game::Level::singleton->RemoveBottleCost(type);
    pending = false;
  }
  bool pending = false;
  game::EFruitType type = game::EFruitType::Orange;
  static void Describe(engine::TypeBuilder<FramePayment>& type) { type.Name("FramePayment"); }
};

// One row of the board as it is drawn. The amount stays text, so the comparison covers what the
// label shows and not the number behind it.
struct Line {
  std::string amount;
  std::string icon;
  bool operator==(const Line&) const = default;
};

// Lets GoogleTest print a line as "3/bottle_orange" in a failure message instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& line) { return out << line.amount << "/" << line.icon; }

// Adds an order board prefab to the common level and reads it back through whichever layout object
// is active.
class OrderBoard : public ::testing::Test {
 protected:
  void Load(const std::string& orders) {
    testing_support::UiLevelOptions options;
    options.orders = engine::Json::parse(orders);
    options.extraObjects = {engine::Json::parse(R"({"prefab": "OrderBoard", "name": "Board", "position": [3, 0, 6]})")};
    ASSERT_TRUE(w.Load(options));
  }
  // The layout shown and its lines, top to bottom.
  std::string Layout() {
    // Names of active layouts are joined with "+", so two shown at once give "Single+Double" and
    // fail the comparison. With none active the result is empty.
    std::string shown;
    for (const char* name : {"Single", "Double", "Triple"}) {
      if (w.Get(std::string("Board/Board/") + name).activeSelf()) shown += (shown.empty() ? "" : "+") + std::string(name);
    }
    return shown;
  }
  // Needs exactly one active layout, because its name is part of the path. Reading stops at the
  // first line object the layout lacks, so a layout with two lines gives two entries. A label
  // without a sprite gives an empty icon name.
  std::vector<Line> Lines() {
    std::vector<Line> lines;
    const std::string layout = Layout();
    for (const char* name : {"Line One", "Line Two", "Line Three"}) {
      engine::Object* line = w.Get("Board/Board/" + layout).Find(name);
      if (!line) break;
      const auto* label = line->GetComponent<engine::WorldLabel>();
      lines.push_back({label->text, label->sprite.asset ? label->sprite.asset->name() : ""});
    }
    return lines;
  }

  testing_support::UiTestWorld w{"orders"};
};

TEST_F(OrderBoard, OrdersOfThreeNoneAndFiveShowTwoLines) {
  Load(R"([{"type": "Orange", "amount": 3}, {"type": "Apple", "amount": 0}, {"type": "Pomegrade", "amount": 5}])");
  EXPECT_EQ(Layout(), "Double");
  EXPECT_EQ(Lines(), (std::vector<Line>{{"3", "bottle_orange"}, {"5", "bottle_pomegrade"}}));
}

TEST_F(OrderBoard, FourOpenOrdersShowTheFirstThreeAndTheFourthMovesUpWhenOneIsPaid) {
  Load(R"([{"type": "Orange", "amount": 1}, {"type": "Apple", "amount": 2}, {"type": "Orange", "amount": 4},
           {"type": "Pomegrade", "amount": 6}])");
  EXPECT_EQ(Layout(), "Triple");
  EXPECT_EQ(Lines(), (std::vector<Line>{{"1", "bottle_orange"}, {"2", "bottle_apple"}, {"4", "bottle_orange"}}))
      << "two lines of one kind are two lines with the same icon";
  // The amount is written directly, without RemoveBottleCost, so the board has to notice it by
  // reading the amounts itself. Closing the apple line leaves 1, 4 and 6 open, still three lines.
  game::Level::singleton->bottleCosts[1]->amount = 0;
  w.Frames(1);
  EXPECT_EQ(Lines(), (std::vector<Line>{{"1", "bottle_orange"}, {"4", "bottle_orange"}, {"6", "bottle_pomegrade"}}));
}

TEST_F(OrderBoard, ALinePaidDuringAFrameIsGoneInThatFrame) {
  Load(R"([{"type": "Apple", "amount": 2}, {"type": "Orange", "amount": 1}])");
  ASSERT_EQ(Layout(), "Double");
  // The payment happens inside the frame, and only one frame is stepped. A board that drew before
  // the component ran would still show the orange line and the Double layout.
  auto& payment = w.Get("Game").AddComponent<FramePayment>();
  payment.pending = true;
  w.Frames(1);
  ASSERT_FALSE(payment.pending) << "the payment ran in that frame";
  EXPECT_EQ(Layout(), "Single");
  EXPECT_EQ(Lines(), (std::vector<Line>{{"2", "bottle_apple"}}));
}

TEST_F(OrderBoard, TheLastLinePaidHidesBoardAndPoleForGood) {
  Load(R"([{"type": "Orange", "amount": 1}])");
  EXPECT_EQ(Layout(), "Single");
  EXPECT_TRUE(w.Get("Board/Board").activeSelf());
  game::Level::singleton->bottleCosts[0]->amount = 0;
  w.Frames(1);
  EXPECT_FALSE(w.Get("Board/Board").activeSelf());
  EXPECT_FALSE(w.Get("Board/Pole").activeSelf());
  // Raising the amount from 0 to 3 makes the line open again as data, yet board and pole must stay
  // hidden over the next frames.
  game::Level::singleton->bottleCosts[0]->amount = 3;  // nothing opens the board again
  w.Frames(2);
  EXPECT_FALSE(w.Get("Board/Board").activeSelf());
  EXPECT_FALSE(w.Get("Board/Pole").activeSelf());
}

}  // namespace
