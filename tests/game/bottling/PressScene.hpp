/*
 * Builds the JSON scene the press tests load: one literal holds the whole layout, and the few
 * values a test may choose are written over it afterwards. Objects refer to each other by path,
 * with the component type after a # where one is needed, so renaming an object means changing the
 * paths that lead through it. The bottle lies under an inactive parent and serves as a template.
 * Arrow and slots start hidden, which for a slot means free.
 */
#pragma once
// A press of oranges beside a pickup box of two slots: the handle travels 0.5 down from y = 1,
// three fruit models lie in the drop-off box, and the bottle template (when asked for) fills to a
// liquid height of `fullHeight` by 0.25 a step.
#include "SceneJson.hpp"

namespace testing_support {

struct PressSetup {
  // Fruits lying in the press at the start. The scene's maximum is 10.
  int currentAmount = 0;
  bool withBottles = false;
  // At 0.25 a step the default of 1 is full after four steps.
  float fullHeight = 1.0f;
  // The upper end is fixed at y = 1, so 1 here makes both ends coincide.
  float handleLowY = 0.5f;
};

inline engine::Json PressScene(const PressSetup& setup = {}) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}]}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Bottle", "components": [
        {"type": "Bottle", "liquid": "Templates/Bottle/Liquid#Transform", "cork": "Templates/Bottle/Cork", "rigidbody": "Templates/Bottle"},
        {"type": "Rigidbody", "isKinematic": true, "mass": 0.3}],
       "children": [{"name": "Liquid", "scale": [0.5, 1, 0.5]}, {"name": "Cork"}]}]},
    {"name": "Press", "components": [
      {"type": "Press", "audioSource": "Press#AudioSource", "textAmount": "Press/Panel#WorldLabel", "graphicsPanel": "Press/Panel",
       "pickupArrow": "Arrow", "pickupBox": "Box", "bottleLocation": "Press/Spot#Transform", "maxAmount": 10,
       "currentAmount": 0, "handle": "Press/Handle#Transform",
       "handleMinLocation": "Press/Handle Low#Transform", "dropBoxDestination": "Press/Mouth#Transform",
       "liquidOrange": "Press/Liquid#ParticleSystem", "orangeDropOffBox": "Press/Fruits#Transform",
       "bottleFillUpSpeed": 0.25, "fields": {"type": "Orange"}},
      {"type": "AudioSource", "clip": "press_work", "loop": true}],
     "children": [
      {"name": "Handle", "position": [0, 1, 0]},
      {"name": "Handle Low", "position": [0, 0.5, 0]},
      {"name": "Mouth", "position": [0, 2, 0]},
      {"name": "Spot", "position": [0, 0.2, 0]},
      {"name": "Liquid", "active": false, "components": [{"type": "ParticleSystem", "playOnBegin": false}]},
      {"name": "Fruits", "children": [{"name": "Fruit 1"}, {"name": "Fruit 2"}, {"name": "Fruit 3"}]},
      {"name": "Panel", "components": [{"type": "WorldLabel", "text": "?"}]}]},
    {"name": "Arrow", "active": false},
    {"name": "Box", "position": [2, 0.2, 0], "components": [{"type": "PickupBox", "press": "Press", "content": "Box/Slots#Transform"}],
     "children": [{"name": "Slots", "children": [
       {"name": "Slot 1", "active": false, "position": [0, 0, 0.2]},
       {"name": "Slot 2", "active": false, "position": [0, 0, -0.2]}]}]}]})");
  // Index 1 is the y of the scale. The width of the liquid stays as it is.
  ObjectAt(scene, "Templates/Bottle/Liquid")["scale"][1] = setup.fullHeight;
  engine::Json& press = ComponentOf(ObjectAt(scene, "Press"), "Press");
  press["currentAmount"] = setup.currentAmount;
  // Without the request the key is left out altogether, so the press has no template to make
  // bottles from.
  if (setup.withBottles) press["bottleTemplate"] = "Templates/Bottle";
  ObjectAt(scene, "Press/Handle Low")["position"][1] = setup.handleLowY;
  return scene;
}

}  // namespace testing_support
