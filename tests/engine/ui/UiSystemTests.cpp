// Pointers, hit testing, clicks and the selected object, all headless.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

constexpr int kMouse = UiSystem::kMousePointer;

class UiSystemTest : public ::testing::Test {
 protected:
  // One canvas unit is one pixel on an upright 1080 x 1920 screen, so positions in these tests can
  // be read directly as pointer coordinates.
  UiSystemTest() {
    overlay.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    ui.SetScreenSize({1080, 1920});
  }

  // A button with a panel, bound to Counter::Increment on the Game object.
  Button& MakeButton(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr) {
    Object& object = test::MakeElement(world, name, parent ? *parent : overlay, position, size);
    object.AddComponent<Panel>();
    auto& button = object.AddComponent<Button>();
    // Buttons made here share one counter, so its count is the total number of clicks. A test that
    // must tell two buttons apart clears or replaces one of these lists.
    button.onClick.push_back({Handle<Component>(&counter), "Increment"});
    return button;
  }

  // A press and release at one spot. The pointer is not removed afterwards: it stays there, up,
  // and for the mouse that means it goes on hovering.
  void Tap(Vec2 at, int pointer = kMouse) {
    ui.SetPointer(pointer, at, true);
    ui.SetPointer(pointer, at, false);
  }

  // Computed from the current layout at the time of the call. The object must have a
  // RectTransform.
  static Vec2 Center(const Object& object) { return object.GetComponent<RectTransform>()->screenRect().center(); }

  World world;
  UiSystem ui{world};
  Object& overlay = world.CreateObject("Overlay");
  test::Counter& counter = world.CreateObject("Game").AddComponent<test::Counter>();
};

TEST_F(UiSystemTest, AClickRunsTheBoundOperationExactlyOnce) {
  Button& play = MakeButton("Play", {100, 100}, {200, 100});
  int heard = 0;
  play.onClickEvent.AddListener([&] { ++heard; });
  const Vec2 center = Center(play.object());

  ui.SetPointer(kMouse, center, true);
  EXPECT_EQ(counter.count, 0) << "a press alone is no click";
  ui.SetPointer(kMouse, center, false);
  // A second report of the button being up is not a second release. Clicks come from the change
  // between down and up, so repeating a state, or advancing a frame as below, must add nothing.
  ui.SetPointer(kMouse, center, false);
  world.Advance(1.0f / 60.0f);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(heard, 1);
}

TEST_F(UiSystemTest, OnlyAPressAndReleaseOverTheSameButtonClicks) {
  Button& play = MakeButton("Play", {100, 100}, {200, 100});
  // Its bindings are cleared so that any count can only come from Play, while it still takes the
  // pointer as a button.
  MakeButton("Other", {500, 100}, {200, 100}).onClick.clear();
  const Vec2 on = Center(play.object());
  const Vec2 outside{900, 900};
  const Vec2 onOther{600, 150};

  ui.SetPointer(kMouse, on, true);
  ui.SetPointer(kMouse, outside, false);
  EXPECT_EQ(counter.count, 0) << "released outside";

  ui.SetPointer(kMouse, on, true);
  ui.SetPointer(kMouse, onOther, false);
  EXPECT_EQ(counter.count, 0) << "released over another button";

  // A click needs its press on the button too: arriving with the pointer already down and letting
  // go there is not enough.
  ui.SetPointer(kMouse, outside, true);
  ui.SetPointer(kMouse, on, false);
  EXPECT_EQ(counter.count, 0) << "pressed outside";

  // Leaving and coming back before letting go still counts, as on a phone.
  ui.SetPointer(kMouse, on, true);
  // Still down, so this is a drag off the button and not a new press. The button pressed first is
  // remembered until the release.
  ui.SetPointer(kMouse, outside, true);
  ui.SetPointer(kMouse, on, false);
  EXPECT_EQ(counter.count, 1);

  ui.SetPointer(3, on, true);
  // Removing a pointer that is down drops its press without a release, so nothing is clicked.
  ui.RemovePointer(3);
  EXPECT_EQ(counter.count, 1) << "a cancelled touch";
}

