/*
 * Holds the non-template half of the field tables: type names and ids, lookups by name, limits on
 * scene values, and the readers and binders the codecs share. A limit's refusal runs before the
 * value is read, and returns its reason as text. Readers report through ReadContext::Fail and
 * leave their output untouched on failure. Reference binders work later, on objects that already
 * exist, and hand back an error text, empty when bound.
 */
#include "engine/core/TypeInfo.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Object.hpp"

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  // The demangler allocates with malloc, so the buffer is released with free once name has copied
  // it; a null from a failed call is harmless.
  std::free(raw);
  // Drop namespaces: field tables and messages use the bare class name.
  if (const auto colon = name.rfind("::"); colon != std::string::npos && name.find('<') == std::string::npos) {
    // "engine::Level" becomes "Level". A template name stays whole, because its last "::" may lie
    // inside the argument list.
    name = name.substr(colon + 2);
  }
  return name;
}

std::uint32_t NextTypeId() {
  static std::atomic<std::uint32_t> next{1};
  // Callers need only distinct numbers, which the atomic increment gives by itself, so relaxed
  // order is enough.
  return next.fetch_add(1, std::memory_order_relaxed);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    // The first match wins, so when Inherit adds a field whose name is already listed, the earlier
    // entry is the one found.
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  for (const OperationInfo& operation : operations) {
    if (operation.name == operationName) return &operation;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(const TypeInfo& info) {
  // Compares addresses, not names: adding one table twice changes nothing, while two tables
  // sharing a name both stay and Find returns the earlier. Only the pointer is kept, so the table
  // must outlive its use here.
  if (std::find(types_.begin(), types_.end(), &info) == types_.end()) types_.push_back(&info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const TypeInfo* info : types_) {
    if (info->name == name) return info;
  }
  return nullptr;
}

Json WriteContext::PathOf(const Object* object) const {
  if (!object) return nullptr;
  return object->Path();
}

std::string JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

bool FitsInFloat(const Json& json) {
  // Whole numbers always fit: even the largest 64-bit one, about 1.8e19, is far below the float
  // maximum of about 3.4e38.
  if (!json.is_number_float()) return true;
  const double value = json.get<double>();
  return !(std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()));
}

namespace {

// 10000 rather than 10000.000000; 0.5 as 0.5.
std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

FieldLimit InRange(double min, double max) {
  FieldLimit limit;
  limit.text = "from " + ShortNumber(min) + " to " + ShortNumber(max);
  // The closure holds its own copy of the text, so it stays valid when the limit is copied into a
  // field's reader.
  limit.refusal = [min, max, text = limit.text](const Json& json) -> std::string {
    const auto outside = [&](const Json& number) {
      // Something other than a number passes, since this limit judges size only; the read that
      // follows deals with its kind.
      if (!number.is_number()) return false;
      const double value = number.get<double>();
      // Both ends are allowed, and the negated form also puts NaN outside.
      return !(value >= min && value <= max);
    };
    if (outside(json)) return json.dump() + " is out of range (" + text + ")";
    if (!json.is_array()) return {};
    // Stops at the first offender and names its index: with limits 0 to 10, [3, 12] is refused as
    // "[1]: 12 is out of range (from 0 to 10)".
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (outside(json[i])) return "[" + std::to_string(i) + "]: " + json[i].dump() + " is out of range (" + text + ")";
    }
    return {};
  };
  return limit;
}

FieldLimit AtMostEntries(std::size_t count) {
  FieldLimit limit;
  limit.text = "at most " + std::to_string(count) + " entries";
  limit.refusal = [count](const Json& json) -> std::string {
    if (!json.is_array() || json.size() <= count) return {};
    return "a list of " + std::to_string(json.size()) + " entries is too long (at most " + std::to_string(count) + ")";
  };
  return limit;
}

bool ReadFloats(const Json& json, float* out, int count, ReadContext& context) {
  if (!json.is_array() || static_cast<int>(json.size()) != count) {
    context.Fail("expected a list of " + std::to_string(count) + " numbers, got " + JsonKindName(json));
    return false;
  }
  // Every entry is checked before the first is written, so a bad third number cannot leave out
  // half changed.
  for (int i = 0; i < count; ++i) {
    if (!json[i].is_number()) {
      context.Fail("expected a list of " + std::to_string(count) + " numbers");
      return false;
    }
    if (!FitsInFloat(json[i])) {
      context.Fail("[" + std::to_string(i) + "]: " + OutOfRangeMessage<float>(json[i]));
      return false;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = json[i].get<float>();
  return true;
}

bool ReadColor(const Json& json, Vec4& out, ReadContext& context) {
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    // The length test comes first so that text[0] exists, and the digit test ensures that stoi
    // below cannot throw.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!shapeOk) {
      context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
      return false;
    }
    // Two hex digits scale to 0..1: in "#FF8000" the pair at 3 is 80, or 128, giving about 0.502.
    auto channel = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
    out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return true;
  }
  if (json.is_array() && json.size() == 3) {
    // Read into a local first, so out keeps its old value on failure; three numbers mean an opaque
    // colour.
    Vec3 rgb;
    if (!ReadFloats(json, &rgb.x, 3, context)) return false;
    out = Vec4(rgb, 1.0f);
    return true;
  }
  return ReadFloats(json, &out.x, 4, context);
}

void FieldCodec<Quat>::Read(const Json& json, Quat& q, ReadContext& context) {
  if (json.is_object()) {
    double parts[4];
    int at = 0;
    // This order fills parts as w, x, y, z, the order in which the Quat constructor below takes
    // its arguments.
    for (const char* key : {"w", "x", "y", "z"}) {
      if (!json.contains(key) || !json[key].is_number()) {
        context.Fail(std::string("expected a rotation {x, y, z, w}; \"") + key + "\" is missing or not a number");
        return;
      }
      if (!FitsInFloat(json[key])) {
        context.Fail(std::string(key) + ": " + OutOfRangeMessage<float>(json[key]));
        return;
      }
      parts[at++] = json[key].get<double>();
    }
    // Normalised in double: float squares of large parts overflow, and no length has no direction.
    const double length = std::sqrt(parts[0] * parts[0] + parts[1] * parts[1] + parts[2] * parts[2] + parts[3] * parts[3]);
    if (!(length > 0.0)) {
      context.Fail("a rotation {x, y, z, w} of length 0 turns nothing; write {\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1} for none");
      return;
    }
    // Dividing by the length turns w = 2 with zeros elsewhere into w = 1. The second normalisation
    // takes up the rounding from double to float.
    q = glm::normalize(Quat(static_cast<float>(parts[0] / length), static_cast<float>(parts[1] / length),
                            static_cast<float>(parts[2] / length), static_cast<float>(parts[3] / length)));
    return;
  }
  // Any other form is read as three angles in degrees, and q changes only if all three are good.
  Vec3 degrees;
  if (ReadFloats(json, &degrees.x, 3, context)) q = EulerDegrees(degrees);
}

std::string BindObjectReference(Object& target, std::string_view componentType, Object*& out) {
  if (!componentType.empty()) return "a reference to an object cannot name a component (#" + std::string(componentType) + ")";
  out = &target;
  return {};
}

std::string BindTransformReference(Object& target, std::string_view componentType, Transform*& out) {
  if (!componentType.empty() && componentType != "Transform") {
    return "a reference to a transform must end in #Transform or name just the object";
  }
  // The transform is taken straight from the object, so no component lookup is needed and binding
  // cannot fail here.
  out = &target.transform();
  return {};
}

Component* FindComponentForReference(Object& target, std::string_view componentType, std::string& error) {
  Component* found = target.GetComponentByTypeName(componentType);
  // The error is written only on a miss; on success the caller's text stays as it was.
  if (!found) error = "object \"" + target.Path() + "\" has no component " + std::string(componentType);
  return found;
}

std::string ObjectPathOf(const Object& object) { return object.Path(); }

Component* FirstComponentWhere(Object& object, bool (*matches)(Component*)) {
  for (const auto& component : object.components()) {
    // Returns the first match in the object's component order; the object keeps ownership.
    if (matches(component.get())) return component.get();
  }
  return nullptr;
}

Json ComponentReferencePath(const Component* component, const WriteContext& context) {
  if (!component) return nullptr;
  Json path = context.PathOf(&component->object());
  // A null path, or whatever else an overriding PathOf returns that is not text, goes out without
  // a suffix.
  if (!path.is_string()) return path;
  // The part after '#' is the type name a reader gets back as componentType: path "Shop/Door" and
  // type "Level" give "Shop/Door#Level".
  return path.get<std::string>() + "#" + component->type().name;
}

}  // namespace engine
