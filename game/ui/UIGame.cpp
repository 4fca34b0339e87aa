#include "game/ui/UIGame.hpp"

#include <algorithm>
#include <string>

#include "engine/core/World.hpp"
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
  CountTowards(Profile::instance().dollars, world().time().deltaTime);
  if (!textDollars) return;
  const bool completed = Level::IsCurrentCompleted();
  if (engine::Object* moneyPanel = textDollars->object().parent()) moneyPanel->SetActive(!completed);
  textDollars->text = std::to_string(shown_);
}

// A new total restarts the count from what is shown, so bills landing one after another keep
// the number climbing; the level opens on its total without counting from zero.
void UIGame::CountTowards(std::int32_t dollars, float deltaTime) {
  if (!started_ || dollars < countTo_ || dollars < shown_) {
    started_ = true;
    shown_ = countFrom_ = countTo_ = dollars;
    return;
  }
  if (dollars != countTo_) {
    countFrom_ = shown_;
    countTo_ = dollars;
    countElapsed_ = 0.0f;
  }
  countElapsed_ += deltaTime;
  const float done = std::clamp(countElapsed_ / kCountUpSeconds, 0.0f, 1.0f);
  const double gap = static_cast<double>(countTo_) - static_cast<double>(countFrom_);
  const auto climbed = static_cast<std::int64_t>(gap * done);
  shown_ = done >= 1.0f ? countTo_ : static_cast<std::int32_t>(std::min<std::int64_t>(countTo_, countFrom_ + climbed));
}

}  // namespace game
