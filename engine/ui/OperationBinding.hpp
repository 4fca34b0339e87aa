#pragma once
// One entry of a button's onClick list: an operation of a component, named as in that
// component's field table. In a scene: {"target": "Shop/Level#Level", "operation": "Complete"};
// without "#Type" the first component of the object that has the operation is bound. An
// operation the target does not have is an error of the scene.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

struct OperationBinding {
  // Runs the operation; false when the target is gone, lacks it or threw (and is disabled).
  bool Invoke() const;

  Handle<Component> target;
  std::string operation;
};

// Why `component` cannot be bound to `operation`, or "" when it can.
std::string OperationBindingError(const Component& component, std::string_view operation);

template <>
struct FieldCodec<OperationBinding> {
  static Json Write(const OperationBinding& binding, const WriteContext& context);
  static void Read(const Json& json, OperationBinding& binding, ReadContext& context);
  static void Remap(OperationBinding& binding, const RemapFn& remap);
};

}  // namespace engine
