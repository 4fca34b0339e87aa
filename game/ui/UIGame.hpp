#pragma once
// The money counter: the profile's dollars, shown while the level is not complete. Money coming
// in counts up to the new total over kCountUpSeconds, never past it; money going out (a
// purchase) shows at once.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIGame : public engine::Component {
 public:
  static constexpr float kCountUpSeconds = 0.5f;

  // Hooks
  void onCreate() override;
  // Shows or hides the label's parent (the money panel) and rewrites the label.
  void onFrame() override;

  // The number the label shows now.
  std::int32_t shownDollars() const { return shown_; }

  static inline engine::Handle<UIGame> instance;

  engine::Handle<engine::Text> textDollars;

  static void Describe(engine::TypeBuilder<UIGame>& type);

 private:
  void CountTowards(std::int32_t dollars, float deltaTime);

  bool started_ = false;
  std::int32_t shown_ = 0;
  std::int32_t countFrom_ = 0;
  std::int32_t countTo_ = 0;
  float countElapsed_ = 0.0f;
};

}  // namespace game
