#pragma once
// The shop window: offers the next backpack level for backpackLevel × backpackUpgradeBaseCost
// dollars, with an upgrade button that can be pressed only while the money suffices. At the
// highest level the closed panel replaces the offer.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIShop : public engine::Component {
 public:
  // Hooks
  void onCreate() override;
  // Rewrites the button state, the price, the level on offer and which panel shows.
  void onFrame() override;

  // Window
  void Open();
  void Close();

  // Offer, from the profile as it is now
  std::int32_t GetUpgradeCost() const;
  bool HasEnoughDollars() const;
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
  std::int32_t backpackUpgradeBaseCost = 50;

  static void Describe(engine::TypeBuilder<UIShop>& type);
};

}  // namespace game
