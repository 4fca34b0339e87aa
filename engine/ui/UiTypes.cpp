/*
 * Makes the overlay's component types known to the global type registry and gives an asset library
 * its sprite loader.
 */
#include "engine/ui/UiTypes.hpp"

#include "engine/core/Assets.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/LabelShield.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/StackLayout.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WorldLabel.hpp"

namespace engine {

void RegisterUiTypes() {
  // The registry is shared by the whole process. A new overlay component needs its own line here.
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<Canvas>();
  registry.Register<LabelShield>();
  registry.Register<RectTransform>();
  registry.Register<Panel>();
  registry.Register<Text>();
  registry.Register<Image>();
  registry.Register<Button>();
  registry.Register<InputField>();
  registry.Register<WorldLabel>();
  registry.Register<StackLayout>();
}

// On failure LoadSprite returns null and leaves the reason in its error string.
void RegisterUiAssets(AssetLibrary& assets) { assets.SetLoader<Sprite>("sprite", LoadSprite); }

}  // namespace engine
