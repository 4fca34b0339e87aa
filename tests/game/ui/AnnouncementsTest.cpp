// Messages that rise and leave, the few moments the game tells, and the button click sound.
#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/UIAnnouncements.hpp"
#include "game/ui/UIAnnouncer.hpp"
#include "game/ui/UIShop.hpp"

namespace {

// Loads a level with two order lines and a controller for each kind of platform, then reads the
// messages back as plain texts in the order of their objects.
class Announcements : public ::testing::Test {
 protected:
  void SetUp() override { Load(game::EPlatformType::MacOS); }
  // The controller manager picks the platform's controller when the level loads.
  void Load(game::EPlatformType platform) {
    game::BuildManager::targetPlatform = platform;
    testing_support::UiLevelOptions options;
    options.orders = engine::Json::parse(R"([{"type": "Orange", "amount": 1}, {"type": "Apple", "amount": 2}])");
    // The click feedback reads the spawned controller: the keyboard on the desktop, the stick on a phone.
    options.extraObjects = testing_support::ParseObjects(R"([
      {"name": "Controllers", "components": [{"type": "ControllerManager", "controllers": ["Store/Keys", "Store/Stick"]}]},
      {"name": "Store", "active": false, "children": [{"name": "Keys", "components": [{"type": "Keyboard"}]},
                                                     {"name": "Stick", "components": [{"type": "VariableJoystick"}]}]}])");
    ASSERT_TRUE(w.Load(options));
  }
  engine::Object& content() { return w.Get("Overlay/Announcements"); }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const engine::Object* message : content().children()) texts.push_back(message->GetComponent<engine::Text>()->text);
    return texts;
  }
  int ButtonSounds() {
    int count = 0;
    // Counts by clip name, whichever source played it, so a click from an unexpected source would
    // show up too.
    for (const auto& record : w.t.mixer->played()) count += record.clip == "button";
    return count;
  }

  testing_support::UiTestWorld w{"announce"};
};

TEST_F(Announcements, TwoShowsGiveTwoMessagesInOrderWithTheirOwnColours) {
  game::UIAnnouncements::singleton->Show("first", {1, 0, 0, 1});
  game::UIAnnouncements::singleton->Show("second", {0, 0, 1, 1});
  // No frame has run yet, so both messages must exist as soon as Show returns, the older one
  // first.
  ASSERT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(content().children()[0]->GetComponent<engine::Text>()->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(content().children()[1]->GetComponent<engine::Text>()->color, engine::Color(0, 0, 1, 1));
}

TEST_F(Announcements, AMessageRisesSixUnitsAFrameFadesAndEndsItself) {
  game::UIAnnouncements::singleton->Show("hello", {1, 1, 1, 1});
  engine::Object* message = content().children().at(0);
  // The handle turns false once the message is destroyed. The plain pointers below do not, so they
  // may be read only while the handle still holds.
  const engine::Handle<engine::Object> alive(message);
  auto* rect = message->GetComponent<engine::RectTransform>();
  auto* text = message->GetComponent<engine::Text>();
  const float start = rect->anchoredPosition.y;
  w.Frames(1);
  const float afterOne = rect->anchoredPosition.y;
  w.Frames(10);
  // Measured from the end of the first frame: 10 frames at 6 units each make 60.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y - afterOne, 60.0f) << "6 per frame, whatever the frame time";
  EXPECT_GT(afterOne, start);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f) << "fully there at first";
  w.Frames(30);
  // 1 + 10 + 30 = 41 frames have passed, and the message must be partly faded but still there. The
  // 40 frames that follow bring it to 81, by when it must be gone.
  ASSERT_TRUE(alive);
  EXPECT_LT(text->color.a, 0.9f);
  EXPECT_GT(text->color.a, 0.0f);
  EXPECT_LT(text->effectColor.a, 0.85f) << "the outline fades with the letters";
  w.Frames(40);
  EXPECT_FALSE(alive) << "gone on its own";
  EXPECT_TRUE(content().children().empty());
}

