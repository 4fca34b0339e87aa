/*
 * Connects a named operation to a component, from scene JSON to the call. Read checks the shape of
 * the entry and stores the operation name, then defers the target, and Bind later finds the
 * component and fills the handle. Invoke looks the operation up by name again on each call, so the
 * binding holds no pointer to the operation itself. Failures while binding come back as text, with
 * an empty string for success.
 */
#include "engine/ui/OperationBinding.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {

std::string OperationList(const TypeInfo& type) {
  std::string list;
  for (const OperationInfo& operation : type.operations) list += (list.empty() ? "" : ", ") + operation.name;
  return list.empty() ? "none" : list;
}

// The order of the object's components decides which one wins when several have an operation of
// the same name.
Component* FirstComponentWithOperation(Object& object, std::string_view operation) {
  for (const auto& component : object.components()) {
    if (component->type().FindOperation(operation)) return component.get();
  }
  return nullptr;
}

std::string Bind(Object& target, std::string_view componentType, OperationBinding& binding) {
  Component* component = nullptr;
  if (componentType.empty()) {
    component = FirstComponentWithOperation(target, binding.operation);
    if (!component) return "no component of \"" + target.Path() + "\" has an operation \"" + binding.operation + "\"";
  } else {
    std::string error;
    component = FindComponentForReference(target, componentType, error);
    if (!component) return error;
    // A component named by type is not swapped for another one on the object that has the
    // operation; the mismatch is reported together with the operations it does have.
    if (std::string problem = OperationBindingError(*component, binding.operation); !problem.empty()) return problem;
  }
  // Set only once every check has passed, so a failed bind leaves the handle as it was.
  binding.target = Handle<Component>(component);
  return {};
}

}  // namespace

bool OperationBinding::Invoke() const {
  Component* component = target.get();
  // The handle gives null when no target was bound or the component is gone, and the call then
  // just reports false.
  if (!component) return false;
  const OperationInfo* info = component->type().FindOperation(operation);
  if (!info) return false;
  return component->world().RunHook(*component, operation + " (a button)", [&] { info->invoke(*component); });
}

std::string OperationBindingError(const Component& component, std::string_view operation) {
  if (component.type().FindOperation(operation)) return {};
  return component.type().name + " on \"" + component.object().Path() + "\" has no operation \"" +
         std::string(operation) + "\" (its operations: " + OperationList(component.type()) + ")";
}

Json FieldCodec<OperationBinding>::Write(const OperationBinding& binding, const WriteContext& context) {
  return Json{{"target", ComponentReferencePath(binding.target.get(), context)}, {"operation", binding.operation}};
}

void FieldCodec<OperationBinding>::Read(const Json& json, OperationBinding& binding, ReadContext& context) {
  if (!json.is_object()) {
    context.Fail("expected {\"target\": path, \"operation\": name}, got " + JsonKindName(json));
    return;
  }
  for (const auto& [key, value] : json.items()) {
    if (key != "target" && key != "operation") context.Fail("unknown field \"" + key + "\"");
  }
  const auto operation = json.find("operation");
  if (operation == json.end() || !operation->is_string() || operation->get<std::string>().empty()) {
    context.Fail("\"operation\" must name an operation of the target");
    return;
  }
  // Must be stored before the reference is deferred, because Bind reads the name from the binding.
  binding.operation = operation->get<std::string>();
  const auto target = json.find("target");
  if (target == json.end() || !target->is_string()) {
    context.Fail("\"target\" must be a reference path such as \"Shop/Level#Level\"");
    return;
  }
  // The callback holds the binding by reference, so the binding must stay at the same address
  // until the reference is resolved; a vector of bindings must not reallocate in between.
  context.DeferReference(target->get<std::string>(), [&binding](Object& object, std::string_view componentType) {
    return Bind(object, componentType, binding);
  });
}

void FieldCodec<OperationBinding>::Remap(OperationBinding& binding, const RemapFn& remap) {
  // An empty handle is skipped, and the operation name stays the same.
  if (Component* component = binding.target.get()) binding.target = Handle<Component>(remap.Map(component));
}

}  // namespace engine
