#include "game/player/PlayerInteraction.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/orchard/Bush.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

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
  // TODO(bottling): the pass — AddToPress for each press, Pickup for each pickup box, DropOff
  // once per drop-off area — comes with Press, PickupBox and DropOffArea.
}

void PlayerInteraction::UpdateKatana() {
  if (!katana) return;
  const bool carrying = player && player->carryBox && player->carryBox->box && player->carryBox->box->activeSelf();
  const bool completed = Level::singleton && Level::singleton->isCompleted;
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

// ---- Registration ---------------------------------------------------------------------------

PlayerInteraction* PlayerInteraction::OfPlayerCollider(const engine::Collider& other) {
  const Player* avatar = other.object().GetComponent<Player>();
  return avatar ? avatar->interaction.get() : nullptr;
}

void PlayerInteraction::Register(std::vector<engine::Handle<engine::Component>>& list, engine::Component& entry) {
  list.emplace_back(&entry);
}

void PlayerInteraction::Unregister(std::vector<engine::Handle<engine::Component>>& list, const engine::Component& entry) {
  auto it = std::find_if(list.begin(), list.end(), [&entry](const auto& item) { return item.get() == &entry; });
  if (it != list.end()) list.erase(it);
}

}  // namespace game