TEST_F(Announcements, TheGameSpeaksWhenTheBackpackFillsAndWhenAnOrderLineIsPaid) {
  auto& backpack = w.Component<game::PlayerBackpack>("Player/Backpack");
  // Three oranges leave the backpack short of full, and the fourth one, added below, fills it.
  for (int i = 0; i < 3; ++i) backpack.Add(game::EFruitType::Orange);
  w.Frames(1);
  EXPECT_TRUE(Shown().empty()) << "not yet full";
  backpack.Add(game::EFruitType::Orange);
  w.Frames(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{game::UIAnnouncer::kFullMessage}));
  backpack.Add(game::EFruitType::Orange);  // stays full: told once
  w.Frames(1);
  EXPECT_EQ(Shown().size(), 1u);

  game::Level::singleton->RemoveBottleCost(game::EFruitType::Apple);  // 2 to 1: not paid off yet
  w.Frames(1);
  EXPECT_EQ(Shown().size(), 1u);
  // The Orange line asks for one bottle, so a single removal takes it from 1 to 0 and pays it off.
  game::Level::singleton->RemoveBottleCost(game::EFruitType::Orange);
  w.Frames(1);
  // The earlier message about the full backpack is still up after these few frames, so the paid
  // order comes second.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1], "Orange order paid!");
}

TEST_F(Announcements, AnUpgradeIsAnnounced) {
  game::Profile::instance().dollars = 50;
  game::UIShop::singleton->UpgradeBackpack();
  // No frame runs after the purchase, so the announcement must be made within the call itself.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Backpack upgraded!"}));
}

TEST_F(Announcements, APressBeginningOnAButtonPlaysTheClickOnceAndHoldingPlaysNoMore) {
  w.t.mixer->ClearPlayed();
  const engine::Vec2 cog = w.CentreOf("Overlay/Settings/Cog");
  w.t.input->SetMousePresent(true);
  // The press is reported twice at the same point: to the input as a mouse button and to the UI
  // system as a pointer. The two are fed separately, so a test has to keep them in step.
  w.t.input->QueueMouseButton(0, true, cog);
  w.ui->SetPointer(engine::UiSystem::kMousePointer, cog, true);
  w.Frames(1);
  EXPECT_EQ(ButtonSounds(), 1);
  // No release is queued, so the button stays down for these five frames and the count must not
  // grow.
  w.Frames(5);
  EXPECT_EQ(ButtonSounds(), 1) << "holding plays nothing more";
}

TEST_F(Announcements, APressOutsideTheOverlayOrOnAPlainPanelPlaysNothing) {
  w.t.input->SetMousePresent(true);
  w.t.mixer->ClearPlayed();
  // Each point gets a full press and release. Without the release, the second press would continue
  // the first instead of beginning anew.
  for (const engine::Vec2 at : {engine::Vec2(640, 360), w.CentreOf("Overlay/HUD/Money")}) {
    w.t.input->QueueMouseButton(0, true, at);
    w.ui->SetPointer(engine::UiSystem::kMousePointer, at, true);
    w.Frames(1);
    w.t.input->QueueMouseButton(0, false, at);
    w.ui->SetPointer(engine::UiSystem::kMousePointer, at, false);
    w.Frames(1);
  }
  EXPECT_EQ(ButtonSounds(), 0);
}

TEST_F(Announcements, OnAPhoneOnlyTheFirstTouchCounts) {
  // Replaces the desktop level that SetUp loaded, so that the phone's controller is the one
  // chosen.
  Load(game::EPlatformType::Android);
  w.t.mixer->ClearPlayed();
  const engine::Vec2 cog = w.CentreOf("Overlay/Settings/Cog");
  // The first finger rests on the yard; a second one presses the cog.
  w.t.input->QueueTouch(1, engine::TouchPhase::Began, {640, 300});
  w.ui->SetPointer(1, {640, 300}, true);
  w.Frames(1);
  w.t.input->QueueTouch(2, engine::TouchPhase::Began, cog);
  w.ui->SetPointer(2, cog, true);
  // Finger 1 is still down, so finger 2 is not the first touch and its press on the cog must stay
  // silent.
  w.Frames(2);
  EXPECT_EQ(ButtonSounds(), 0);
  // Both fingers go away without a click; then a first touch that begins on the cog plays it.
  w.t.input->QueueTouch(1, engine::TouchPhase::Canceled, {640, 300});
  w.t.input->QueueTouch(2, engine::TouchPhase::Canceled, cog);
  w.ui->RemovePointer(1);
  w.ui->RemovePointer(2);
  // Lets the cancelled touches be handled before finger 3 arrives, so that it counts as a first
  // touch.
  w.Frames(2);
  w.t.input->QueueTouch(3, engine::TouchPhase::Began, cog);
  w.ui->SetPointer(3, cog, true);
  w.Frames(1);
  EXPECT_EQ(ButtonSounds(), 1);
}

}  // namespace
