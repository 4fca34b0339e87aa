/*
 * Takes a bottle from empty to boxed, one physics step at a time. While the press is filling, the
 * liquid's height grows; once full, the bottle reserves a slot in the press's pickup box and is
 * thrown at it, and on coming close it snaps into place. canAddToBox marks the flight and isInBox
 * the end, after which the physics step does nothing.
 */
#include "game/bottling/Bottle.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/bottling/BallisticVelocity.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"

namespace game {

void Bottle::Describe(engine::TypeBuilder<Bottle>& type) {
  type.Name("Bottle");
  type.Field("press", &Bottle::press);
  type.Field("type", &Bottle::type);
  type.Field("liquid", &Bottle::liquid);
  type.Field("liquidRenderer", &Bottle::liquidRenderer);
  type.Field("rigidbody", &Bottle::rigidbody);
  type.Field("cork", &Bottle::cork);
  type.Field("destination", &Bottle::destination);
}

// The liquid's scale in the scene is what counts as full, so it must be read before the liquid is
// shrunk to nothing.
void Bottle::onBegin() {
  if (cork) cork->SetActive(false);
  if (liquid) {
    maxScale = liquid->localScale();
    liquid->SetLocalScale(engine::Vec3(0.0f));
  }
}

void Bottle::onFrame() {
  if (!liquidRenderer || !GameManager::singleton) return;
  liquidRenderer->material().color = GameManager::singleton->GetFruitColorByType(type);
}

void Bottle::onPhysicsStep() {
  if (Level::IsCurrentCompleted() || isInBox) return;
  if (canAddToBox) return TryLand();
  // Without a liquid the height equals maxScale.y, so the bottle counts as full at once and Fill
  // never touches a null liquid.
  const float height = liquid ? liquid->localScale().y : maxScale.y;
  if (height >= maxScale.y) {
    // Full: fly with the juice of a pressed fruit once the box has a place, and only then put out
    // the next bottle; a bottle filled ahead of its fruit waits for the timer to press it.
    if (press && !press->HasPressedJuice()) return;
    // With no free slot nothing has changed yet, and the launch is tried again on the next step.
    if (!FireAtPoint()) return;
    canAddToBox = true;
    if (press) press->OnBottleFull();
    return;
  }
  if (press && press->isFilling) Fill();
}

// The applied height runs one step behind the amount: 0, s, 2s, ...
void Bottle::Fill() {
  // With a full height of 1 and a speed of 0.25, the fifth call applies 1.0 and the step after it
  // finds the bottle full.
  liquid->SetLocalScale({1.0f, liquidAmount, 1.0f});
  liquidAmount += press->bottleFillUpSpeed;
}

void Bottle::TryLand() {
  if (!destination) return;
  if (glm::distance(transform().position(), destination->transform().position()) <= kArrivalDistance) Land();
}

// Ends the reservation made at launch: the slot is released and the bottle joins the box's list in
// its place. Setting isInBox keeps this from running twice.
void Bottle::Land() {
  destination->SetActive(true);
  transform().SetPosition(destination->transform().position());
  object().SetParent(destination->parent(), true);
  if (rigidbody) rigidbody->SetKinematic(true);
  isInBox = true;
  if (press && press->pickupBox) {
    press->pickupBox->ReleaseSlot(*destination);
    press->pickupBox->bottles.emplace_back(this);
  }
}

bool Bottle::FireAtPoint() {
  // The slot comes only through the press, so a bottle without a press or box is never launched.
  PickupBox* box = press ? press->pickupBox.get() : nullptr;
  engine::Object* slot = box ? box->GetAvailableBottle() : nullptr;
  if (!slot) return false;
  // The reservation lasts for the whole flight, until Land releases the slot.
  box->ReserveSlot(*slot);
  if (rigidbody) rigidbody->SetKinematic(false);
  if (cork) cork->SetActive(true);
  transform().SetLocalScale(engine::Vec3(1.0f));
  destination = engine::Handle<engine::Object>(slot);
  if (rigidbody) rigidbody->SetVelocity(BallisticVelocity(slot->transform().position(), kLaunchAngle));
  return true;
}

engine::Vec3 Bottle::BallisticVelocity(const engine::Vec3& target, float angleDegrees) const {
  // The game:: prefix is needed: inside the class the plain name finds this member, which takes
  // only two arguments.
  return game::BallisticVelocity(transform().position(), target, angleDegrees, GravityLength(world()));
}

}  // namespace game
