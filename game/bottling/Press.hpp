#pragma once
// A juice press of one fruit kind. Fruit unloaded by the avatar flies in and then lies in its
// drop-off box; while it holds fruit and its pickup box has a free slot, a timer takes one fruit
// per period and the handle strokes down (filling the bottle under the press) and up again. Every
// fruit taken makes one bottle: a full bottle flies only with the juice of a taken fruit, and the
// press works on until the bottles of all the fruit it took are full. A panel shows the fruit
// icon and the count, and an arrow shows while bottles wait in the pickup box.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace engine {
class AudioSource;
class ParticleSystem;
class WorldLabel;
}  // namespace engine

namespace game {

class PickupBox;

class Press : public engine::Component {
 public:
  // Hooks
  // Icon, liquid effect, the drop-off box's models, the first bottle and the fruit timer.
  void onBegin() override;
  // The handle's work cycle.
  void onPhysicsStep() override;
  // The panel: count, arrow, facing the camera.
  void onLateFrame() override;
  void onVolumeEntered(engine::Collider& other) override;
  void onVolumeExited(engine::Collider& other) override;

  // Bottles
  // Puts a new empty bottle under the press.
  void SpawnBottle();
  // A full bottle flew off with the juice of one pressed fruit; the next one stands under the press.
  void OnBottleFull();

  // Fruit in the press
  // Counts a fruit sent from the backpack; it lies in the press only once it has arrived.
  void SendFruit();
  // The arrival of a sent fruit: its model shows.
  void ReceiveFruit();
  // The timer's action: presses one fruit that has arrived, while there is a free slot.
  void AddFruitToPress();
  // Shows one model per fruit lying in the press, as many as the drop-off box holds.
  void ShowFruitModels();

  // Look-ups by kind
  engine::ParticleSystem* GetLiquidParticleByType(EFruitType fruitType) const;
  engine::Transform* GetDropOffBox() const;

  // Queries
  bool HasFreeSlot() const;
  // Fruit that has arrived and is not yet pressed.
  std::int32_t GetArrivedAmount() const;
  // A pressed fruit whose bottle is not yet full.
  bool HasPressedJuice() const;

  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::WorldLabel> imageIcon;
  engine::Handle<engine::WorldLabel> textAmount;
  engine::Handle<engine::Object> graphicsPanel;
  engine::Handle<engine::Object> bottleTemplate;
  engine::Handle<engine::Object> pickupArrow;
  engine::Handle<engine::Transform> bottleLocation;
  engine::Handle<PickupBox> pickupBox;
  std::int32_t maxAmount = 0;
  std::int32_t currentAmount = 0;
  engine::Handle<engine::Transform> handle;
  engine::Handle<engine::Transform> handleMinLocation;
  engine::Handle<engine::Transform> dropBoxDestination;
  EFruitType type = EFruitType::Empty;

 private:
  engine::Vec3 handleStartPosition{0.0f};
  bool canMoveToOrigin = false;
  engine::Handle<engine::ParticleSystem> liquid;
  std::int32_t fruitInFlight = 0;
  std::int32_t pressedFruit = 0;

 public:
  bool isFilling = false;
  engine::Handle<engine::ParticleSystem> liquidOrange;
  engine::Handle<engine::ParticleSystem> liquidPomegrade;
  engine::Handle<engine::ParticleSystem> liquidApple;
  engine::Handle<engine::Transform> orangeDropOffBox;
  engine::Handle<engine::Transform> pomegradeDropOffBox;
  engine::Handle<engine::Transform> appleDropOffBox;
  float pressDownSpeed = 0.2f;
  float pressUpSpeed = 0.4f;
  float bottleFillUpSpeed = 0.01f;
  float fruitAddInterval = 0.8f;

  static void Describe(engine::TypeBuilder<Press>& type);

 private:
  bool HasWork() const;
  void Idle();
  void Stroke();
  void StartEffects();
  void StopEffects();
};

}  // namespace game
