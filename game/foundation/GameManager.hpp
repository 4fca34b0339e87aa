#pragma once
// The level's look-ups by fruit kind (icons, juice colours, flying-fruit templates) and the
// templates other systems spawn. At its onBegin a level has started.
#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace game {

class GameManager : public engine::Component {
 public:
  void onCreate() override;
  void onBegin() override;

  // Look-ups by kind; Empty or any other value gives no image, white, or no template. The images
  // are handed out as the manager holds them: copying one into a widget every frame then reuses
  // the widget's room.
  const engine::AssetRef<engine::Sprite>& GetFruitIconByType(EFruitType type) const;
  engine::Color GetFruitColorByType(EFruitType type) const;
  const engine::AssetRef<engine::Sprite>& GetFruitBottleIconByType(EFruitType type) const;
  engine::Handle<engine::Object> GetFruitPlaceholderByType(EFruitType type) const;

  // Money
  // Throws one bill from the level's spawn point to a random spot near its drop point.
  void SpawnMoney();

  static inline engine::Handle<GameManager> singleton;

  engine::Handle<engine::Object> bottlePlaceholder;
  engine::Handle<engine::Object> moneyTemplate;
  engine::Color colorOrange{1, 1, 1, 1};
  engine::Color colorPomegrade{1, 1, 1, 1};
  engine::Color colorApple{1, 1, 1, 1};
  engine::AssetRef<engine::Sprite> spriteOrange;
  engine::AssetRef<engine::Sprite> spritePomegrade;
  engine::AssetRef<engine::Sprite> spriteApple;
  engine::AssetRef<engine::Sprite> spriteBottleOrange;
  engine::AssetRef<engine::Sprite> spriteBottlePomegrade;
  engine::AssetRef<engine::Sprite> spriteBottleApple;
  engine::Handle<engine::Object> placeholderOrange;
  engine::Handle<engine::Object> placeholderPomegrade;
  engine::Handle<engine::Object> placeholderApple;
  engine::Handle<engine::Object> upgradeFx;

  static void Describe(engine::TypeBuilder<GameManager>& type);
};

}  // namespace game
