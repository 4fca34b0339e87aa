#include "engine/ui/OverlayDump.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

void DumpElement(const Object& object, Vec2 screenSize, Json& out) {
  const UiRect rect = ScreenRectOf(object, screenSize);
  Json entry = Json::object();
  entry["path"] = object.Path();
  entry["active"] = object.activeInHierarchy();
  entry["rect"] = {rect.position.x, rect.position.y, rect.size.x, rect.size.y};
  if (const auto* text = object.GetComponent<Text>()) entry["text"] = text->text;
  if (const auto* image = object.GetComponent<Image>()) {
    entry["sprite"] = image->sprite.asset ? Json(image->sprite.asset->name()) : Json(nullptr);
    entry["enabled"] = image->enabled;
  }
  if (const auto* button = object.GetComponent<Button>()) entry["button"] = {{"interactable", button->IsInteractable()}};
  out.push_back(std::move(entry));
  for (const Object* child : object.children()) DumpElement(*child, screenSize, out);
}

}  // namespace

Json DumpOverlay(const UiSystem& ui) {
  Json out = Json::array();
  for (const Canvas* canvas : ui.Canvases()) DumpElement(canvas->object(), ui.screenSize(), out);
  return out;
}

}  // namespace engine