// The elements overlap on purpose: Back covers 0 to 400 on both axes, Front 100 to 500, and Child,
// inside Back, 150 to 200. Each point below is picked for the set of elements lying under it.
TEST_F(UiSystemTest, HitsGoToTheTopmostActiveElement) {
  Object& back = test::MakeElement(world, "Back", overlay, {0, 0}, {400, 400});
  back.AddComponent<Panel>();
  Object& front = test::MakeElement(world, "Front", overlay, {100, 100}, {400, 400});
  front.AddComponent<Panel>();
  Object& child = test::MakeElement(world, "Child", back, {150, 150}, {50, 50});
  child.AddComponent<Panel>();
  Object& ghost = test::MakeElement(world, "Ghost", overlay, {0, 0}, {1080, 1920});
  // It lies over the whole screen and in front of the others, so each hit below also shows that an
  // element which is no raycast target lets the pointer through.
  ghost.AddComponent<Panel>().raycastTarget = false;

  EXPECT_EQ(ui.HitTest({50, 50}), &back);
  EXPECT_EQ(ui.HitTest({200, 200}), &front) << "a later sibling draws over an earlier one's child";
  front.SetActive(false);
  EXPECT_EQ(ui.HitTest({170, 170}), &child) << "inactive elements are not hit";
  EXPECT_EQ(ui.HitTest({250, 250}), &back);
  EXPECT_EQ(ui.HitTest({800, 800}), nullptr);

  // A canvas with a higher sort order is on top, whatever the creation order.
  Object& popup = world.CreateObject("Popup");
  auto& popupCanvas = popup.AddComponent<Canvas>();
  popupCanvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
  Object& dialog = test::MakeElement(world, "Dialog", popup, {0, 0}, {300, 300});
  dialog.AddComponent<Panel>();
  // Both canvases still have the default sort order here, and the one created later is in front.
  EXPECT_EQ(ui.HitTest({50, 50}), &dialog);
  popupCanvas.sortOrder = -1;
  EXPECT_EQ(ui.HitTest({50, 50}), &back);
  popup.SetActive(false);
  // An inactive canvas is left out of the list altogether, so only the overlay remains.
  EXPECT_EQ(ui.Canvases().size(), 1u);
}

TEST_F(UiSystemTest, BlockedInactiveAndNonInteractableButtonsDoNotClick) {
  Button& play = MakeButton("Play", {100, 100}, {200, 100});
  const Vec2 center = Center(play.object());

  play.interactable = false;
  Tap(center);
  EXPECT_EQ(counter.count, 0) << "non-interactable";
  // The pointer still counts as over the interface, so a tap on a disabled button does not fall
  // through to the game behind it.
  EXPECT_TRUE(ui.IsPointerOverUi(center)) << "a disabled button still covers the world";
  EXPECT_EQ(play.state(), ButtonState::Disabled);
  EXPECT_EQ(ui.selectedObject(), nullptr) << "a disabled button cannot be selected";
  play.interactable = true;

  // Created after the button under the same parent, so it is in front and takes the press. It has
  // no button of its own to pass it to.
  Object& cover = test::MakeElement(world, "Cover", overlay, {0, 0}, {1080, 1920});
  cover.AddComponent<Panel>();
  Tap(center);
  EXPECT_EQ(counter.count, 0) << "covered by a panel";
  cover.SetActive(false);

  play.object().SetActive(false);
  Tap(center);
  EXPECT_EQ(counter.count, 0) << "inactive";
  play.object().SetActive(true);

  // Disabled between press and release.
  ui.SetPointer(kMouse, center, true);
  play.interactable = false;
  // Whether the button can be used is decided again at the release, so a press that began while it
  // was usable does not carry through.
  ui.SetPointer(kMouse, center, false);
  EXPECT_EQ(counter.count, 0);
  play.interactable = true;

  // Destroyed between press and release.
  ui.SetPointer(kMouse, center, true);
  world.Destroy(play.object());
  // The centre was copied before the object was destroyed, and play must not be touched after
  // that. The release has to cope with a pressed button that no longer exists.
  ui.SetPointer(kMouse, center, false);
  EXPECT_EQ(counter.count, 0);
}

