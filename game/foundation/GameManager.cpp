/*
 * Serves images, juice colours and object templates by fruit kind, and throws money bills into the
 * level. The look-ups are plain switches over fields registered in Describe and change nothing.
 * SpawnMoney takes its template from here but its two locations from the registered Level, so it
 * does nothing while no level is registered. Starting the component also counts a played game in
 * the profile.
 */
#include "game/foundation/GameManager.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/platform/UsageStatistics.hpp"
#include "game/bottling/Money.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"
#include "game/util/Utils.hpp"

namespace game {

namespace {
// The image look-ups return references, so their fallback has to outlive the call; a temporary
// returned from the default branch would leave the caller with a dangling reference.
const engine::AssetRef<engine::Sprite> kNoSprite;
}  // namespace

void GameManager::Describe(engine::TypeBuilder<GameManager>& type) {
  type.Name("GameManager");
  type.Field("bottlePlaceholder", &GameManager::bottlePlaceholder);
  type.Field("moneyTemplate", &GameManager::moneyTemplate);
  type.Field("colorOrange", &GameManager::colorOrange);
  type.Field("colorPomegrade", &GameManager::colorPomegrade);
  type.Field("colorApple", &GameManager::colorApple);
  type.Field("spriteOrange", &GameManager::spriteOrange);
  type.Field("spritePomegrade", &GameManager::spritePomegrade);
  type.Field("spriteApple", &GameManager::spriteApple);
  type.Field("spriteBottleOrange", &GameManager::spriteBottleOrange);
  type.Field("spriteBottlePomegrade", &GameManager::spriteBottlePomegrade);
  type.Field("spriteBottleApple", &GameManager::spriteBottleApple);
  type.Field("placeholderOrange", &GameManager::placeholderOrange);
  type.Field("placeholderPomegrade", &GameManager::placeholderPomegrade);
  type.Field("placeholderApple", &GameManager::placeholderApple);
  type.Field("upgradeFx", &GameManager::upgradeFx);
  type.Operation("SpawnMoney", &GameManager::SpawnMoney);
}

void GameManager::onCreate() { KeepFirstLiveInstance(singleton, *this); }

// A level has started: count it and tell the usage statistics which level it is.
void GameManager::onBegin() {
  Profile& profile = Profile::instance();
  profile.CountGamePlayed();
  // The statistics component is optional: without it the game is still counted in the profile and
  // only the event is left out.
  if (auto* statistics = world().Find<engine::UsageStatistics>()) {
    statistics->Send("game_started", {{"level", std::to_string(profile.level)}});
  }
}

const engine::AssetRef<engine::Sprite>& GameManager::GetFruitIconByType(EFruitType type) const {
  switch (type) {
    case EFruitType::Orange: return spriteOrange;
    case EFruitType::Pomegrade: return spritePomegrade;
    case EFruitType::Apple: return spriteApple;
    default: return kNoSprite;
  }
}

engine::Color GameManager::GetFruitColorByType(EFruitType type) const {
  switch (type) {
    case EFruitType::Orange: return colorOrange;
    case EFruitType::Pomegrade: return colorPomegrade;
    case EFruitType::Apple: return colorApple;
    default: return {1, 1, 1, 1};
  }
}

const engine::AssetRef<engine::Sprite>& GameManager::GetFruitBottleIconByType(EFruitType type) const {
  switch (type) {
    case EFruitType::Orange: return spriteBottleOrange;
    case EFruitType::Pomegrade: return spriteBottlePomegrade;
    case EFruitType::Apple: return spriteBottleApple;
    default: return kNoSprite;
  }
}

engine::Handle<engine::Object> GameManager::GetFruitPlaceholderByType(EFruitType type) const {
  switch (type) {
    case EFruitType::Orange: return placeholderOrange;
    case EFruitType::Pomegrade: return placeholderPomegrade;
    case EFruitType::Apple: return placeholderApple;
    // Returned by value, unlike the images, so an empty handle can be built on the spot.
    default: return {};
  }
}

void GameManager::SpawnMoney() {
  const Level* level = Level::singleton.get();
  // Everything is checked before anything is spawned, so a level lacking either location gets no
  // bill at all instead of one with nowhere to go.
  if (!moneyTemplate || !level || !level->moneySpawnLocation || !level->moneyDropLocation) return;
  const engine::Transform& from = *level->moneySpawnLocation;
  engine::Object& bill = world().Spawn(*moneyTemplate, from.position(), from.rotation());
  // The target is picked anew for each bill around the drop location, with 1.0 passed as the
  // distance.
  const engine::Vec3 target = Utils::GetPositionAroundObject(level->moneyDropLocation->position(), 1.0f);
  if (auto* money = bill.GetComponent<Money>()) money->FireAtPoint(target);
}

}  // namespace game
