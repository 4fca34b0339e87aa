#pragma once
// Reads the running level into a PlaySituation: the places (bushes, presses, the truck's drop-off
// areas, the shop) are gathered once when the level appears, their state read afresh whenever
// asked. It also says where a chosen step leads in the scene. It only reads.
#include <optional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/guide/NextStep.hpp"
#include "game/guide/PlaySituation.hpp"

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
class DropOffArea;
class Shop;
class Money;

class SituationReader {
 public:
  // Gathering
  // Takes in the level now running; false while there is none (the start scene, a load).
  bool Gather(const engine::World& world);
  // The level gathered is still the one running.
  bool IsCurrent() const;

  // Reading
  PlaySituation Read() const;
  // The same into `situation`, whose lists keep their room: a reader every frame allocates nothing.
  void Read(PlaySituation& situation) const { Read(situation, SituationLists::All()); }
  // Only the lists asked for; the others are left empty.
  void Read(PlaySituation& situation, SituationLists lists) const;
  // Adds lists not read yet to a situation read earlier in the same frame.
  void ReadLists(PlaySituation& situation, SituationLists lists) const;

  // Where a step leads: the object to stand at (none for a point on the ground) and its place.
  engine::Object* TargetObject(const NextStep& step) const;
  std::optional<engine::Vec3> TargetPosition(const NextStep& step) const;

  // The gathered places, in the order the situation lists them (gone ones included).
  const std::vector<engine::Handle<Bush>>& bushes() const { return bushes_; }
  const std::vector<engine::Handle<Press>>& presses() const { return presses_; }
  const std::vector<engine::Handle<DropOffArea>>& dropOffAreas() const { return dropOffAreas_; }
  Shop* shop() const { return shop_.get(); }
  Player* player() const { return player_.get(); }
  Level* level() const { return level_.get(); }
  const engine::World* world() const { return world_; }

 private:
  void ReadAvatar(PlaySituation& situation) const;
  void ReadOrders(PlaySituation& situation) const;
  void ReadShop(PlaySituation& situation) const;
  void ReadPlaces(PlaySituation& situation) const;
  void ReadLooseFruits(PlaySituation& situation) const;
  void ReadBills(PlaySituation& situation) const;

  const engine::World* world_ = nullptr;
  engine::Handle<Level> level_;
  engine::Handle<Player> player_;
  std::vector<engine::Handle<Bush>> bushes_;
  std::vector<EFruitType> bushKinds_;
  std::vector<engine::Handle<Press>> presses_;
  std::vector<engine::Handle<Fruit>> fruits_;
  std::vector<engine::Handle<DropOffArea>> dropOffAreas_;
  engine::Handle<Shop> shop_;
  // Room for the bills of one read, kept for the next.
  mutable std::vector<const Money*> billsSeen_;
};

}  // namespace game
