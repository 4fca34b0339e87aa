#pragma once
// The bot's eyes on one level scene: the places it walks to (bushes with their aggro areas,
// presses and their pickup boxes, the truck's drop-off areas, the shop spot), gathered once when
// the level appears, and a fresh BotView of the game state whenever asked. It only reads.
#include <vector>

#include "BotGoals.hpp"
#include "BotView.hpp"
#include "TriggerVolume.hpp"
#include "engine/core/Handle.hpp"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace game {
class Level;
class Player;
class Bush;
class Press;
class Fruit;
class Pickup;
}  // namespace game

namespace juiceyard::bot {

class LevelSurvey {
 public:
  // Gathering
  // Takes in the level now running; false while there is none (the start scene, a load).
  bool Gather(const engine::World& world);
  // The level gathered is still the one running.
  bool IsCurrent() const;

  // Reading
  BotView Read() const;
  engine::Object* avatar() const;
  // The bush the avatar's controller is set to strike, read off the controller.
  bool IsTargeting(int bush) const;
  // Bills and bottles still in the air or on the ground, which credit money when they land.
  int MoneyUnderWay() const;
  // How far the truck's body has moved since the level began.
  float TruckTravel() const;

  // Places: where to stand for a goal (any one of the volumes will do)
  std::vector<TriggerVolume> VolumesFor(const Goal& goal) const;
  const std::vector<TriggerVolume>& AggroAreasOf(int bush) const;
  // Every volume a plan may want to cover, for the size of the grid.
  GroundRect PlacesBounds() const;

 private:
  struct BushSite {
    engine::Handle<game::Bush> bush;
    EFruitType type = EFruitType::Empty;
    std::vector<TriggerVolume> areas;
  };
  struct PressSite {
    engine::Handle<game::Press> press;
    TriggerVolume volume;
    TriggerVolume pickupVolume;
  };

  void GatherBushes(const engine::World& world);
  void GatherPresses(const engine::World& world);
  void GatherStations(const engine::World& world);
  void ReadAvatar(BotView& view) const;
  void ReadOrders(BotView& view) const;
  void ReadShop(BotView& view) const;
  void ReadLooseFruits(BotView& view) const;

  const engine::World* world_ = nullptr;
  engine::Handle<game::Level> level_;
  engine::Handle<game::Player> player_;
  std::vector<BushSite> bushes_;
  std::vector<PressSite> presses_;
  std::vector<engine::Handle<game::Fruit>> fruits_;
  std::vector<TriggerVolume> dropOffAreas_;
  TriggerVolume shop_;
  engine::Vec3 truckStart_{0.0f};
};

}  // namespace juiceyard::bot
