#pragma once
// Per-type field tables. Each component type lists its scene fields and its button-bindable
// operations once, in a static Describe(TypeBuilder<T>&) next to the class; the scene loader, the
// scene dump, Utils::GetFieldValue, cloning and the inspector all read that one table.
//
//   static void Describe(engine::TypeBuilder<Level>& type) {
//     type.Name("Level");
//     type.Field("bottleCosts", &Level::bottleCosts);
//     type.Operation("Complete", &Level::Complete);
//   }
//
// Plain records (such as an order line) describe themselves the same way with RecordBuilder.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.hpp"

namespace engine {

using Json = nlohmann::ordered_json;

class Object;
class Component;
class AssetLibrary;

// What a field reader needs from whoever is reading a file.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual void Fail(std::string message) = 0;
  // Resolves `path` once every object of the file exists. `bind` gets the target object and the
  // component type named after '#' (empty when none) and returns an error text, or "" when bound.
  using Binder = std::function<std::string(Object& target, std::string_view componentType)>;
  virtual void DeferReference(std::string path, Binder bind) = 0;
  virtual AssetLibrary& assets() = 0;
};

// What a field writer needs: how to name an object in the output.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json PathOf(const Object* object) const;
};

// Maps the objects and components of a template to the matching ones of its copy; anything
// outside the template maps to itself.
class Remapper {
 public:
  virtual ~Remapper() = default;
  virtual Object* Map(Object* object) const = 0;
  virtual Component* Map(Component* component) const = 0;
};
using RemapFn = Remapper;

enum HookMask : std::uint32_t {
  kHookNone = 0,
  kHookFrame = 1u << 0,
  kHookPhysicsStep = 1u << 1,
  kHookLateFrame = 1u << 2,
};

template <class V>
std::string FieldTypeNameOf();  // engine/core/FieldTypeNames.hpp

// A plain record as the component guide lists it: its fields, their kinds and the values a
// record made by the code holds.
struct RecordGuide {
  struct Field {
    std::string name;
    std::string type;
    Json defaultValue;
    std::string limits;
    const RecordGuide* (*record)() = nullptr;
  };
  std::string name;
  std::vector<Field> fields;
};
// The record a field of kind V holds (itself, in a list or shared), or null for other kinds.
template <class V>
const RecordGuide* FieldRecordOf();  // engine/core/FieldTypeNames.hpp
// Bounds a field's scene value must keep, checked before the value is read so that the check and
// the build refuse the same values. `text` says them ("from 0 to 10000"); empty for none.
struct FieldLimit {
  std::string text;
  std::function<std::string(const Json&)> refusal;  // why the value is refused, or ""
};

// A number, or each number of a list of numbers (a vector), from `min` to `max`.
FieldLimit InRange(double min, double max);
// A list of at most `count` entries.
FieldLimit AtMostEntries(std::size_t count);

// Reads `value` into a field unless its limit refuses it.
template <class Read>
void ReadWithinLimit(const FieldLimit& limit, const Json& value, ReadContext& context, const Read& read) {
  if (limit.refusal) {
    std::string refusal = limit.refusal(value);
    if (!refusal.empty()) return context.Fail(std::move(refusal));
  }
  read();
}

template <class Owner>
struct FieldAccess {
  std::string name;
  // The kind of value, in the component guide's words; asked only when the guide is written.
  std::string (*typeName)() = nullptr;
  // The record it holds, likewise asked only by the guide.
  const RecordGuide* (*record)() = nullptr;
  FieldLimit limit;
  std::function<Json(const Owner&, const WriteContext&)> write;
  std::function<void(Owner&, const Json&, ReadContext&)> read;
  std::function<void(Owner&, const RemapFn&)> remap;  // set only for fields holding references
};

using FieldInfo = FieldAccess<Component>;

// A test of a whole component once its scene is built and its references bound, for what no
// single value shows (a template that would copy its own spawner). The check and the build both
// run it; `refusal` returns why the component cannot play, or "", blaming `field`.
struct ComponentRule {
  std::string field;
  std::function<std::string(const Component&)> refusal;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> invoke;
};

struct TypeInfo {
  std::string name;
  // A small number of its own, handed out as the type's table is first built; 0 for a table
  // made by hand. Component lookups keep their answers per id.
  std::uint32_t id = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::uint32_t hooks = kHookNone;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<ComponentRule> rules;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view operationName) const;
};

// ---- Value codecs ---------------------------------------------------------------------------
// FieldCodec<V> turns one field value into JSON and back; Remap rewrites references in copies.

template <class V, class = void>
struct FieldCodec;  // specialised below and by the layers that add value kinds

template <class V, class = void>
struct HasRemap : std::false_type {};
template <class V>
struct HasRemap<V, std::void_t<decltype(FieldCodec<V>::Remap(std::declval<V&>(), std::declval<const RemapFn&>()))>>
    : std::true_type {};

// Enumerations list their names once: template <> struct EnumNames<EFruitType> { static constexpr
// std::array<std::pair<EFruitType, std::string_view>, 4> entries{{...}}; };
template <class E>
struct EnumNames;

template <class E>
std::string_view EnumName(E value) {
  for (const auto& [entry, name] : EnumNames<E>::entries) {
    if (entry == value) return name;
  }
  return {};
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
  for (const auto& [entry, entryName] : EnumNames<E>::entries) {
    if (entryName == name) {
      out = entry;
      return true;
    }
  }
  return false;
}

