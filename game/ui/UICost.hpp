#pragma once
// The order board in the yard: the bottle icon and the number still owed of every open order
// line, in one of three fixed layouts for one, two or three lines. Drawn late in the frame, so a
// line paid off by a delivery earlier in the same frame is already gone. With no line open the
// board and its pole hide for good.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/WorldLabel.hpp"

namespace game {

struct BottleCost;

class UICost : public engine::Component {
 public:
  // Hooks
  void onLateFrame() override;

  // Layouts; each shows its own panel, hides the other two and writes its lines
  void UpdateSingleCost();
  void UpdateDoubleCost();
  void UpdateTripleCost();

  engine::Handle<engine::Object> panel;
  engine::Handle<engine::Object> pole;
  engine::Handle<engine::Object> panelSingle;
  engine::Handle<engine::Object> panelDouble;
  engine::Handle<engine::Object> panelTriple;
  // A line's text and icon may be one label (text beside its sprite) or two.
  engine::Handle<engine::WorldLabel> textSingleCostOne;
  engine::Handle<engine::WorldLabel> imageSingleIconOne;
  engine::Handle<engine::WorldLabel> textDoubleCostOne;
  engine::Handle<engine::WorldLabel> textDoubleCostTwo;
  engine::Handle<engine::WorldLabel> imageDoubleIconOne;
  engine::Handle<engine::WorldLabel> imageDoubleIconTwo;
  engine::Handle<engine::WorldLabel> textTripleCostOne;
  engine::Handle<engine::WorldLabel> textTripleCostTwo;
  engine::Handle<engine::WorldLabel> textTripleCostThree;
  engine::Handle<engine::WorldLabel> imageTripleIconOne;
  engine::Handle<engine::WorldLabel> imageTripleIconTwo;
  engine::Handle<engine::WorldLabel> imageTripleIconThree;

  static void Describe(engine::TypeBuilder<UICost>& type);

 private:
  void ShowLayout(engine::Object* shown);
  static void WriteLine(const BottleCost& line, engine::WorldLabel* text, engine::WorldLabel* icon);

  // Room for the open lines of one frame, kept for the next.
  std::vector<const BottleCost*> lines_;
};

}  // namespace game
