/*
 * Offers and sells the next backpack level. Each frame derives the price, the missing money and
 * the visible panel from the profile and the player's backpack, while a denied press sets a
 * deadline until which the need text may show. UpgradeBackpack repeats the checks, then plays the
 * effect and sound, takes the money, reports the spending to the victory window and grows the
 * backpack.
 */
#include "game/ui/UIShop.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/UIAnnouncements.hpp"
#include "game/ui/UIVictoryWindow.hpp"

namespace game {

namespace {
const engine::Color kUpgradeMessageColor{1.0f, 0.80f, 0.15f, 1.0f};
}  // namespace

void UIShop::Describe(engine::TypeBuilder<UIShop>& type) {
  type.Name("UIShop");
  type.Field("upgradeButton", &UIShop::upgradeButton);
  type.Field("textLevel", &UIShop::textLevel);
  type.Field("textCost", &UIShop::textCost);
  type.Field("panel", &UIShop::panel);
  type.Field("closedPanel", &UIShop::closedPanel);
  type.Field("upgradesPanel", &UIShop::upgradesPanel);
  type.Field("textNeed", &UIShop::textNeed);
  type.Field("backpackUpgradeBaseCost", &UIShop::backpackUpgradeBaseCost);
  type.Operation("Open", &UIShop::Open);
  type.Operation("Close", &UIShop::Close);
  type.Operation("UpgradeBackpack", &UIShop::UpgradeBackpack);
}

void UIShop::onCreate() { KeepFirstLiveInstance(singleton, *this); }

void UIShop::onBegin() {
  if (!upgradeButton) return;
  // Holds a handle and tests it, so a denied press that arrives after the shop is gone does
  // nothing.
  upgradeButton->onDeniedEvent.AddListener([shop = engine::Handle<UIShop>(this)] {
    if (shop) shop->ShowNeed();
  });
}

void UIShop::onFrame() {
  if (upgradeButton) upgradeButton->interactable = HasEnoughDollars();
  if (textCost) textCost->text = std::to_string(GetUpgradeCost());
  // Names the level on offer, not the one owned: at backpackLevel 2 it reads 3, and with a base
  // cost of 50 the price is 100.
  if (textLevel) textLevel->text = "Backpack Level: " + std::to_string(Profile::instance().backpackLevel + 1);
  const bool canUpgrade = CanUpgrade();
  if (closedPanel) closedPanel->SetActive(!canUpgrade);
  if (upgradesPanel) upgradesPanel->SetActive(canUpgrade);
  WriteNeed();
}

void UIShop::ShowNeed() {
  // Another denied press moves the deadline forward, so the time starts over.
  needUntil_ = world().time().time + kNeedSeconds;
  WriteNeed();
}

// Follows the money while it shows, and goes as soon as the money suffices.
void UIShop::WriteNeed() {
  if (!textNeed) return;
  const std::int64_t missing = GetMissingDollars();
  // With a price of 100 and 70 dollars the text asks for 30 more. The deadline starts at -1, which
  // keeps it hidden until the first denied press.
  const bool shown = missing > 0 && CanUpgrade() && world().time().time < needUntil_;
  textNeed->object().SetActive(shown);
  if (shown) textNeed->text = "Need " + std::to_string(missing) + " more";
}

void UIShop::Open() {
  if (panel) panel->SetActive(true);
}

void UIShop::Close() {
  if (panel) panel->SetActive(false);
}

std::int64_t UIShop::GetUpgradeCost() const {
  // The cast comes before the multiplication, because widening just the result would let the
  // product overflow first.
  return static_cast<std::int64_t>(Profile::instance().backpackLevel) * backpackUpgradeBaseCost;
}

bool UIShop::HasEnoughDollars() const { return Profile::instance().dollars >= GetUpgradeCost(); }

std::int64_t UIShop::GetMissingDollars() const {
  // The test keeps a surplus from turning negative: 120 dollars against a price of 100 gives 0,
  // not -20.
  return HasEnoughDollars() ? 0 : GetUpgradeCost() - Profile::instance().dollars;
}

bool UIShop::CanUpgrade() const {
  const Player* player = Player::singleton.get();
  return player && player->backpack && player->backpack->CanUpgrade();
}

void UIShop::UpgradeBackpack() {
  // CanUpgrade has tested the player and its backpack, so both are used below without another
  // check.
  if (!CanUpgrade() || !HasEnoughDollars()) return;
  Player* player = Player::singleton.get();
  if (GameManager::singleton && GameManager::singleton->upgradeFx) {
    const engine::Object& effect = *GameManager::singleton->upgradeFx;
    world().Spawn(effect, player->transform().position(), effect.transform().rotation());
  }
  if (SoundManager::singleton) SoundManager::singleton->PlayEffect(SoundManager::singleton->upgradeSound);
  // Affordable, so the price fits in the money's 32 bits.
  const auto price = static_cast<std::int32_t>(GetUpgradeCost());
  Profile::instance().RemoveDollars(price);
  // Offsets the withdrawal in the earned total: a purchase of 100 lowers the dollars and raises
  // the noted spending equally.
  if (UIVictoryWindow::instance) UIVictoryWindow::instance->NoteSpending(price);
  player->backpack->Upgrade();
  if (UIAnnouncements::singleton) UIAnnouncements::singleton->Show("Backpack upgraded!", kUpgradeMessageColor);
}

}  // namespace game
