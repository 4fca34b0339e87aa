/*
 * Presents the slots of several crates as one load and drives the truck away. GetEmptyBottle walks
 * the crates for a free slot, and AddBottle walks them again to find the owner of the slot it is
 * given. Once the level is complete, each physics step goes to Drive.
 */
#include "game/bottling/Pickup.hpp"

#include "engine/core/World.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/SoundManager.hpp"

namespace game {

void Pickup::Describe(engine::TypeBuilder<Pickup>& type) {
  type.Name("Pickup");
  type.Field("smokeFx", &Pickup::smokeFx);
  type.Field("skeleton", &Pickup::skeleton);
  type.Field("wheels", &Pickup::wheels);
  type.Field("graphicsPanel", &Pickup::graphicsPanel);
  type.Field("boxes", &Pickup::boxes);
  type.Field("dropOffLocation", &Pickup::dropOffLocation);
  type.Field("dropOffBoxes", &Pickup::dropOffBoxes);
}

void Pickup::onCreate() {
  dropOffBoxes.clear();
  if (!boxes) return;
  for (DropOffBox* crate : boxes->object().GetComponentsInChildren<DropOffBox>()) dropOffBoxes.emplace_back(crate);
}

// Hiding waits until onCreate has gathered the crates, because that search finds active ones only.
void Pickup::onBegin() { HideAll(); }

void Pickup::onFrame() {
  if (graphicsPanel) graphicsPanel->SetActive(!Level::IsCurrentCompleted());
}

void Pickup::onPhysicsStep() {
  if (Level::IsCurrentCompleted()) Drive();
}

void Pickup::Drive() {
  if (!departed_) {
    departed_ = true;
    SoundManager::PlayCueOf(&SoundManager::truckLeaveSound);
  }
  if (smokeFx) smokeFx->SetActive(true);
  if (skeleton && Level::singleton->truckTargetLocation) {
    engine::Transform& body = skeleton->transform();
    const float step = kDriveSpeed * world().time().fixedDeltaTime;
    body.SetPosition(engine::MoveTowards(body.position(), Level::singleton->truckTargetLocation->position(), step));
  }
  // The turn is per physics step and not scaled by time: at 50 steps a second, 10 degrees make 500
  // degrees a second.
  const engine::Quat turn = engine::EulerDegrees({kWheelDegreesPerStep, 0.0f, 0.0f});
  for (const auto& wheel : wheels) {
    if (wheel) wheel->transform().SetLocalRotation(wheel->transform().localRotation() * turn);
  }
}

void Pickup::HideAll() {
  for (const auto& crate : dropOffBoxes) {
    if (crate) crate->object().SetActive(false);
  }
}

void Pickup::AddBottle(BottlePlaceholder* placeholder) {
  for (const auto& crate : dropOffBoxes) {
    // Add refuses a slot of another crate without changing anything, so the placeholder can be
    // offered to each crate in turn.
    if (crate && crate->Add(placeholder)) {
      crate->object().SetActive(true);
      return;
    }
  }
}

// A crate is passed over as soon as its last slot is claimed, even while bottles are still flying
// to it.
BottlePlaceholder* Pickup::GetEmptyBottle() const {
  for (const auto& crate : dropOffBoxes) {
    if (!crate) continue;
    if (BottlePlaceholder* slot = crate->GetEmptyBottle()) return slot;
  }
  return nullptr;
}

bool Pickup::IsFull() const {
  for (const auto& crate : dropOffBoxes) {
    if (crate && !crate->IsFull()) return false;
  }
  return true;
}

}  // namespace game
