#pragma once
// The level's order list and the completion flag the whole level watches. It pays down a line
// when a bottle lands on the truck, and completes on the first frame with no open line.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/foundation/BottleCost.hpp"
#include "game/foundation/LevelProgress.hpp"

namespace game {

class Pickup;

class Level : public engine::Component {
 public:
  // Registers, and resumes the orders where a quit or a kill left this level.
  void onCreate() override;
  void onBegin() override;
  void onFrame() override;

  // Orders; a line is open while its amount is above 0
  std::int32_t GetActiveBottleCostAmount() const;
  std::vector<BottleCostRef> GetActiveBottleCosts() const;
  // The same lines into `open`, for a reader every frame: no new list, no shared counts touched.
  void GetActiveBottleCosts(std::vector<const BottleCost*>& open) const;
  std::int32_t GetBottleCostByType(EFruitType type) const;
  void RemoveBottleCost(EFruitType type);

  // Completion
  void Complete();

  static inline engine::Handle<Level> singleton;
  // Whether the running level is complete; false while no level is registered.
  static bool IsCurrentCompleted() { return singleton && singleton->isCompleted; }

  engine::Handle<engine::MeshRenderer> ground;
  engine::AssetRef<engine::Material> groundMaterial;
  engine::Handle<Pickup> pickup;
  engine::Handle<engine::Transform> moneySpawnLocation;
  engine::Handle<engine::Transform> moneyDropLocation;
  engine::Handle<engine::Transform> truckTargetLocation;
  std::vector<BottleCostRef> bottleCosts;
  bool isCompleted = false;
  std::vector<EFruitType> pickedFruits;

  static void Describe(engine::TypeBuilder<Level>& type);
  // More lines than any board could show; a scene with more is refused.
  static constexpr std::size_t kMostOrderLines = 100;

 private:
  // The level's number: its scene's place in the build list.
  std::int32_t Number() const;

  LevelProgress progress_;
};

}  // namespace game
