/*
 * Turns a few counts and orders into a scene as JSON, for a test to change and load. PlayLoopScene
 * parses a fixed text whose order list and slot lists are empty or short, then finds those places
 * by path and fills them from a PlayLoop, using the small builders for repeated parts. Objects
 * refer to each other by path strings from the root, so a builder that writes such a string relies
 * on its result being put at exactly that place.
 */
#pragma once
// A small yard for the play loop: an avatar with a one-box backpack and a carry box, the level's
// orders, the flying-fruit, flying-bottle and money templates, and a truck of two crates to the
// right. Presses, bushes and areas are added by each test.
#include <string>

#include "SceneJson.hpp"

namespace testing_support {

// What a test may vary; the defaults give a working yard. The number of crates is fixed at two, so
// the default truck holds 2 * 2 = 4 bottles, as many as the carry box.
struct PlayLoop {
  engine::Json orders = engine::Json::parse(R"([{"type": "Orange", "amount": 5}])");
  int backpackSlots = 6;
  int carrySlots = 4;
  int truckSlotsPerCrate = 2;
  SceneObjects extraObjects;
};

namespace play_loop_detail {

// Builds one backpack slot with a child for each fruit. The path is spelled out in full, so the
// slot works only under Box 1 of the backpack; putting it elsewhere leaves its three references
// pointing at the wrong place.
inline engine::Json FruitSlot(int n) {
  const std::string path = "Player/Backpack/Content/Box 1/Slot " + std::to_string(n);
  // Lists are made with Json::array, because the library reads bare braces holding only pairs that
  // start with a string as an object.
  return {{"name", "Slot " + std::to_string(n)},
          {"components", engine::Json::array({{{"type", "FruitSlot"},
                                               {"orange", path + "/Orange"},
                                               {"apple", path + "/Apple"},
                                               {"pomegrade", path + "/Pomegrade"}}})},
          {"children", engine::Json::array({{{"name", "Orange"}}, {{"name", "Apple"}}, {{"name", "Pomegrade"}}})}};
}

// A bottle placeholder named "Slot n" at `position`.
inline engine::Json PlaceholderSlot(int n, const engine::Json& position) {
  return {{"name", "Slot " + std::to_string(n)},
          {"position", position},
          {"components", engine::Json::array({{{"type", "BottlePlaceholder"}}})}};
}

// Builds a crate, numbered from 1, whose drop-off box refers to its own Slots child. The path
// holds only if the result is put under Truck/Skeleton/Crates.
inline engine::Json Crate(int crate, int slots) {
  // Starts as an explicit array, so zero slots gives an empty list and not null.
  engine::Json slotList = engine::Json::array();
  // Slots stand 0.2 apart along x, starting at 0.2. Dividing by 10.0 keeps the fraction, where a
  // whole 10 would round it down to 0.
  for (int n = 1; n <= slots; ++n) slotList.push_back(PlaceholderSlot(n, {n * 2 / 10.0, 0, 0}));
  const std::string path = "Truck/Skeleton/Crates/Crate " + std::to_string(crate);
  // The first crate stands at z = 0 and the second at -(8 * 1) / 10.0 = -0.8, both 1 above the
  // skeleton.
  return {{"name", "Crate " + std::to_string(crate)},
          {"position", {0, 1, -(8 * (crate - 1)) / 10.0}},
          {"components", engine::Json::array({{{"type", "DropOffBox"}, {"content", path + "/Slots#Transform"}}})},
          {"children", engine::Json::array({{{"name", "Slots"}, {"children", slotList}}})}};
}

}  // namespace play_loop_detail

// The text comes first, then the lists inside it, then the extra objects. Each call builds a
// separate scene, and calling it with no argument gives the default yard.
inline engine::Json PlayLoopScene(const PlayLoop& loop = {}) {
  using namespace play_loop_detail;
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [
      {"type": "GameManager", "bottlePlaceholder": "Templates/Flying Bottle", "moneyTemplate": "Templates/Money",
       "placeholderOrange": "Templates/Flying Orange", "placeholderApple": "Templates/Flying Apple",
       "placeholderPomegrade": "Templates/Flying Pomegrade"},
      {"type": "Level", "bottleCosts": [], "pickup": "Truck",
       "moneySpawnLocation": "Truck/Skeleton/Money Spawn#Transform", "moneyDropLocation": "Truck/Money Drop#Transform",
       "truckTargetLocation": "Truck/Target#Transform"}]},
    {"name": "Sound", "components": [{"type": "SoundManager", "woodHitSound": "wood_hit", "buttonSound": "button",
       "effectsAudioSource": "Sound/Effects#AudioSource", "fruitPopSound": "fruit_pop", "backpackFullSound": "backpack_full",
       "bottleLandSound": "bottle_land", "orderPaidSound": "order_paid", "coinSound": "coin", "levelCompleteSound": "level_complete",
       "truckLeaveSound": "truck_leave", "deniedSound": "denied"}],
     "children": [{"name": "Effects", "components": [{"type": "AudioSource"}]}]},
    {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Keys", "components": [{"type": "Keyboard"}]},
      {"name": "Flying Bottle", "components": [
        {"type": "BottlePlaceholder", "rigidbody": "Templates/Flying Bottle"}, {"type": "Rigidbody", "isKinematic": true, "mass": 0.3}]},
      {"name": "Flying Orange", "components": [{"type": "FruitPlaceholder"}]},
      {"name": "Flying Apple", "components": [{"type": "FruitPlaceholder"}]},
      {"name": "Flying Pomegrade", "components": [{"type": "FruitPlaceholder"}]},
      {"name": "Money", "components": [{"type": "Money", "rigidbody": "Templates/Money"},
        {"type": "Rigidbody", "isKinematic": true, "mass": 0.1, "drag": 0.2}, {"type": "BoxCollider", "size": [0.5, 0.04, 0.26]}]}]},
    {"name": "Controllers", "components": [{"type": "ControllerManager", "controllers": ["Templates/Keys", "Templates/Keys"]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "Player", "audioSource": "Player#AudioSource", "controller": "Player#PlayerController",
       "interaction": "Player#PlayerInteraction", "backpack": "Player/Backpack", "carryBox": "Player/CarryBox"},
      {"type": "PlayerController", "player": "Player"},
      {"type": "PlayerInteraction", "player": "Player", "katana": "Player/Katana"},
      {"type": "AudioSource"},
      {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6, "center": [0, 0.8, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
     "children": [
      {"name": "Katana"},
      {"name": "Backpack", "position": [0, 0.1, 0], "components": [{"type": "PlayerBackpack", "player": "Player",
         "content": "Player/Backpack/Content", "notification": "Player/Backpack/Notification"}],
       "children": [{"name": "Content", "position": [0, 1.1, -0.3], "children": [
         {"name": "Box 1", "components": [{"type": "BackpackBox"}], "children": [{"name": "Crate"}]}]},
         {"name": "Notification", "active": false}]},
      {"name": "CarryBox", "position": [0, 1, 0.4], "components": [{"type": "CarryBox", "box": "Player/CarryBox/Box",
         "content": "Player/CarryBox/Content#Transform"}],
       "children": [{"name": "Box", "active": false}, {"name": "Content", "children": []}]}]},
    {"name": "Truck", "position": [4, 0, 0], "components": [{"type": "Pickup", "smokeFx": "Truck/Skeleton/Smoke",
       "skeleton": "Truck/Skeleton", "wheels": ["Truck/Skeleton/Wheel"], "graphicsPanel": "Truck/Skeleton/Board",
       "boxes": "Truck/Skeleton/Crates#Transform"}],
     "children": [
      {"name": "Skeleton", "children": [
        {"name": "Smoke", "active": false}, {"name": "Wheel"}, {"name": "Board"},
        {"name": "Money Spawn", "position": [0, 1.5, 0]},
        {"name": "Crates", "children": []}]},
      {"name": "Money Drop", "position": [0, 0, -3]},
      {"name": "Target", "position": [0, 0, 10]}]}]})");
  // Replaces the empty list in the text; without this the level would have no orders.
  ComponentOf(ObjectAt(scene, "Game"), "Level")["bottleCosts"] = loop.orders;
  // This and the two below must stay references: a copy would take the new slots and leave the
  // scene unchanged. Box 1 already has a child named Crate, so the fruit slots follow it in the
  // list.
  engine::Json& fruitSlots = ObjectAt(scene, "Player/Backpack/Content/Box 1")["children"];
  for (int n = 1; n <= loop.backpackSlots; ++n) fruitSlots.push_back(FruitSlot(n));
  engine::Json& carrySlots = ObjectAt(scene, "Player/CarryBox/Content")["children"];
  // The slots lie 0.1 apart along z, from 0.1 up to 0.4 with the default of four.
  for (int n = 1; n <= loop.carrySlots; ++n) carrySlots.push_back(PlaceholderSlot(n, {0, 0, n / 10.0}));
  engine::Json& crates = ObjectAt(scene, "Truck/Skeleton/Crates")["children"];
  // Counts from 1, because Crate writes the number into its name and its path and takes its place
  // from it.
  for (int crate = 1; crate <= 2; ++crate) crates.push_back(Crate(crate, loop.truckSlotsPerCrate));
  // Extra objects go in at the root, so their strings can name anything built above, such as Truck
  // or Player/Backpack.
  AppendObjects(scene, loop.extraObjects);
  return scene;
}

}  // namespace testing_support
