/*
 * Tracks a level's orders from start to completion. Creation registers the level and restores
 * earlier payments, RemoveBottleCost lowers the lines and notes the new state, and onFrame calls
 * Complete once no line is open. The lines are shared records, so a change made here shows
 * wherever one is held.
 */
#include "game/foundation/Level.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/platform/UsageStatistics.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/ui/UIVictoryWindow.hpp"

namespace game {

void Level::Describe(engine::TypeBuilder<Level>& type) {
  type.Name("Level");
  type.Field("ground", &Level::ground);
  type.Field("groundMaterial", &Level::groundMaterial);
  type.Field("pickup", &Level::pickup);
  type.Field("moneySpawnLocation", &Level::moneySpawnLocation);
  type.Field("moneyDropLocation", &Level::moneyDropLocation);
  type.Field("truckTargetLocation", &Level::truckTargetLocation);
  type.Field("bottleCosts", &Level::bottleCosts, engine::AtMostEntries(kMostOrderLines));
  type.Field("isCompleted", &Level::isCompleted);
  type.Field("pickedFruits", &Level::pickedFruits);
  type.Operation("Complete", &Level::Complete);
}

void Level::onCreate() {
  KeepFirstLiveInstance(singleton, *this);
  // Only the registered level resumes; a second copy leaves the stored record alone, since
  // unresumed progress ignores Note and Finish.
  if (singleton.get() == this) progress_.Resume(world(), Number(), bottleCosts);
}

// Without a scene list (a level built by hand) the profile's level is the one in play.
std::int32_t Level::Number() const {
  const auto* scenes = world().Find<engine::SceneManager>();
  return scenes ? scenes->activeSceneIndex() : Profile::instance().level;
}

void Level::onBegin() {
  if (ground && groundMaterial) ground->SetMaterial(groundMaterial);
}

void Level::onFrame() {
  // The flag keeps this check from completing the level again on later frames. An empty order list
  // has 0 open lines and so completes at once.
  if (!isCompleted && GetActiveBottleCostAmount() <= 0) Complete();
}

std::int32_t Level::GetActiveBottleCostAmount() const {
  std::int32_t open = 0;
  for (const BottleCostRef& line : bottleCosts) {
    if (line && line->amount > 0) ++open;
  }
  return open;
}

std::vector<BottleCostRef> Level::GetActiveBottleCosts() const {
  std::vector<BottleCostRef> open;
  for (const BottleCostRef& line : bottleCosts) {
    if (line && line->amount > 0) open.push_back(line);
  }
  return open;
}

// The pointers are borrowed from bottleCosts and hold only as long as its lines do.
void Level::GetActiveBottleCosts(std::vector<const BottleCost*>& open) const {
  open.clear();
  for (const BottleCostRef& line : bottleCosts) {
    if (line && line->amount > 0) open.push_back(line.get());
  }
}

std::int32_t Level::GetBottleCostByType(EFruitType type) const {
  for (const BottleCostRef& line : bottleCosts) {
    if (line && line->type == type) return line->amount;
  }
  return 0;
}

// Every open line of that kind is lowered, not only the first.
void Level::RemoveBottleCost(EFruitType type) {
  bool linePaid = false;
  for (const BottleCostRef& line : bottleCosts) {
    if (!line || line->type != type || line->amount < 1) continue;
    // With open lines of 1 and 3 for this kind, one bottle leaves 0 and 2, and the paid sound
    // plays once after the loop.
    line->amount -= 1;
    linePaid = linePaid || line->amount == 0;
  }
  progress_.Note(bottleCosts);
  if (linePaid) SoundManager::PlayCueOf(&SoundManager::orderPaidSound);
}

// The statistics go out before IncrementLevel so that they carry the level just finished. The
// record is dropped before it too, so the save that advances the profile no longer holds it.
void Level::Complete() {
  isCompleted = true;
  Profile& profile = Profile::instance();
  if (auto* statistics = world().Find<engine::UsageStatistics>()) {
    statistics->Send("game_finished", {{"levelComplete", true},
                                       {"score", static_cast<float>(profile.dollars)},
                                       {"level", std::to_string(profile.level)}});
  }
  progress_.Finish();
  profile.IncrementLevel();
  SoundManager::PlayCueOf(&SoundManager::levelCompleteSound);
  if (UIVictoryWindow::instance) UIVictoryWindow::instance->Open();
}

}  // namespace game
