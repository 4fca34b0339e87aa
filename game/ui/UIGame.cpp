#include "game/ui/UIGame.hpp"

#include <string>

#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

void UIGame::Describe(engine::TypeBuilder<UIGame>& type) {
  type.Name("UIGame");
  type.Field("textDollars", &UIGame::textDollars);
}

void UIGame::onCreate() { KeepFirstLiveInstance(instance, *this); }

void UIGame::onFrame() {
  if (!textDollars) return;
  const bool completed = Level::IsCurrentCompleted();
  if (engine::Object* moneyPanel = textDollars->object().parent()) moneyPanel->SetActive(!completed);
  textDollars->text = std::to_string(Profile::instance().dollars);
}

}  // namespace game
