#pragma once
// The bot's eyes on one level scene: the game's own reading of the situation, plus the volumes
// it walks to (bushes' aggro areas, presses and their pickup boxes, the truck's drop-off areas,
// the shop spot), gathered once when the level appears. It only reads.
#include <span>
#include <vector>

#include "game/guide/NextStep.hpp"
#include "game/guide/PlaySituation.hpp"
#include "game/guide/SituationReader.hpp"
#include "TriggerVolume.hpp"
#include "engine/core/Handle.hpp"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace juiceyard::bot {

using game::EFruitType;
using game::NextStep;
using game::PlaySituation;
using game::StepKind;

class LevelSurvey {
 public:
  // Gathering
  // Takes in the level now running; false while there is none (the start scene, a load).
  bool Gather(const engine::World& world);
  // The level gathered is still the one running.
  bool IsCurrent() const;

  // Reading; places without a volume to stand in count as out of reach
  PlaySituation Read() const;
  // The same into `view`, keeping its lists' room.
  void Read(PlaySituation& view) const { Read(view, game::SituationLists::All()); }
  // Only the lists asked for; the others are left empty.
  void Read(PlaySituation& view, game::SituationLists lists) const;
  // Adds lists not read yet to a view read earlier in the same frame.
  void ReadLists(PlaySituation& view, game::SituationLists lists) const;
  const game::SituationReader& reader() const { return reader_; }
  engine::Object* avatar() const;
  // The bush the avatar's controller is set to strike, read off the controller.
  bool IsTargeting(int bush) const;
  // Bills and bottles still in the air or on the ground, which credit money when they land.
  int MoneyUnderWay() const;
  // How far the truck's body has moved since the level began.
  float TruckTravel() const;

  // Places: where to stand for a goal (any one of the volumes will do)
  std::vector<TriggerVolume> VolumesFor(const NextStep& goal) const;
  // The same volumes where the survey keeps them, for a look every frame.
  std::span<const TriggerVolume> VolumesSeenFor(const NextStep& goal) const;
  const std::vector<TriggerVolume>& AggroAreasOf(int bush) const;
  // Every volume a plan may want to cover, for the size of the grid.
  GroundRect PlacesBounds() const;

 private:
  struct BushSite {
    std::vector<TriggerVolume> areas;
  };
  struct PressSite {
    TriggerVolume volume;
    TriggerVolume pickupVolume;
  };

  void GatherBushes(const engine::World& world);
  void GatherPresses();
  void GatherStations();
  void MarkPlacesWithoutVolumes(PlaySituation& view) const;

  game::SituationReader reader_;
  std::vector<BushSite> bushes_;
  std::vector<PressSite> presses_;
  std::vector<TriggerVolume> dropOffAreas_;
  TriggerVolume shop_;
  engine::Vec3 truckStart_{0.0f};
};

}  // namespace juiceyard::bot
