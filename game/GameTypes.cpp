/*
 * Fills the process-wide type registry with the game's components, one Register call for each
 * component header included above. Scene loading can then find these types by name. The call has
 * to come before a scene that uses them is built.
 */
#include "game/GameTypes.hpp"

#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Core.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/SceneLoader.hpp"
#include "game/foundation/SettingsManager.hpp"
#include "game/foundation/Skin.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/DropOffBox.hpp"
#include "game/bottling/Money.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/orchard/Bush.hpp"
#include "game/orchard/BushAggroArea.hpp"
#include "game/orchard/Fruit.hpp"
#include "game/orchard/FruitPlaceholder.hpp"
#include "game/player/BackpackBox.hpp"
#include "game/player/ControllerManager.hpp"
#include "game/player/FruitSlot.hpp"
#include "game/player/Keyboard.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerAnimation.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerInteraction.hpp"
#include "game/player/PlayerLook.hpp"
#include "game/player/VariableJoystick.hpp"
#include "game/ui/ArrowPointer.hpp"
#include "game/ui/PlayerDirectionPointer.hpp"
#include "game/guide/Guide.hpp"
#include "game/ui/JoystickView.hpp"
#include "game/ui/Shop.hpp"
#include "game/ui/UIAnnouncements.hpp"
#include "game/ui/UIAnnouncer.hpp"
#include "game/ui/UICanvas.hpp"
#include "game/ui/UICost.hpp"
#include "game/ui/UIFadeOut.hpp"
#include "game/ui/UIBackpack.hpp"
#include "game/ui/UIDeniedPress.hpp"
#include "game/ui/UIFruits.hpp"
#include "game/ui/UIGame.hpp"
#include "game/ui/UIOrders.hpp"
#include "game/ui/UISettings.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UISlotAnnounce.hpp"
#include "game/ui/UISlotFruit.hpp"
#include "game/ui/UILoadingBar.hpp"
#include "game/ui/UIVictoryWindow.hpp"
#include "game/util/DestroyAfter.hpp"
#include "game/util/ScreenCapture.hpp"

namespace game {

// A new component needs both its header above and a line here. The name and fields a scene uses
// come from the component itself: Bottle, for one, passes the text "Bottle" and its field names in
// Describe, so renaming the C++ class alone leaves that scene name as it was.
void RegisterGameTypes() {
  // Held by reference so the entries land in the global registry itself; a local copy would be
  // filled and then lost on return.
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Core>();
  // Bottles look up their juice colour through GameManager::singleton on each frame, and leave the
  // colour alone while there is none.
  registry.Register<GameManager>();
  // Bottles ask Level whether the current level is completed and stop filling, launching and
  // landing once it is.
  registry.Register<Level>();
  registry.Register<SceneLoader>();
  registry.Register<SettingsManager>();
  registry.Register<Skin>();
  registry.Register<UIVictoryWindow>();
  registry.Register<UILoadingBar>();
  registry.Register<JoystickView>();
  registry.Register<ArrowPointer>();
  registry.Register<PlayerDirectionPointer>();
  registry.Register<Guide>();
  registry.Register<Shop>();
  registry.Register<UIAnnouncements>();
  registry.Register<UIAnnouncer>();
  registry.Register<UICanvas>();
  registry.Register<UICost>();
  registry.Register<UIFadeOut>();
  registry.Register<UIBackpack>();
  registry.Register<UIDeniedPress>();
  registry.Register<UIFruits>();
  registry.Register<UIOrders>();
  registry.Register<UIGame>();
  registry.Register<UISettings>();
  registry.Register<UIShop>();
  registry.Register<UISlotAnnounce>();
  registry.Register<UISlotFruit>();
  registry.Register<DestroyAfter>();
  registry.Register<ScreenCapture>();
  registry.Register<SoundManager>();
  registry.Register<BottlePlaceholder>();
  registry.Register<CarryBox>();
  registry.Register<Bush>();
  registry.Register<BushAggroArea>();
  registry.Register<Fruit>();
  registry.Register<FruitPlaceholder>();
  // Press, Bottle and PickupBox work as a group: the press sets the filling speed and says when to
  // fill, the bottle launches itself, and the press's pickup box hands out the slot it flies to
  // and lists it after landing.
  registry.Register<Press>();
  registry.Register<Bottle>();
  registry.Register<PickupBox>();
  registry.Register<Pickup>();
  registry.Register<DropOffBox>();
  registry.Register<DropOffArea>();
  registry.Register<Money>();
  registry.Register<Keyboard>();
  registry.Register<VariableJoystick>();
  registry.Register<ControllerManager>();
  registry.Register<Player>();
  registry.Register<PlayerController>();
  registry.Register<PlayerAnimation>();
  registry.Register<PlayerLook>();
  registry.Register<PlayerInteraction>();
  registry.Register<PlayerBackpack>();
  registry.Register<BackpackBox>();
  registry.Register<FruitSlot>();
}

}  // namespace game