TEST_F(UiSystemTest, APressOnAButtonThatCannotBeUsedIsReportedOnceAndNeverClicks) {
  Button& buy = MakeButton("Buy", {100, 100}, {200, 100});
  // The label lies inside the button, so pressing its centre hits the label first and the button
  // is found by going up to the parent.
  Object& label = test::MakeElement(world, "Label", buy.object(), {10, 10}, {100, 50});
  label.AddComponent<Text>().text = "Buy";
  int deniedOnButton = 0;
  std::vector<Button*> deniedOverall;
  buy.onDeniedEvent.AddListener([&] { ++deniedOnButton; });
  // Denials are heard in two places, on the button itself and on the system for all buttons. The
  // second passes the button along, so that one listener can serve them all.
  ui.onButtonDenied.AddListener([&](Button& button) { deniedOverall.push_back(&button); });

  Tap(Center(buy.object()));
  EXPECT_EQ(deniedOnButton, 0) << "a usable button is clicked, not denied";
  EXPECT_EQ(counter.count, 1);

  buy.interactable = false;
  ui.SetPointer(kMouse, Center(label), true);
  // The pointer is merely still down, as it would be reported each frame while held, so this must
  // not count as another press.
  ui.SetPointer(kMouse, Center(label), true);
  ui.SetPointer(kMouse, Center(label), false);
  EXPECT_EQ(deniedOnButton, 1) << "on the press of a child, once per press, not on the release";
  // Guards the index on the next line, which would read past the end of an empty list.
  ASSERT_EQ(deniedOverall.size(), 1u);
  EXPECT_EQ(deniedOverall[0], &buy);
  EXPECT_EQ(counter.count, 1) << "no click";

  Tap(Vec2(900, 1500));
  buy.object().SetActive(false);
  // Hiding the button hides its label as well, so the tap finds neither of them, even though the
  // label's rectangle can still be worked out.
  Tap(Center(label));
  EXPECT_EQ(deniedOnButton, 1) << "a press beside it or on it hidden denies nothing";
}

TEST_F(UiSystemTest, PressesOnChildrenGoToTheButtonAbove) {
  Button& shop = MakeButton("Shop", {100, 100}, {300, 120});
  Object& label = test::MakeElement(world, "Label", shop.object(), {10, 10}, {100, 50});
  label.AddComponent<Text>().text = "Shop";
  Tap(Center(label));
  EXPECT_EQ(counter.count, 1);
  // The selection goes to the button's object and not to the label that was actually hit.
  EXPECT_EQ(ui.selectedObject(), &shop.object());
}

TEST_F(UiSystemTest, IsPointerOverUi) {
  MakeButton("Play", {100, 100}, {200, 100});
  EXPECT_TRUE(ui.IsPointerOverUi(Vec2(150, 150)));
  EXPECT_FALSE(ui.IsPointerOverUi(Vec2(150, 250)));

  ui.SetPointer(2, {150, 150}, true);
  ui.SetPointer(5, {600, 600}, true);
  // A whole number asks about a pointer by its id, at its last reported place, while a Vec2 asks
  // about a point on the screen.
  EXPECT_TRUE(ui.IsPointerOverUi(2));
  EXPECT_FALSE(ui.IsPointerOverUi(5));
  EXPECT_FALSE(ui.IsPointerOverUi(7)) << "an unknown finger";
  ui.RemovePointer(2);
  // Once removed, the pointer is unknown again, and its old position over the button no longer
  // counts.
  EXPECT_FALSE(ui.IsPointerOverUi(2));

  // While the inspector holds the mouse, nothing reaches the overlay or the game.
  ui.SetImmediateModeActive(true);
  // Even an empty spot reports as covered, so game code that asks this before using a press stays
  // out of the way too.
  EXPECT_TRUE(ui.IsPointerOverUi(Vec2(900, 900)));
  Tap({150, 150});
  EXPECT_EQ(counter.count, 0);
  ui.SetImmediateModeActive(false);
  // The same tap works again at once, so nothing of the ignored one is left behind.
  Tap({150, 150});
  EXPECT_EQ(counter.count, 1);
}

TEST_F(UiSystemTest, TouchesClickIndependently) {
  Button& left = MakeButton("Left", {0, 0}, {200, 200});
  Button& right = MakeButton("Right", {400, 0}, {200, 200});
  // Replaces the shared binding, so the two buttons leave different marks. From 10, the tap on
  // Right resets to 0, and the later release on Left makes it 1. Any other order or a lost press
  // would end on another number.
  right.onClick = {{Handle<Component>(&counter), "Reset"}};
  counter.count = 10;
  ui.SetPointer(0, Center(left.object()), true);
  Tap(Center(right.object()), 1);
  EXPECT_EQ(counter.count, 0) << "the second finger's tap on Right";
  // The first finger is still down on Left, and the second finger's press and release must not
  // disturb it.
  EXPECT_EQ(left.state(), ButtonState::Pressed);
  ui.SetPointer(0, Center(left.object()), false);
  EXPECT_EQ(counter.count, 1) << "the first finger's release on Left";
}

