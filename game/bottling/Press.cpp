/*
 * Turns fruit into full bottles by passing each fruit through a chain of counters. SendFruit and
 * ReceiveFruit bring it in, the repeating AddFruitToPress moves it from currentAmount to
 * pressedFruit, and OnBottleFull uses it up and spawns the next bottle. Meanwhile the physics step
 * moves the handle between its two ends as long as there is work and a free slot, with isFilling
 * set on the way down only. Whatever changes the arrived amount must call ShowFruitModels
 * afterwards, as the models are not refreshed per frame.
 */
#include "game/bottling/Press.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerInteraction.hpp"
#include "game/player/PlayerLook.hpp"

namespace game {

namespace {

// Every press spawns its bottle on onBegin, so a bottle holding a press spawns presses without end.
std::string RefuseTemplateWithPress(const Press& press) {
  // A press without a template has nothing to refuse: SpawnBottle returns early for it.
  if (!press.bottleTemplate || !press.bottleTemplate->GetComponentInChildren<Press>(true)) return {};
  return "the bottle template \"" + press.bottleTemplate->Path() +
         "\" holds a Press, which would spawn another press with every bottle; name a bottle without one";
}

}  // namespace

void Press::Describe(engine::TypeBuilder<Press>& type) {
  type.Name("Press");
  type.Field("audioSource", &Press::audioSource);
  type.Field("imageIcon", &Press::imageIcon);
  type.Field("textAmount", &Press::textAmount);
  type.Field("graphicsPanel", &Press::graphicsPanel);
  type.Field("bottleTemplate", &Press::bottleTemplate);
  type.Rule("bottleTemplate", &RefuseTemplateWithPress);
  type.Field("pickupArrow", &Press::pickupArrow);
  type.Field("bottleLocation", &Press::bottleLocation);
  type.Field("pickupBox", &Press::pickupBox);
  type.Field("maxAmount", &Press::maxAmount);
  type.Field("currentAmount", &Press::currentAmount);
  type.Field("handle", &Press::handle);
  type.Field("handleMinLocation", &Press::handleMinLocation);
  type.Field("dropBoxDestination", &Press::dropBoxDestination);
  type.Field("type", &Press::type);
  type.Field("isFilling", &Press::isFilling);
  type.Field("liquidOrange", &Press::liquidOrange);
  type.Field("liquidPomegrade", &Press::liquidPomegrade);
  type.Field("liquidApple", &Press::liquidApple);
  type.Field("orangeDropOffBox", &Press::orangeDropOffBox);
  type.Field("pomegradeDropOffBox", &Press::pomegradeDropOffBox);
  type.Field("appleDropOffBox", &Press::appleDropOffBox);
  type.Field("pressDownSpeed", &Press::pressDownSpeed);
  type.Field("pressUpSpeed", &Press::pressUpSpeed);
  type.Field("bottleFillUpSpeed", &Press::bottleFillUpSpeed);
  type.Field("fruitAddInterval", &Press::fruitAddInterval);
  type.Operation("SpawnBottle", &Press::SpawnBottle);
}

// ---- Start-up -------------------------------------------------------------------------------

void Press::onBegin() {
  // Read before any stroke has moved the handle, as this is the upper end that each stroke returns
  // to.
  if (handle) handleStartPosition = handle->position();
  if (imageIcon && GameManager::singleton) imageIcon->sprite = GameManager::singleton->GetFruitIconByType(type);
  liquid = GetLiquidParticleByType(type);
  if (liquid) liquid->object().SetActive(true);
  ShowFruitModels();
  SpawnBottle();
  // The first fruit is taken one whole interval after the start, because the delay and the period
  // are the same value.
  InvokeRepeating([this] { AddFruitToPress(); }, fruitAddInterval, fruitAddInterval);
}

void Press::SpawnBottle() {
  if (!bottleTemplate || !bottleLocation) return;
  engine::Object& copy = world().Spawn(*bottleTemplate, bottleLocation->position(), bottleLocation->rotation());
  if (auto* bottle = copy.GetComponent<Bottle>()) {
    // The copy gets its kind from this press, whatever kind the template carries.
    bottle->type = type;
    bottle->press = this;
  }
}

void Press::OnBottleFull() {
  // The full bottle uses up one pressed fruit: from 2 pressed, 1 is left and the new bottle has
  // juice waiting. The count stops at 0 when nothing was pressed.
  pressedFruit = std::max(0, pressedFruit - 1);
  SpawnBottle();
}

// ---- Work cycle -----------------------------------------------------------------------------

void Press::onPhysicsStep() {
  if (Level::IsCurrentCompleted()) return;
  // With no free slot the handle halts where it is. Idle leaves canMoveToOrigin alone, so the
  // stroke later goes on in the same direction.
  if (!HasWork() || !HasFreeSlot()) return Idle();
  Stroke();
}

// Fruit lying in the press, or a taken fruit whose bottle still fills.
bool Press::HasWork() const { return GetArrivedAmount() > 0 || HasPressedJuice(); }

void Press::Idle() {
  StopEffects();
  isFilling = false;
}

// Down at half the speed it comes up; the bottle fills on the way down.
void Press::Stroke() {
  if (!handle || !handleMinLocation) return;
  const float dt = world().time().fixedDeltaTime;
  const engine::Vec3 bottom = handleMinLocation->position();
  // The direction changes only at the two ends and holds in between. MoveTowards lands on the end
  // itself, so the step after arrival sees it here and turns the handle round.
  if (engine::ApproximatelyEqual(handle->position(), bottom)) {
    canMoveToOrigin = true;
    StopEffects();
  }
  // This also holds for the first stroke, when the handle has not moved yet, so sound and liquid
  // start with it.
  if (engine::ApproximatelyEqual(handle->position(), handleStartPosition)) {
    canMoveToOrigin = false;
    StartEffects();
  }
  if (canMoveToOrigin) {
    handle->SetPosition(engine::MoveTowards(handle->position(), handleStartPosition, pressUpSpeed * dt));
    isFilling = false;
  } else {
    handle->SetPosition(engine::MoveTowards(handle->position(), bottom, pressDownSpeed * dt));
    isFilling = true;
  }
}

void Press::StartEffects() {
  if (liquid) liquid->Play();
  if (audioSource) audioSource->Play();
}

void Press::StopEffects() {
  if (liquid) liquid->Stop();
  if (audioSource) audioSource->Stop();
}

// A slot reserved by a flying bottle is not free, so the press halts as soon as the last slot is
// reserved, before that bottle lands.
bool Press::HasFreeSlot() const { return pickupBox && pickupBox->GetAvailableBottle() != nullptr; }

// With currentAmount 3 and 2 fruits in the air, 1 has arrived.
std::int32_t Press::GetArrivedAmount() const { return std::max(0, currentAmount - fruitInFlight); }

bool Press::HasPressedJuice() const { return pressedFruit > 0; }

// ---- Fruit in the press ---------------------------------------------------------------------

void Press::SendFruit() {
  // Both counts rise together, so the arrived amount stays the same: 3 - 1 = 2 becomes 4 - 2 = 2.
  // The panel shows currentAmount and so counts the fruit from the moment it is sent.
  currentAmount += 1;
  fruitInFlight += 1;
}

void Press::ReceiveFruit() {
  // Lowering only this count is what makes the fruit arrive: 4 - 2 = 2 becomes 4 - 1 = 3.
  fruitInFlight = std::max(0, fruitInFlight - 1);
  ShowFruitModels();
}

// Fruit still in the air is not pressed: its model would show after the count had dropped.
void Press::AddFruitToPress() {
  if (GetArrivedAmount() < 1 || !HasFreeSlot()) return;
  currentAmount -= 1;
  // Several fruits can be pressed while one bottle fills; each waits in this count until a bottle
  // is full.
  pressedFruit += 1;
  ShowFruitModels();
}

void Press::ShowFruitModels() {
  engine::Transform* box = GetDropOffBox();
  if (!box) return;
  std::int32_t toShow = GetArrivedAmount();
  // The count drops with each child: for 2 arrived fruits and 4 models the tests see 2, 1, 0 and
  // -1, so the first two show. With more fruit than models, all of them show.
  for (engine::Object* model : box->object().children()) model->SetActive(toShow-- > 0);
}

engine::ParticleSystem* Press::GetLiquidParticleByType(EFruitType fruitType) const {
  switch (fruitType) {
    case EFruitType::Orange: return liquidOrange.get();
    case EFruitType::Pomegrade: return liquidPomegrade.get();
    case EFruitType::Apple: return liquidApple.get();
    default: return nullptr;
  }
}

engine::Transform* Press::GetDropOffBox() const {
  switch (type) {
    case EFruitType::Orange: return orangeDropOffBox.get();
    case EFruitType::Pomegrade: return pomegradeDropOffBox.get();
    case EFruitType::Apple: return appleDropOffBox.get();
    default: return nullptr;
  }
}

// ---- Panel ----------------------------------------------------------------------------------

void Press::onLateFrame() {
  if (Level::IsCurrentCompleted()) {
    if (graphicsPanel) graphicsPanel->SetActive(false);
    return;
  }
  if (pickupArrow) pickupArrow->SetActive(pickupBox && !pickupBox->bottles.empty());
  const Player* avatar = Player::singleton.get();
  if (graphicsPanel && avatar && avatar->look && avatar->look->camera) {
    // The panel takes the camera's direction instead of turning towards its position, so it stays
    // parallel to the view even at the edge of the screen.
    graphicsPanel->transform().SetForward(avatar->look->camera->transform().forward());
  }
  if (textAmount) textAmount->text = std::to_string(currentAmount) + "/" + std::to_string(maxAmount);
}

// ---- Registration ---------------------------------------------------------------------------

void Press::onVolumeEntered(engine::Collider& other) {
  PlayerInteraction::OnVolumeEntered(&PlayerInteraction::presses, other, *this);
}

void Press::onVolumeExited(engine::Collider& other) {
  PlayerInteraction::OnVolumeExited(&PlayerInteraction::presses, other, *this);
}

}  // namespace game
