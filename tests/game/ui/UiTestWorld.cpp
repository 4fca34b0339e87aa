/*
 * Builds a small playable level for the UI tests and plays the part of the user's pointer. The
 * constructor prepares assets, UI system and screen; Load then fills a fixed scene with the
 * caller's orders, truck position and extra objects, and runs one frame. After that, tests find
 * objects by path and click them at positions worked out from the current layout. The screen size
 * is shared by the screen service, the UI system and the input, and has to be the same in all
 * three.
 */
#include "UiTestWorld.hpp"

#include "engine/ui/RectTransform.hpp"

namespace testing_support {

// Assets are copied before any scene is loaded, since the scene refers to the Overlay prefab and
// to sprites and sounds by name. The UI system must exist before SetScreenSize is called, because
// that writes through the pointer.
UiTestWorld::UiTestWorld(const std::string& label, const std::vector<std::string>& buildList) : t(label, buildList) {
  t.CopyGameAssets({"prefabs/Overlay.json", "prefabs/OrderBoard.json", "materials.json", "sprites", "audio"});
  ui = std::make_unique<engine::UiSystem>(t.world());
  t.world().Provide(screen);
  SetScreenSize({1280.0f, 720.0f});
}

// Scene objects are destroyed while the UI system still exists, and only then is the system
// released. The world itself belongs to a member and outlives this body.
UiTestWorld::~UiTestWorld() {
  t.world().DestroySceneObjects();
  ui.reset();
}

// Changing only one of the three would let layout, clicks and input disagree: CentreOf works with
// the UI system's size, and the pointer position it yields is fed back to that system.
void UiTestWorld::SetScreenSize(engine::Vec2 size) {
  screen.SetSize(size);
  ui->SetScreenSize(size);
  t.input->SetScreenSize(size);
}

// Returns false as soon as the scene fails to load, without stepping a frame. The scene text is
// parsed anew on each call, so changes made for one load do not carry over to the next.
bool UiTestWorld::Load(const UiLevelOptions& options) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [
      {"type": "GameManager", "spriteOrange": "fruit_orange", "spritePomegrade": "fruit_pomegrade", "spriteApple": "fruit_apple",
       "spriteBottleOrange": "bottle_orange", "spriteBottlePomegrade": "bottle_pomegrade", "spriteBottleApple": "bottle_apple",
       "upgradeFx": "Templates/Upgrade Fx"},
      {"type": "Level", "bottleCosts": [], "pickup": "Truck#Pickup"}]},
    {"name": "Templates", "active": false, "children": [{"name": "Upgrade Fx", "rotation": [0, 45, 0]}]},
    {"name": "Camera", "tag": "MainCamera", "position": [0, 9, -7.5], "rotation": [50, 0, 0], "components": [{"type": "Camera", "fieldOfView": 40}]},
    {"name": "Sound", "components": [{"type": "SoundManager", "musicAudioSource": "Sound/Music#AudioSource",
       "effectsAudioSource": "Sound/Effects#AudioSource", "buttonSound": "button", "woodHitSound": "wood_hit", "upgradeSound": "upgrade",
       "fruitPopSound": "fruit_pop", "backpackFullSound": "backpack_full", "bottleLandSound": "bottle_land", "orderPaidSound": "order_paid",
       "coinSound": "coin", "levelCompleteSound": "level_complete", "truckLeaveSound": "truck_leave", "deniedSound": "denied"}],
     "children": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "playOnBegin": true}]},
                  {"name": "Effects", "components": [{"type": "AudioSource"}]}]},
    {"name": "Truck", "position": [0, 0, 0], "components": [{"type": "Pickup", "boxes": "Truck/Crates#Transform", "dropOffLocation": "Truck/Drop Off#Transform"}],
     "children": [{"name": "Crates"}, {"name": "Drop Off", "position": [0, 1, 0]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "Player", "look": "Player#PlayerLook", "backpack": "Player/Backpack", "carryBox": "Player/CarryBox"},
      {"type": "PlayerLook", "player": "Player", "cameraOffsetDesktop": [0, 9, -7.5], "cameraOffsetMobile": [0, 9, -7.5]},
      {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6, "center": [0, 0.8, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
     "children": [
      {"name": "Backpack", "components": [{"type": "PlayerBackpack", "player": "Player", "content": "Player/Backpack/Content",
         "notification": "Player/Backpack/Notification"}],
       "children": [{"name": "Content", "children": [{"name": "Box 1", "components": [{"type": "BackpackBox"}], "children": []},
                      {"name": "Box 2", "components": [{"type": "BackpackBox"}], "children": [{"name": "Slot", "components": [{"type": "FruitSlot"}]}]},
                      {"name": "Box 3", "components": [{"type": "BackpackBox"}], "children": [{"name": "Slot", "components": [{"type": "FruitSlot"}]}]}]},
                    {"name": "Notification", "active": false}]},
      {"name": "CarryBox", "components": [{"type": "CarryBox", "box": "Player/CarryBox/Box", "content": "Player/CarryBox/Content#Transform"}],
       "children": [{"name": "Box", "active": false}, {"name": "Content", "children": [
         {"name": "Slot 1", "components": [{"type": "BottlePlaceholder"}]},
         {"name": "Slot 2", "components": [{"type": "BottlePlaceholder"}]}]}]}]},
    {"prefab": "Overlay", "name": "Overlay"}]})");
  // The scene text leaves the orders empty; whatever the caller passes replaces that list whole,
  // including lines with amount 0.
  ComponentOf(ObjectAt(scene, "Game"), "Level")["bottleCosts"] = options.orders;
  const engine::Vec3 truck = options.truckPosition;
  ObjectAt(scene, "Truck")["position"] = {truck.x, truck.y, truck.z};
  engine::Json& slots = ObjectAt(scene, "Player/Backpack/Content/Box 1")["children"];
  // The first box gets four slots here, while the second and third have one each in the scene
  // text. That makes room for 4, 5 and 6 fruits at one, two and three boxes, the numbers that the
  // backpack readout is tested against.
  for (int slot = 1; slot <= 4; ++slot) {
    // Json::array keeps the components a list, although it holds just one object.
    const engine::Json fruitSlot = {{"name", "Slot " + std::to_string(slot)},
                                    {"components", engine::Json::array({{{"type", "FruitSlot"}}})}};
    slots.push_back(fruitSlot);
  }
  // Extras come after the overlay, at the end of the object list.
  AppendObjects(scene, options.extraObjects);
  if (!t.LoadScene("Test", scene)) return false;
  // Lets the interface take in the level's data once, so that tests can check texts and layouts
  // right after loading.
  t.Frames(1);
  return true;
}

engine::Vec2 UiTestWorld::CentreOf(const std::string& path) {
  // Computed from the layout at the time of the call, so the result is out of date once the
  // element moves or the screen size changes.
  return ScreenRectOf(Get(path), ui->screenSize()).center();
}

// Press and release fall in separate frames, so the UI sees both states; a click therefore costs
// two frames of game time, which matters in tests that count frames. The position is taken once,
// so the release lands on the same spot even if the button moves in between.
void UiTestWorld::Click(const std::string& path, int pointerId) {
  const engine::Vec2 at = CentreOf(path);
  ui->SetPointer(pointerId, at, true);
  t.Frames(1);
  ui->SetPointer(pointerId, at, false);
  t.Frames(1);
}

}  // namespace testing_support