TEST_F(UiSystemTest, ButtonStatesFollowTheMouse) {
  Button& play = MakeButton("Play", {100, 100}, {200, 100});
  const Vec2 center = Center(play.object());
  EXPECT_EQ(play.state(), ButtonState::Normal);
  // The mouse is reported as up over the button, which means hovering and not a release.
  ui.SetPointer(kMouse, center, false);
  EXPECT_EQ(play.state(), ButtonState::Hover);
  ui.SetPointer(kMouse, center, true);
  EXPECT_EQ(play.state(), ButtonState::Pressed);
  EXPECT_EQ(play.TintFor(play.state()), play.pressedTint);
  // Dragged away while held, the button goes back to its normal look, although the press is still
  // remembered.
  ui.SetPointer(kMouse, {900, 900}, true);
  EXPECT_EQ(play.state(), ButtonState::Normal);

  // A button that moves under a still pointer is noticed at the next frame.
  ui.SetPointer(kMouse, {900, 900}, false);
  // The button now spans 850 to 1050 across and 850 to 950 up, around the resting pointer. No
  // pointer call follows, so only the frame update can notice it.
  play.object().GetComponent<RectTransform>()->anchoredPosition = {850, 850};
  world.Advance(1.0f / 60.0f);
  EXPECT_EQ(play.state(), ButtonState::Hover);
}

TEST_F(UiSystemTest, SelectionAndTyping) {
  Object& nameBox = test::MakeElement(world, "Name", overlay, {100, 500}, {400, 80});
  nameBox.AddComponent<Panel>();
  auto& field = nameBox.AddComponent<InputField>();
  field.placeholder = "Your name";
  // The limit counts whole characters, and the accented letter typed below takes two bytes in
  // UTF-8.
  field.characterLimit = 4;
  std::vector<std::string> changes;
  std::string submitted;
  field.onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
  field.onEndEdit.AddListener([&](const std::string& text) { submitted = text; });
  Button& play = MakeButton("Play", {100, 100}, {200, 100});

  ui.TypeText("x");
  EXPECT_EQ(field.text, "") << "typing without a selected field goes nowhere";
  EXPECT_EQ(field.shownText(), "Your name");

  Tap(Center(nameBox));
  EXPECT_EQ(ui.selectedObject(), &nameBox);
  EXPECT_TRUE(field.IsFocused());
  ui.TypeText("Jo");
  // Two places are left, so the first two characters of this piece are kept and the rest is
  // dropped, instead of the whole piece being refused.
  ui.TypeText("sé!!");
  EXPECT_EQ(field.text, "José") << "cut to four characters, not four bytes";
  // Must take off the whole accented letter: removing a single byte would leave broken UTF-8
  // behind.
  ui.EraseCharacter();
  EXPECT_EQ(field.text, "Jos");
  // One notice for each edit that changed the text, with the value after it. The letter typed
  // before the field was selected left none.
  EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "José", "Jos"}));
  // Submitting reports the final text through onEndEdit and also gives up the selection, so later
  // typing goes nowhere.
  ui.SubmitText();
  EXPECT_EQ(submitted, "Jos");
  EXPECT_EQ(ui.selectedObject(), nullptr);

  // Selecting from code must focus the field just as a tap does.
  field.Select();
  EXPECT_TRUE(field.IsFocused());
  // Pressing another selectable element moves the selection there without clearing it first.
  Tap(Center(play.object()));
  EXPECT_EQ(ui.selectedObject(), &play.object());
  Tap({900, 1500});
  EXPECT_EQ(ui.selectedObject(), nullptr) << "pressing nothing clears the selection";
}

TEST(UiEventTest, ListenersRunInOrderAndCanBeRemoved) {
  UiEvent<int> event;
  std::vector<int> heard;
  const UiListenerId first = event.AddListener([&](int value) { heard.push_back(value); });
  event.AddListener([&](int value) {
    heard.push_back(value * 10);
    // Adds to the list while it is being run through, which must neither upset the current call
    // nor let the newcomer hear it. It happens on each call, so the list keeps growing.
    event.AddListener([&](int) { heard.push_back(-1); });
  });
  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 10})) << "a listener added during a call waits for the next one";
  event.RemoveListener(first);
  heard.clear();
  event.Invoke(2);
  // Only one -1, from the listener added during the first call. The one added during this call has
  // to wait in turn.
  EXPECT_EQ(heard, (std::vector<int>{20, -1}));
  event.RemoveAllListeners();
  event.Invoke(3);
  // Still the two entries from the call before, so nobody heard the 3.
  EXPECT_EQ(heard.size(), 2u);
  UiEvent<int> copy = event;
  EXPECT_EQ(copy.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine
