/*
 * Redraws the order board late in each frame from the level's open lines. Their count picks one of
 * three layouts, whose method switches the panels over, then fetches the lines and writes them in
 * order into that layout's labels. With no open line the board and pole are switched off, and
 * nothing here switches them back on.
 */
#include "game/ui/UICost.hpp"

#include <string>

#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"

namespace game {

void UICost::Describe(engine::TypeBuilder<UICost>& type) {
  type.Name("UICost");
  type.Field("panel", &UICost::panel);
  type.Field("pole", &UICost::pole);
  type.Field("panelSingle", &UICost::panelSingle);
  type.Field("panelDouble", &UICost::panelDouble);
  type.Field("panelTriple", &UICost::panelTriple);
  type.Field("textSingleCostOne", &UICost::textSingleCostOne);
  type.Field("imageSingleIconOne", &UICost::imageSingleIconOne);
  type.Field("textDoubleCostOne", &UICost::textDoubleCostOne);
  type.Field("textDoubleCostTwo", &UICost::textDoubleCostTwo);
  type.Field("imageDoubleIconOne", &UICost::imageDoubleIconOne);
  type.Field("imageDoubleIconTwo", &UICost::imageDoubleIconTwo);
  type.Field("textTripleCostOne", &UICost::textTripleCostOne);
  type.Field("textTripleCostTwo", &UICost::textTripleCostTwo);
  type.Field("textTripleCostThree", &UICost::textTripleCostThree);
  type.Field("imageTripleIconOne", &UICost::imageTripleIconOne);
  type.Field("imageTripleIconTwo", &UICost::imageTripleIconTwo);
  type.Field("imageTripleIconThree", &UICost::imageTripleIconThree);
}

void UICost::onLateFrame() {
  if (!Level::singleton) return;
  const std::int32_t open = Level::singleton->GetActiveBottleCostAmount();
  if (open <= 0) {
    if (panel) panel->SetActive(false);
    if (pole) pole->SetActive(false);
    return;
  }
  // Zero or fewer has already returned, so the last branch takes three or more; with four open,
  // the first three are written.
  if (open == 2) UpdateDoubleCost();
  else if (open == 1) UpdateSingleCost();
  else UpdateTripleCost();
}

void UICost::ShowLayout(engine::Object* shown) {
  // Comparing pointers turns one layout on and the others off in a single pass; a null argument
  // turns off every layout that is set.
  for (engine::Object* layout : {panelSingle.get(), panelDouble.get(), panelTriple.get()}) {
    if (layout) layout->SetActive(layout == shown);
  }
}

void UICost::WriteLine(const BottleCost& line, engine::WorldLabel* text, engine::WorldLabel* icon) {
  // Text and icon may point to the same label, as these two lines write different members of it.
  if (text) text->text = std::to_string(line.amount);
  if (icon && GameManager::singleton) icon->sprite = GameManager::singleton->GetFruitBottleIconByType(line.type);
}

void UICost::UpdateSingleCost() {
  ShowLayout(panelSingle.get());
  std::vector<const BottleCost*>& lines = lines_;
  Level::singleton->GetActiveBottleCosts(lines);
  // The size check covers a list shorter than the count that chose this layout, which came from a
  // separate call.
  if (lines.size() >= 1) WriteLine(*lines[0], textSingleCostOne.get(), imageSingleIconOne.get());
}

void UICost::UpdateDoubleCost() {
  ShowLayout(panelDouble.get());
  std::vector<const BottleCost*>& lines = lines_;
  // The list holds plain pointers that own nothing, so it is fetched again before use and not read
  // from an earlier frame.
  Level::singleton->GetActiveBottleCosts(lines);
  if (lines.size() >= 1) WriteLine(*lines[0], textDoubleCostOne.get(), imageDoubleIconOne.get());
  if (lines.size() >= 2) WriteLine(*lines[1], textDoubleCostTwo.get(), imageDoubleIconTwo.get());
}

void UICost::UpdateTripleCost() {
  ShowLayout(panelTriple.get());
  std::vector<const BottleCost*>& lines = lines_;
  Level::singleton->GetActiveBottleCosts(lines);
  if (lines.size() >= 1) WriteLine(*lines[0], textTripleCostOne.get(), imageTripleIconOne.get());
  if (lines.size() >= 2) WriteLine(*lines[1], textTripleCostTwo.get(), imageTripleIconTwo.get());
  if (lines.size() >= 3) WriteLine(*lines[2], textTripleCostThree.get(), imageTripleIconThree.get());
}

}  // namespace game
