// The shop spot and window: the offer, the button that greys out, one click one upgrade.
#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/Shop.hpp"
#include "game/ui/UIShop.hpp"

namespace {

// Tests reach the shop in three ways: by moving a body into the trigger, by clicking through the
// UI, or by calling the shop directly. Most set level and money in the profile first and step one
// frame so the window catches up.
class ShopWindow : public ::testing::Test {
 protected:
  // The trigger spans x from -7 to -5 around the spot, while the player starts at the origin and
  // the crate at x = -20, so nothing touches it at the start. The shop pointer is not owning and
  // is fetched after loading, since the singleton comes with the scene.
  void SetUp() override {
    testing_support::UiLevelOptions options;
    // A shop spot of its own, a crate beside it, and the avatar standing elsewhere.
    options.extraObjects = testing_support::ParseObjects(R"([{"name": "Shop Spot", "position": [-6, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}, {"type": "Shop"}]},
      {"name": "Crate", "position": [-20, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}])");
    ASSERT_TRUE(w.Load(options));
    shop = game::UIShop::singleton.get();
    ASSERT_NE(shop, nullptr);
  }
  game::Profile& profile() { return game::Profile::instance(); }
  bool Open() { return w.Get("Overlay/Shop/Window").activeSelf(); }
  std::string TextAt(const std::string& path) { return w.Component<engine::Text>("Overlay/Shop/Window/" + path).text; }
  engine::Button& button() { return w.Component<engine::Button>("Overlay/Shop/Window/Upgrades/Upgrade"); }
  // Moves the object to the middle of the trigger in one jump, then steps the world so the overlap
  // is noticed and the window can react.
  void Enter(const std::string& path) {
    w.Get(path).transform().SetPosition({-6.0f, 0.0f, 0.0f});
    w.t.Step(2);
  }
  // The exit point has z = 5, which keeps a leaving player away from the crate's starting place.
  void Leave(const std::string& path) {
    w.Get(path).transform().SetPosition({-20.0f, 0.0f, 5.0f});
    w.t.Step(2);
  }

