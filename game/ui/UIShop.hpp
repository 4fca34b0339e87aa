#pragma once
// The shop window: offers the next backpack level for backpackLevel × backpackUpgradeBaseCost
// dollars, with an upgrade button that can be pressed only while the money suffices. At the
// highest level the closed panel replaces the offer. A press on the button while the money falls
// short says for kNeedSeconds how much more is needed.
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIShop : public engine::Component {
 public:
  static constexpr float kNeedSeconds = 1.5f;

  // Hooks
  void onCreate() override;
  // Listens for presses on the upgrade button while it cannot be used.
  void onBegin() override;
  // Rewrites the button state, the price, the level on offer and which panel shows.
  void onFrame() override;

  // Window
  void Open();
  void Close();

  // Offer, from the profile as it is now
  // Wide enough for any level times any base cost, so a high level never wraps to a low price.
  std::int64_t GetUpgradeCost() const;
  bool HasEnoughDollars() const;
  // Dollars still missing for the offer; 0 once there are enough.
  std::int64_t GetMissingDollars() const;
  // Below the profile's maximum and the avatar's backpack has a next box to bring into use.
  bool CanUpgrade() const;

  // Bound to the upgrade button. Checks the price and the offer itself as well: the button's
  // state is from the last frame, and money is taken only for a backpack that really grows.
  void UpgradeBackpack();

  static inline engine::Handle<UIShop> singleton;

  engine::Handle<engine::Button> upgradeButton;
  engine::Handle<engine::Text> textLevel;
  engine::Handle<engine::Text> textCost;
  engine::Handle<engine::Object> panel;
  engine::Handle<engine::Object> closedPanel;
  engine::Handle<engine::Object> upgradesPanel;
  engine::Handle<engine::Text> textNeed;
  std::int32_t backpackUpgradeBaseCost = 50;

  static void Describe(engine::TypeBuilder<UIShop>& type);

 private:
  void ShowNeed();
  void WriteNeed();

  // Game time until which "Need N more" shows.
  double needUntil_ = -1.0;
};

}  // namespace game