template <class E>
std::string EnumNameList() {
  std::string list;
  for (const auto& [entry, name] : EnumNames<E>::entries) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// ---- Builders -------------------------------------------------------------------------------

template <class Owner>
class FieldListBuilder {
 public:
  template <class V>
  void Field(std::string name, V Owner::*member, FieldLimit limit = {}) {
    FieldWith<FieldCodec<V>>(std::move(name), member, std::move(limit));
  }

  // A field kept in a form of its own (a stored document that writes an enumeration by number):
  // Codec has the static Write and Read of a FieldCodec<V>.
  template <class Codec, class V>
  void FieldWith(std::string name, V Owner::*member, FieldLimit limit = {}) {
    FieldAccess<Owner> field;
    field.name = std::move(name);
    field.typeName = &FieldTypeNameOf<V>;
    field.record = &FieldRecordOf<V>;
    field.limit = limit;
    field.write = [member](const Owner& owner, const WriteContext& context) {
      return Codec::Write(owner.*member, context);
    };
    field.read = [member, limit](Owner& owner, const Json& value, ReadContext& context) {
      ReadWithinLimit(limit, value, context, [&] { Codec::Read(value, owner.*member, context); });
    };
    if constexpr (std::is_same_v<Codec, FieldCodec<V>> && HasRemap<V>::value) {
      field.remap = [member](Owner& owner, const RemapFn& remap) { FieldCodec<V>::Remap(owner.*member, remap); };
    }
    fields.push_back(std::move(field));
  }

  std::vector<FieldAccess<Owner>> fields;
};

template <class R>
class RecordBuilder : public FieldListBuilder<R> {};

template <class R, class = void>
struct IsRecord : std::false_type {};
template <class R>
struct IsRecord<R, std::void_t<decltype(R::Describe(std::declval<RecordBuilder<R>&>()))>> : std::true_type {};
// A record's fields, described once (engine/core/FieldCodecs.hpp).
template <class R>
const std::vector<FieldAccess<R>>& RecordFields();

template <class T>
class TypeBuilder {
 public:
  void Name(std::string typeName) { info_->name = std::move(typeName); }

  template <class V, class C>
  void Field(std::string fieldName, V C::*member, FieldLimit limit = {}) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.name = std::move(fieldName);
    field.typeName = &FieldTypeNameOf<V>;
    field.record = &FieldRecordOf<V>;
    field.limit = limit;
    field.write = [member](const Component& owner, const WriteContext& context) {
      return FieldCodec<V>::Write(static_cast<const T&>(owner).*member, context);
    };
    field.read = [member, limit](Component& owner, const Json& value, ReadContext& context) {
      ReadWithinLimit(limit, value, context, [&] { FieldCodec<V>::Read(value, static_cast<T&>(owner).*member, context); });
    };
    if constexpr (HasRemap<V>::value) {
      field.remap = [member](Component& owner, const RemapFn& remap) {
        FieldCodec<V>::Remap(static_cast<T&>(owner).*member, remap);
      };
    }
    info_->fields.push_back(std::move(field));
  }

  // An operation a button in a scene can be bound to.
  template <class C>
  void Operation(std::string operationName, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_->operations.push_back(
        {std::move(operationName), [method](Component& owner) { (static_cast<T&>(owner).*method)(); }});
  }

  // An operation with arguments fixed for the button, e.g. [](SceneLoader& s) { s.LoadCurrentLevel(true); }.
  void Operation(std::string operationName, void (*function)(T&)) {
    info_->operations.push_back(
        {std::move(operationName), [function](Component& owner) { function(static_cast<T&>(owner)); }});
  }

  // A rule over the built component, see ComponentRule.
  void Rule(std::string fieldName, std::string (*refusal)(const T&)) {
    info_->rules.push_back(
        {std::move(fieldName), [refusal](const Component& owner) { return refusal(static_cast<const T&>(owner)); }});
  }

  // Inherits the fields, operations and rules of a described base type.
  template <class Base>
  void Inherit();

  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

 private:
  TypeInfo* info_;
};

template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

// Per-frame work is opt-in: a type is scheduled for a hook only when it overrides it.
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t mask = kHookNone;
  if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) mask |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) mask |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>) mask |= kHookLateFrame;
  return mask;
}

std::string DemangledTypeName(const std::type_info& type);
std::uint32_t NextTypeId();

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo built;
    built.name = DemangledTypeName(typeid(T));
    built.id = NextTypeId();
    built.hooks = HookMaskOf<T>();
    if constexpr (std::is_default_constructible_v<T>) {
      built.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      built.clone = [](const Component& source) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(source)));
      };
    }
    if constexpr (HasDescribe<T>::value) {
      TypeBuilder<T> builder(built);
      T::Describe(builder);
    }
    return built;
  }();
  return info;
}

template <class T>
template <class Base>
void TypeBuilder<T>::Inherit() {
  static_assert(std::is_base_of_v<Base, T>);
  const TypeInfo& base = TypeOf<Base>();
  for (const FieldInfo& field : base.fields) info_->fields.push_back(field);
  for (const OperationInfo& operation : base.operations) info_->operations.push_back(operation);
  for (const ComponentRule& rule : base.rules) info_->rules.push_back(rule);
}

// The build's list of component types, by name, for the scene loader.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  template <class T>
  void Register() {
    Add(TypeOf<T>());
  }
  void Add(const TypeInfo& info);
  const TypeInfo* Find(std::string_view name) const;
  const std::vector<const TypeInfo*>& types() const { return types_; }

 private:
  std::vector<const TypeInfo*> types_;
};

}  // namespace engine

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/FieldTypeNames.hpp"
