#include "game/ui/UIVictoryWindow.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/data/SceneList.hpp"
#include "engine/data/SceneManager.hpp"
#include "game/bottling/Money.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

void UIVictoryWindow::Describe(engine::TypeBuilder<UIVictoryWindow>& type) {
  type.Name("UIVictoryWindow");
  type.Field("panel", &UIVictoryWindow::panel);
  type.Field("textSubtitle", &UIVictoryWindow::textSubtitle);
  type.Operation("Open", &UIVictoryWindow::Open);
  type.Operation("Continue", &UIVictoryWindow::Continue);
}

void UIVictoryWindow::onCreate() { KeepFirstLiveInstance(instance, *this); }

void UIVictoryWindow::onBegin() { dollarsAtStart_ = Profile::instance().dollars; }

void UIVictoryWindow::onFrame() {
  if (panel && panel->activeSelf()) WriteSubtitle();
}

// The profile names the next level from the moment the level completes.
void UIVictoryWindow::WriteSubtitle() {
  if (!textSubtitle) return;
  textSubtitle->text = "You earned " + std::to_string(GetEarnedDollars()) + "\nNext: Level " +
                       std::to_string(Profile::instance().level);
}

// What the level paid: the money credited since it began (some of it spent in the shop) and the
// bills still flying or lying about, which all reach the backpack now that the level is complete.
std::int32_t UIVictoryWindow::GetEarnedDollars() const {
  std::int32_t owed = 0;
  for (const Money* bill : Money::BillsInScene(world())) {
    if (bill->IsOwed()) owed += Money::kValue;
  }
  return Profile::instance().dollars - dollarsAtStart_ + spent_ + owed;
}

void UIVictoryWindow::Open() {
  if (panel) panel->SetActive(true);
  WriteSubtitle();
}

void UIVictoryWindow::Continue() { world().Get<engine::SceneManager>().Load(std::string(engine::SceneList::kStartScene)); }

}  // namespace game
