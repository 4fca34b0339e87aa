#include "game/player/PlayerInteraction.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/orchard/Bush.hpp"
#include "game/orchard/FruitPlaceholder.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"
#include "game/util/Haptic.hpp"

namespace game {

namespace {
constexpr float kFlyingFruitScale = 0.10181f;
}  // namespace

void PlayerInteraction::Describe(engine::TypeBuilder<PlayerInteraction>& type) {
  type.Name("PlayerInteraction");
  type.Field("player", &PlayerInteraction::player);
  type.Field("katana", &PlayerInteraction::katana);
  type.Field("presses", &PlayerInteraction::presses);
  type.Field("pickupBoxes", &PlayerInteraction::pickupBoxes);
  type.Field("dropOffAreas", &PlayerInteraction::dropOffAreas);
  // The avatar's hit clip calls this by name at the moment of each blow.
  type.Operation("OnHit", &PlayerInteraction::OnHit);
}

// ---- Hooks ----------------------------------------------------------------------------------

void PlayerInteraction::onFrame() {
  UpdateKatana();
  if (!IsInteractionDue()) return;
  RunPass();
}

// Presses first, then pickup boxes, then the truck; each list in its order. Copies, so the pass
// sees the lists as they were when it began.
void PlayerInteraction::RunPass() {
  const auto pressesNow = presses;
  for (const auto& press : pressesNow) {
    if (press) AddToPress(*press);
  }
  const auto boxesNow = pickupBoxes;
  for (const auto& box : boxesNow) {
    if (box) Pickup(*box);
  }
  const std::size_t areasNow = dropOffAreas.size();
  for (std::size_t i = 0; i < areasNow; ++i) DropOff();
}

void PlayerInteraction::UpdateKatana() {
  if (!katana) return;
  const bool carrying = player && player->carryBox && player->carryBox->box && player->carryBox->box->activeSelf();
  const bool completed = Level::IsCurrentCompleted();
  katana->SetActive(!carrying && !completed);
}

// The first pass runs on the first frame; later ones at least interactionInterval apart.
bool PlayerInteraction::IsInteractionDue() {
  const auto now = static_cast<float>(world().time().time);
  if (nextInteractionTime != 0.0f && nextInteractionTime > now) return false;
  nextInteractionTime = now + interactionInterval;
  return true;
}

// ---- Strikes --------------------------------------------------------------------------------

void PlayerInteraction::OnHit() {
  if (!player || !player->controller) return;
  Bush* bush = player->controller->targetBush.get();
  if (!bush) return;
  // The pitch stays on the avatar's source for every later sound until the next blow.
  if (engine::AudioSource* source = player->audioSource.get()) {
    source->pitch = engine::Random::Shared().Range(1.0f, 1.2f);
    if (SoundManager::singleton) source->PlayOneShot(SoundManager::singleton->woodHitSound);
  }
  bush->DropFruit();
}

// ---- Press unloading ------------------------------------------------------------------------

bool PlayerInteraction::CanUnload() const {
  return player && player->controller && !player->controller->IsMoving() && !Level::IsCurrentCompleted();
}

void PlayerInteraction::AddToPress(Press& press) {
  PlayerBackpack* backpack = player ? player->backpack.get() : nullptr;
  if (!CanUnload() || !backpack || backpack->IsEmpty()) return;
  if (press.currentAmount >= press.maxAmount) return;
  if (!backpack->Remove(press.type)) return;

  // Counted at launch, so fruit still in the air counts against the press's room.
  press.SendFruit();
  const engine::Handle<engine::Object> flyingFruit = GameManager::singleton->GetFruitPlaceholderByType(press.type);
  FruitPlaceholder* placeholder = nullptr;
  if (flyingFruit && backpack->content) {
    engine::Object& copy = world().Spawn(*flyingFruit, backpack->content->transform().position(), engine::IdentityRotation());
    copy.transform().SetLocalScale(engine::Vec3(kFlyingFruitScale));
    placeholder = copy.GetComponent<FruitPlaceholder>();
  }
  // Without a flight that can arrive, the fruit lies in the press at once.
  if (!placeholder || !press.dropBoxDestination) return press.ReceiveFruit();
  placeholder->destination = press.dropBoxDestination;
  placeholder->callback = [target = engine::Handle<Press>(&press), &world = world()] {
    if (target) target->ReceiveFruit();
    LightHaptic(world);
  };
}

// ---- Bottles --------------------------------------------------------------------------------

void PlayerInteraction::Pickup(PickupBox& pickupBox) {
  CarryBox* carryBox = player ? player->carryBox.get() : nullptr;
  if (!carryBox || carryBox->IsFull() || Level::IsCurrentCompleted()) return;
  Bottle* bottle = pickupBox.GetPickupBottle();
  if (!bottle) return;
  BottlePlaceholder* slot = carryBox->GetEmptyBottle();
  if (!slot) return;

  if (BottlePlaceholder* flight = LaunchBottle(bottle->transform())) {
    flight->destination = slot->transform();
    flight->isSimpleDestination = true;
    flight->type = bottle->type;
    flight->callback = [box = engine::Handle<CarryBox>(carryBox), target = engine::Handle<BottlePlaceholder>(slot), &world = world()] {
      if (box) box->AddBottle(target.get());
      LightHaptic(world);
    };
  }
  slot->type = bottle->type;

  if (bottle->destination) bottle->destination->SetActive(false);
  std::erase_if(pickupBox.bottles, [bottle](const auto& listed) { return listed.get() == bottle; });
  if (player->audioSource && SoundManager::singleton) player->audioSource->PlayOneShot(SoundManager::singleton->buttonSound);
  world().Destroy(bottle->object());
}

void PlayerInteraction::DropOff() {
  CarryBox* carryBox = player ? player->carryBox.get() : nullptr;
  if (!CanUnload() || !carryBox || !carryBox->HasBottles()) return;
  // A bottle still gliding into its slot is not in hand yet: thrown now, its arrival would find
  // the slot emptied.
  BottlePlaceholder* carried = carryBox->GetFirstCarriedBottle();
  if (!carried) return;
  game::Pickup* truck = Level::singleton->pickup.get();
  BottlePlaceholder* truckSlot = truck ? truck->GetEmptyBottle() : nullptr;
  if (!truckSlot) return;

  const EFruitType kind = carried->type;
  // Read at the throw: a bottle counts against the orders as they stood when it left the hand.
  const std::int32_t required = Level::singleton->GetBottleCostByType(kind);
  if (required >= 1) truckSlot->type = kind;
  if (BottlePlaceholder* flight = LaunchBottle(carried->transform())) {
    flight->destination = truckSlot->transform();
    flight->type = kind;
    flight->FireAtPoint();
    // The flight destroys itself once this has run.
    flight->callback = [required, kind, slot = engine::Handle<BottlePlaceholder>(truckSlot), &world = world()] {
      Level* level = Level::singleton.get();
      SoundManager::PlayCueOf(&SoundManager::bottleLandSound);
      if (required > 0 && level) {
        if (level->pickup) level->pickup->AddBottle(slot.get());
        level->RemoveBottleCost(kind);
      }
      LightHaptic(world);
      if (GameManager::singleton) GameManager::singleton->SpawnMoney();
    };
  }
  carryBox->RemoveBottle(carried);
}

// A copy of the level's flying bottle where `from` is, or null when the level has none.
BottlePlaceholder* PlayerInteraction::LaunchBottle(const engine::Transform& from) {
  const engine::Handle<engine::Object> flyingBottle = GameManager::singleton->bottlePlaceholder;
  if (!flyingBottle) return nullptr;
  return world().Spawn(*flyingBottle, from.position(), from.rotation()).GetComponent<BottlePlaceholder>();
}

// ---- Registration ---------------------------------------------------------------------------

PlayerInteraction* PlayerInteraction::OfPlayerCollider(const engine::Collider& other) {
  const Player* avatar = other.object().GetComponent<Player>();
  return avatar ? avatar->interaction.get() : nullptr;
}

}  // namespace game
