#pragma once
// The window that opens when the level is complete: what the level paid and which level comes
// next; its button goes on to that level by way of the start scene.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIVictoryWindow : public engine::Component {
 public:
  void onCreate() override;
  // Takes the money the level starts with.
  void onBegin() override;
  // Rewrites the subtitle while the window is open; bills still flying in count.
  void onFrame() override;

  void Open();
  // Loads the start scene at once; its scene loader then opens the level the profile names.
  void Continue();

  // Money spent during the level (upgrades) still counts as paid by it.
  void NoteSpending(std::int32_t dollars) { spent_ += dollars; }
  // Dollars earned since the level began, whatever was spent of them.
  std::int32_t GetEarnedDollars() const;

  static inline engine::Handle<UIVictoryWindow> instance;

  engine::Handle<engine::Object> panel;
  engine::Handle<engine::Text> textSubtitle;

  static void Describe(engine::TypeBuilder<UIVictoryWindow>& type);

 private:
  void WriteSubtitle();

  std::int32_t dollarsAtStart_ = 0;
  std::int32_t spent_ = 0;
};

}  // namespace game
