/*
 * Feeds hand-built SDL events to an SdlInputSource and checks what the engine's input then
 * reports. The three helpers fill in an event, Translate queues its meaning on the input the
 * source was built with, and a Step of the InputWorld makes it readable, so the checks come after
 * a step. The expected positions rest on a window of 1280 by 720 pixels, with y turned over
 * because SDL counts it downwards from the top.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include "InputTestSupport.hpp"
#include "engine/input/SdlInputSource.hpp"

namespace engine {
namespace {

using test::InputWorld;

// Only the scancode is filled in, not the keycode, so the tests hold only while translation goes
// by the key's physical place and not by the letter on it.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat;
  return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The default
// device 1 stands for an ordinary touch screen, distinct from SDL_MOUSE_TOUCHID.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

TEST(SdlInputSource, KeysByScancodeWithRepeatsIgnored) {
  InputWorld w;
  SdlInputSource source(w.input);
  EXPECT_TRUE(source.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)));
  EXPECT_TRUE(source.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP)));
  EXPECT_TRUE(source.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)));
  w.Step();
  EXPECT_TRUE(w.input.IsKeyHeld(Key::W));
  EXPECT_TRUE(w.input.IsKeyHeld(Key::Up));
  EXPECT_TRUE(w.input.WasKeyPressed(Key::F11));

  source.Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
  // The repeat comes after the key-up on purpose: if it were taken as a press, W would be held
  // again after this step.
  source.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  w.Step();
  EXPECT_FALSE(w.input.IsKeyHeld(Key::W)) << "an auto-repeat is no press";

  // Up and F11 are still down here and no key-up is sent for them, so the release can only come
  // from the focus event.
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  source.Translate(focusLost);
  w.Step();
  EXPECT_FALSE(w.input.IsKeyHeld(Key::Up)) << "keys are let go when the window loses the focus";
  EXPECT_TRUE(w.input.WasKeyReleased(Key::F11));
}

TEST(SdlInputSource, MouseIsInPixelsWithTheOriginAtTheBottomLeft) {
  InputWorld w;
  SdlInputSource source(w.input);
  // SDL's y of 20 from the top becomes 720 - 20 = 700 from the bottom. The click carries its own
  // position, as no motion came before it.
  source.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20));
  w.Step();
  EXPECT_TRUE(w.input.WasMouseButtonPressed(kMouseLeft));
  EXPECT_EQ(w.input.mousePosition(), Vec2(100.0f, 700.0f));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 640;
  motion.motion.y = 720;
  source.Translate(motion);
  source.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 640, 720));
  w.Step();
  EXPECT_EQ(w.input.mousePosition(), Vec2(640.0f, 0.0f));
  EXPECT_TRUE(w.input.IsMouseButtonHeld(kMouseRight));
  EXPECT_EQ(w.input.touchCount(), 0) << "a mouse is not a touch at this layer";
}

TEST(SdlInputSource, FingersAreScaledToPixelsAndGetSmallIds) {
  InputWorld w;
  SdlInputSource source(w.input);
  // Half of 1280 is 640, and (1 - 0.25) * 720 is 540. SDL's finger ids can be any large number, so
  // ids are handed out from 0 in order of arrival.
  source.Translate(FingerEvent(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
  source.Translate(FingerEvent(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
  source.Translate(FingerEvent(SDL_FINGERDOWN, 7, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 2) << "the mouse's touch echo is dropped";
  EXPECT_EQ(w.input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(w.input.GetTouch(0).position, Vec2(640.0f, 540.0f));
  EXPECT_EQ(w.input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(w.input.GetTouch(1).position, Vec2(0.0f, 0.0f));

  source.Translate(FingerEvent(SDL_FINGERMOTION, 987654321, 0.75f, 0.25f));
  // The lifted finger is still listed for this one step, with its phase at Ended, and drops out at
  // the next one.
  source.Translate(FingerEvent(SDL_FINGERUP, 42, 0.0f, 1.0f));
  w.Step();
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(w.input.GetTouch(0).position, Vec2(960.0f, 540.0f));
  EXPECT_EQ(w.input.GetTouch(1).phase, TouchPhase::Ended);

  // Finger 42 had id 1 and is gone by this step, so the new finger takes 1 while the first keeps
  // 0.
  source.Translate(FingerEvent(SDL_FINGERDOWN, 555, 0.5f, 0.5f));
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 2);
  EXPECT_EQ(w.input.GetTouch(1).fingerId, 1) << "a lifted finger's id is free again";
}

// A tap on a touch screen arrives twice: as a finger and as SDL's mouse echo of it.
TEST(SdlInputSource, ATouchIsOneFingerAndNoMouseClick) {
  InputWorld w;
  SdlInputSource source(w.input);
  SDL_Event down = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
  // This mark is what tells the echo from a real mouse. Without it the same event would count as a
  // left click.
  down.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  motion.motion.x = 700;
  motion.motion.y = 300;
  source.Translate(FingerEvent(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  source.Translate(down);
  source.Translate(motion);
  w.Step();
  EXPECT_EQ(w.input.touchCount(), 1);
  EXPECT_FALSE(w.input.WasMouseButtonPressed(kMouseLeft));
  EXPECT_FALSE(w.input.IsMouseButtonHeld(kMouseLeft));
  EXPECT_FALSE(w.input.mousePresent()) << "the echo does not move the mouse either";

  // A real mouse still clicks.
  source.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20));
  w.Step();
  EXPECT_TRUE(w.input.WasMouseButtonPressed(kMouseLeft));
}

TEST(SdlInputSource, AMissingControllerIsSimplyAbsent) {
  InputWorld w;
  {
    SdlInputSource source(w.input);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added device SDL's which is a device index, and 99 is past the controllers a test
    // machine would have, so opening it fails. Translate still answers true.
    added.cdevice.which = 99;
    EXPECT_TRUE(source.Translate(added));
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 99;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 32767;
    source.Translate(axis);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removed device which is an instance id, here one that was not opened, so the removal
    // has nothing to close.
    removed.cdevice.which = 12345;
    source.Translate(removed);
    w.Step();
    EXPECT_FALSE(source.IsControllerOpen());
    EXPECT_FALSE(w.input.gamepadConnected());
    EXPECT_EQ(w.input.gamepadStick(), Vec2(0.0f));
    w.input.Rumble(1.0f, 50);

    SDL_Event quit{};
    // SDL_QUIT is the event for which Translate is expected to answer false; the key and device
    // events above give true.
    quit.type = SDL_QUIT;
    EXPECT_FALSE(source.Translate(quit));
  }
  // The source's rumble handler left with it: rumbling now must not reach the gone source.
  w.input.QueueGamepadConnected(true);
  w.Step();
  w.input.Rumble(1.0f, 50);
}

}  // namespace
}  // namespace engine
