/*
 * Shows the running scene in an ImGui window, the object tree in the upper half and the chosen
 * object's components below it. A click in the tree stores a handle in `chosen_`, and the lower
 * pane reads it later in the same frame, so the tree is drawn first. The scene is changed from
 * here through the active checkbox and the operation buttons.
 */
#include "engine/ui/draw/DeveloperInspector.hpp"

#include <imgui.h>

#include <string>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/World.hpp"

namespace engine {

void DeveloperInspector::Draw(World& world) {
  if (!visible_) return;
  ImGui::SetNextWindowSize(ImVec2(420.0f, 520.0f), ImGuiCond_FirstUseEver);
  // The window's close button clears `visible_` through this pointer. Begin returns false for a
  // collapsed window, and ImGui wants End called even then.
  if (!ImGui::Begin("Inspector (F1)", &visible_)) {
    ImGui::End();
    return;
  }
  ImGui::Text("frame %llu  objects %zu", static_cast<unsigned long long>(world.time().frameCount), world.objectCount());
  if (ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.5f), true)) {
    // Walks a copy of the list, so the loop does not depend on the world's own list staying
    // unchanged.
    for (Object* root : std::vector<Object*>(world.roots())) DrawTree(*root);
  }
  ImGui::EndChild();
  if (Object* chosen = chosen_.get()) DrawComponents(*chosen);
  ImGui::End();
}

void DeveloperInspector::DrawTree(Object& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (chosen_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The object's address is the node's ID, so siblings with equal names open and close separately.
  // The name goes through "%s" so that a percent sign in it is printed as it is.
  const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // A click that opened or closed the node leaves the choice alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) chosen_ = Handle<Object>(&object);
  if (!open) return;
  for (Object* child : std::vector<Object*>(object.children())) DrawTree(*child);
  ImGui::TreePop();
}

void DeveloperInspector::DrawComponents(Object& object) {
  ImGui::TextUnformatted(object.Path().c_str());
  bool active = object.activeSelf();
  if (ImGui::Checkbox("active", &active)) object.SetActive(active);
  ImGui::SameLine();
  ImGui::Text("tag %s", object.tag().c_str());
  const WriteContext context;
  // Operations run after the listing: one may add or remove components.
  const OperationInfo* pressed = nullptr;
  Component* pressedOn = nullptr;
  for (const auto& component : object.components()) {
    const TypeInfo& type = component->type();
    ImGui::PushID(component.get());
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const FieldInfo& field : type.fields) {
        const std::string value = field.write(*component, context).dump();
        ImGui::TextWrapped("%s: %s", field.name.c_str(), value.c_str());
      }
      for (const OperationInfo& operation : type.operations) {
        ImGui::PushID(operation.name.c_str());
        if (ImGui::SmallButton(operation.name.c_str())) {
          pressed = &operation;
          pressedOn = component.get();
        }
        ImGui::PopID();
        ImGui::SameLine();
      }
      // Each button ends with SameLine to keep the row going; this ends the row before the next
      // component.
      ImGui::NewLine();
    }
    ImGui::PopID();
  }
  if (pressed) pressed->invoke(*pressedOn);
}

}  // namespace engine
