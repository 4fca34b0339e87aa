/*
 * Builds a scene as JSON and creates no engine objects itself. Parts refer to each other by
 * strings: a path of object names from the root, with "#Type" added where a certain component is
 * meant. The Player object's components point back to it and to each other this way, so names,
 * nesting and strings must change together. AvatarScene parses the fixed text, adds the caller's
 * objects and hands back the result for a test to load.
 */
#pragma once
// A small level around a hand-wired avatar: keyboard input, a main camera, the level flag, a
// carry box and a bush with two fruits next to the avatar's start.
#include "SceneJson.hpp"

namespace testing_support {

// Parses the text anew on each call, so a test may edit its copy without touching another's. Both
// controller entries name the same keyboard template. The capsule is 1.6 high around y 0.8, so it
// spans 0 to 1.6 and stands on the avatar's origin.
inline engine::Json AvatarScene(const SceneObjects& extraObjects = {}) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}]}]},
    {"name": "Camera", "tag": "MainCamera", "position": [0, 10, -8], "rotation": [50, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Templates", "active": false, "children": [{"name": "Keys", "components": [{"type": "Keyboard"}]}]},
    {"name": "Controllers", "components": [{"type": "ControllerManager", "controllers": ["Templates/Keys", "Templates/Keys"]}]},
    {"name": "Bush", "position": [3, 0, 0], "components": [{"type": "Bush", "fruits": "Bush/Fruits#Transform"}],
     "children": [{"name": "Fruits", "children": [{"name": "Fruit 1"}, {"name": "Fruit 2"}]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "Player", "audioSource": "Player#AudioSource", "controller": "Player#PlayerController",
       "animation": "Player#PlayerAnimation", "look": "Player#PlayerLook", "interaction": "Player#PlayerInteraction",
       "carryBox": "Player/CarryBox"},
      {"type": "PlayerController", "player": "Player"},
      {"type": "PlayerAnimation", "player": "Player", "animator": "Player#Animator"},
      {"type": "PlayerLook", "player": "Player", "cameraOffsetDesktop": [0, 6, -5], "cameraOffsetMobile": [0, 10, -8]},
      {"type": "PlayerInteraction", "player": "Player", "katana": "Player/Katana"},
      {"type": "AudioSource"},
      {"type": "Animator"},
      {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6, "center": [0, 0.8, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
     "children": [
      {"name": "Katana"},
      {"name": "CarryBox", "components": [{"type": "CarryBox", "box": "Player/CarryBox/Box", "content": "Player/CarryBox/Content#Transform"}],
       "children": [{"name": "Box", "active": false}, {"name": "Content", "children": [
         {"name": "Slot 1", "components": [{"type": "BottlePlaceholder"}]},
         {"name": "Slot 2", "components": [{"type": "BottlePlaceholder"}]}]}]}]}]})");
  // The caller's objects join the same list, so their strings can name the ones above, such as
  // Player or Bush/Fruits.
  AppendObjects(scene, extraObjects);
  return scene;
}

}  // namespace testing_support