  testing_support::UiTestWorld w{"shop"};
  game::UIShop* shop = nullptr;
};

TEST_F(ShopWindow, StandingInTheSpotOpensTheWindowAndLeavingClosesIt) {
  EXPECT_FALSE(Open());
  Enter("Player");
  EXPECT_TRUE(Open());
  Leave("Player");
  EXPECT_FALSE(Open());
}

TEST_F(ShopWindow, AColliderWithoutAPlayerNeitherOpensNorCloses) {
  Enter("Crate");
  EXPECT_FALSE(Open());
  // The crate is still inside the spot. Opening the window by hand gives its departure something
  // that it could wrongly close.
  shop->Open();
  Leave("Crate");
  EXPECT_TRUE(Open());
}

TEST_F(ShopWindow, FortyNineDollarsCannotBuyFiftyBuysOnceAndTheNextOfferIsDearer) {
  shop->Open();
  // One dollar below the price of 50, the upper edge of what must be refused; 50 exactly is tried
  // further down.
  profile().dollars = 49;
  w.Frames(1);
  EXPECT_EQ(TextAt("Upgrades/Upgrade/Cost"), "50");
  EXPECT_EQ(TextAt("Upgrades/Level"), "Backpack Level: 2");
  EXPECT_FALSE(button().IsInteractable());
  w.Click("Overlay/Shop/Window/Upgrades/Upgrade");
  EXPECT_EQ(profile().dollars, 49);
  EXPECT_EQ(profile().backpackLevel, 1);

  profile().dollars = 50;
  w.Frames(1);
  EXPECT_TRUE(button().IsInteractable());
  // Drops earlier sounds, so the search below sees only what this click caused.
  w.t.mixer->ClearPlayed();
  w.Click("Overlay/Shop/Window/Upgrades/Upgrade");
  EXPECT_EQ(profile().dollars, 0);
  EXPECT_EQ(profile().backpackLevel, 2);
  EXPECT_EQ(w.Component<game::PlayerBackpack>("Player/Backpack").currentBoxes.size(), 2u);
  // The price is the base cost times the current level: 50 x 2 = 100 now that level 2 is reached.
  EXPECT_EQ(TextAt("Upgrades/Upgrade/Cost"), "100");
  EXPECT_EQ(TextAt("Upgrades/Level"), "Backpack Level: 3");
  EXPECT_FALSE(button().IsInteractable());
  bool upgradeSounded = false;
  for (const auto& record : w.t.mixer->played()) upgradeSounded |= record.clip == "upgrade";
  EXPECT_TRUE(upgradeSounded);
  int effects = 0;
  // Only root objects are counted. The template of the same name sits under Templates and is left
  // out, so the one found is the spawned copy.
  for (const engine::Object* root : w.t.world().roots()) effects += root->name() == "Upgrade Fx";
  EXPECT_EQ(effects, 1) << "one effect, at the avatar, without a parent";
}

TEST_F(ShopWindow, ATapWithTooLittleMoneySaysSoShakesTheButtonAndSaysHowMuchIsMissing) {
  shop->Open();
  profile().dollars = 38;
  w.Frames(1);
  ASSERT_FALSE(button().IsInteractable());
  auto& rect = w.Component<engine::RectTransform>("Overlay/Shop/Window/Upgrades/Upgrade");
  // The resting place must be read before the press, as the shake moves the same anchored
  // position.
  const engine::Vec2 rest = rect.anchoredPosition;
  const engine::Vec2 at = w.CentreOf("Overlay/Shop/Window/Upgrades/Upgrade");
  w.t.mixer->ClearPlayed();
  // The pointer is driven by hand instead of through Click, so the button can be examined in
  // mid-shake while the press is still held.
  w.ui->SetPointer(engine::UiSystem::kMousePointer, at, true);
  w.Frames(3);
  EXPECT_NE(rect.anchoredPosition.x, rest.x) << "shaking";
  EXPECT_EQ(rect.anchoredPosition.y, rest.y) << "sideways only";
  w.ui->SetPointer(engine::UiSystem::kMousePointer, at, false);
  std::vector<std::string> heard;
  for (const auto& record : w.t.mixer->played()) heard.push_back(record.clip);
  // The whole list is compared, so an additional button or upgrade sound would fail as well.
  EXPECT_EQ(heard, std::vector<std::string>{"denied"}) << "no button click, no upgrade";
  EXPECT_TRUE(w.Get("Overlay/Shop/Window/Upgrades/Need").activeInHierarchy());
  // 50 - 38 = 12. The figure follows the money while the note is up, so 45 dollars turn it into 5.
  EXPECT_EQ(TextAt("Upgrades/Need"), "Need 12 more");
  profile().dollars = 45;  // a bill meanwhile
  w.Frames(1);
  EXPECT_EQ(TextAt("Upgrades/Need"), "Need 5 more");

  w.Frames(30);
  EXPECT_EQ(rect.anchoredPosition, rest) << "the shake ends exactly where it began";
  // With the 3, 1 and 30 frames before, this makes 94 since the press, or about 1.57 seconds at 60
  // frames a second, just past the time the note stays up.
  w.Frames(60);
  EXPECT_FALSE(w.Get("Overlay/Shop/Window/Upgrades/Need").activeInHierarchy()) << "gone after about 1.5 s";
  EXPECT_EQ(profile().dollars, 45);
  EXPECT_EQ(profile().backpackLevel, 1);

  // A second refused tap brings the note back, so the next step can show that reaching the price
  // hides it early.
  w.Click("Overlay/Shop/Window/Upgrades/Upgrade");
  profile().dollars = 50;
  w.Frames(1);
  EXPECT_FALSE(w.Get("Overlay/Shop/Window/Upgrades/Need").activeInHierarchy()) << "enough money: nothing missing";
}

TEST_F(ShopWindow, AClickInTheFrameTheMoneyDroppedBuysNothing) {
  shop->Open();
  profile().dollars = 60;
  w.Frames(1);
  ASSERT_TRUE(button().IsInteractable());
  profile().dollars = 10;  // spent elsewhere after the window last looked
  // No frame runs after the money drops, so the button is still enabled from the 60 dollars it
  // last saw. The purchase itself must compare the money again at the moment of the click.
  button().Click();
  EXPECT_EQ(profile().dollars, 10) << "no purchase on credit";
  EXPECT_EQ(profile().backpackLevel, 1);
}

TEST_F(ShopWindow, AtTheHighestLevelTheClosedPanelReplacesTheOffer) {
  shop->Open();
  profile().backpackLevel = 2;
  profile().dollars = 1000;
  w.Frames(1);
  EXPECT_TRUE(w.Get("Overlay/Shop/Window/Upgrades").activeSelf());
  EXPECT_FALSE(w.Get("Overlay/Shop/Window/Closed").activeSelf());
  // Calls the purchase directly, with no button in between. Going from level 2 to 3 costs 50 x 2 =
  // 100 and leaves 900.
  shop->UpgradeBackpack();
  EXPECT_EQ(profile().backpackLevel, 3);
  EXPECT_EQ(profile().dollars, 900);
  w.Frames(1);
  EXPECT_FALSE(w.Get("Overlay/Shop/Window/Upgrades").activeSelf());
  EXPECT_TRUE(w.Get("Overlay/Shop/Window/Closed").activeSelf());
  // The panel has already replaced the offer, but the method can still be called and has to refuse
  // by itself.
  shop->UpgradeBackpack();
  EXPECT_EQ(profile().dollars, 900) << "nothing charged at the top";
  EXPECT_EQ(profile().backpackLevel, 3);
}

TEST_F(ShopWindow, PricesScaleWithTheBaseCostAndTheCurrentLevel) {
  struct Row {
    int base, level;
    std::int64_t price;
  };
  // The last two rows need a 64-bit product. 50 x 50000000 is 2500000000, beyond the 32-bit
  // maximum of 2147483647, and that maximum multiplied by itself still fits in a signed 64-bit
  // integer. Multiplying as int first would overflow before the result was widened.
  for (const Row row : {Row{50, 1, 50}, Row{50, 2, 100}, Row{50, 3, 150}, Row{30, 1, 30}, Row{30, 2, 60}, Row{7, 3, 21},
                        Row{50, 50000000, 2500000000}, Row{2147483647, 2147483647, 4611686014132420609}}) {
    shop->backpackUpgradeBaseCost = row.base;
    profile().backpackLevel = row.level;
    EXPECT_EQ(shop->GetUpgradeCost(), row.price) << row.base << " at level " << row.level;
  }
}

// A price beyond the money's 32 bits is shown in full and never reads as affordable.
TEST_F(ShopWindow, APriceBeyondAnyMoneyIsShownInFullAndCannotBeBought) {
  profile().backpackLevel = 50000000;
  // One level above the current one, so the level limit does not block the offer and the price
  // alone has to.
  profile().maxBackpackLevel = 50000001;
  profile().dollars = 2147483647;
  shop->Open();
  w.Frames(1);
  EXPECT_EQ(TextAt("Upgrades/Upgrade/Cost"), "2500000000");
  // Cut to 32 bits, 2500000000 would become -1794967296, a price that any balance could pay. The
  // comparison has to be made in the wider type.
  EXPECT_FALSE(shop->HasEnoughDollars());
  EXPECT_FALSE(button().IsInteractable());
  shop->UpgradeBackpack();
  EXPECT_EQ(profile().dollars, 2147483647);
  EXPECT_EQ(profile().backpackLevel, 50000000);
}

// A profile may allow more levels than the backpack has boxes: only a backpack that can really
// grow is offered, and nothing is charged without an upgrade.
struct Offer {
  // The three limits of one case; grows is the expected answer, true when level is below both
  // maxLevel and boxes.
  int level, maxLevel, boxes;
  bool grows;
};
// GoogleTest calls this to describe the parameter, so a failing case shows its numbers.
void PrintTo(const Offer& o, std::ostream* out) {
  *out << "level " << o.level << " of " << o.maxLevel << " with " << o.boxes << " boxes";
}

// Takes the level, shop pointer and helpers from ShopWindow and adds only the parameter.
class ShopOffer : public ShopWindow, public ::testing::WithParamInterface<Offer> {};

TEST_P(ShopOffer, AnUpgradeIsOfferedAndChargedOnlyWhenTheBackpackGrows) {
  const Offer offer = GetParam();
  auto& backpack = w.Component<game::PlayerBackpack>("Player/Backpack");
  // Makes sure that the resize below can only shorten the list; growing it would add empty
  // entries.
  ASSERT_GE(backpack.boxes.size(), static_cast<std::size_t>(offer.boxes));
  backpack.boxes.resize(static_cast<std::size_t>(offer.boxes));  // a backpack laid out with fewer boxes
  profile().backpackLevel = offer.level;
  profile().maxBackpackLevel = offer.maxLevel;
  profile().dollars = 1000;
  shop->Open();
  w.Frames(1);
  EXPECT_EQ(w.Get("Overlay/Shop/Window/Upgrades").activeSelf(), offer.grows);
  EXPECT_EQ(w.Get("Overlay/Shop/Window/Closed").activeSelf(), !offer.grows);

  // Read before buying, because the price rises with the level and would be that of the next offer
  // afterwards.
  const int price = shop->GetUpgradeCost();
  const std::size_t boxesInUse = backpack.currentBoxes.size();
  shop->UpgradeBackpack();
  // One number drives level, boxes and money together. For level 2 of 3 with 3 boxes it is 1, so
  // the money ends at 1000 - 100 = 900; for level 3 of 5 with 3 boxes it is 0 and all three stay
  // as they were.
  const int bought = offer.grows ? 1 : 0;
  EXPECT_EQ(profile().backpackLevel, offer.level + bought);
  EXPECT_EQ(backpack.currentBoxes.size(), boxesInUse + bought);
  EXPECT_EQ(profile().dollars, 1000 - bought * price) << "charged only together with a box";
}

// The cases reach each limit separately: level 3 of 3 stops at the profile's maximum, and level 2
// of 5 with 2 boxes stops at the boxes. The last two start beyond a limit, so an equality test in
// place of a less-than would fail them.
INSTANTIATE_TEST_SUITE_P(Levels, ShopOffer,
                         ::testing::Values(Offer{1, 3, 3, true}, Offer{2, 3, 3, true}, Offer{3, 3, 3, false},
                                           Offer{3, 5, 3, false}, Offer{2, 5, 2, false}, Offer{2, 5, 3, true},
                                           Offer{5, 3, 3, false}, Offer{4, 5, 3, false}));

}  // namespace
