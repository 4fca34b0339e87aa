/*
 * Turns a C++ field type into the words and tables the guide prints. FieldTypeNameOf picks the
 * wording at compile time, with the traits in detail recognising templates and exposing what they
 * wrap so that it can recurse inward. FieldRecordOf peels lists and shared pointers the same way
 * until it reaches a record, then describes that record's fields with their default values.
 */
#pragma once
// How a field's kind of value reads in the component guide (--describe-components): the scene
// author's words, not C++ spellings.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

namespace detail {
template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {
  using Item = V;
};
template <class V>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};
template <class V>
struct IsSharedRecord : std::false_type {};
template <class R>
struct IsSharedRecord<std::shared_ptr<R>> : std::true_type {
  using Record = R;
};
template <class V>
struct IsAssetRef : std::false_type {};
template <class A>
struct IsAssetRef<AssetRef<A>> : std::true_type {
  using Asset = A;
};
}  // namespace detail

template <class V>
std::string FieldTypeNameOf() {
  if constexpr (requires { typename V::FieldValue; }) {
    // A field wrapper reads in scenes as the value it holds.
    return FieldTypeNameOf<typename V::FieldValue>();
  } else if constexpr (std::is_same_v<V, bool>) {
    // Has to be matched before the integral case: std::is_integral_v<bool> is true, so a bool
    // would otherwise read as "integer".
    return "bool";
  } else if constexpr (std::is_enum_v<V>) {
    return DemangledTypeName(typeid(V)) + " (" + EnumNameList<V>() + ")";
  } else if constexpr (std::is_integral_v<V>) {
    return "integer";
  } else if constexpr (std::is_floating_point_v<V>) {
    return "number";
  } else if constexpr (std::is_same_v<V, std::string>) {
    return "text";
  } else if constexpr (std::is_same_v<V, Vec2>) {
    return "vec2";
  } else if constexpr (std::is_same_v<V, Vec3>) {
    return "vec3";
  } else if constexpr (std::is_same_v<V, Vec4>) {
    return "vec4";
  } else if constexpr (std::is_same_v<V, Quat>) {
    return "rotation";
  } else if constexpr (detail::IsVector<V>::value) {
    // Nesting is spelled out by recursion: a vector of vectors of float reads "list of list of
    // number".
    return "list of " + FieldTypeNameOf<typename detail::IsVector<V>::Item>();
  } else if constexpr (detail::IsHandle<V>::value) {
    using Target = typename detail::IsHandle<V>::Target;
    // Component targets use their registered type name plus a suffix; other targets, such as
    // interfaces, fall through to the bare demangled name.
    if constexpr (std::is_same_v<Target, Object>) return "object";
    else if constexpr (std::is_base_of_v<Component, Target>) return TypeOf<Target>().name + " component";
    else return DemangledTypeName(typeid(Target));
  } else if constexpr (detail::IsSharedRecord<V>::value) {
    // The pointer itself leaves no trace in the text, so a vector of shared records reads "list of
    // " and the record's name.
    return FieldTypeNameOf<typename detail::IsSharedRecord<V>::Record>();
  } else if constexpr (detail::IsAssetRef<V>::value) {
    return DemangledTypeName(typeid(typename detail::IsAssetRef<V>::Asset)) + " asset";
  } else {
    return DemangledTypeName(typeid(V));
  }
}

template <class V>
const RecordGuide* FieldRecordOf() {
  if constexpr (detail::IsVector<V>::value) {
    return FieldRecordOf<typename detail::IsVector<V>::Item>();
  } else if constexpr (detail::IsSharedRecord<V>::value) {
    return FieldRecordOf<typename detail::IsSharedRecord<V>::Record>();
  } else if constexpr (IsRecord<V>::value) {
    // Built on the first call for each V and kept until the program ends, so callers may hold the
    // returned pointer without owning it.
    static const RecordGuide guide = [] {
      RecordGuide made;
      made.name = DemangledTypeName(typeid(V));
      // A value-initialised record supplies the defaults: each field is written out from it below.
      const V fresh{};
      const WriteContext context;
      for (const FieldAccess<V>& field : RecordFields<V>()) {
        made.fields.push_back({field.name, field.typeName ? field.typeName() : "", field.write(fresh, context),
                               field.limit.text, field.record});
      }
      return made;
    }();
    return &guide;
  } else {
    // Null means that nothing was left to describe field by field, as with a plain number or a
    // list of them.
    return nullptr;
  }
}

}  // namespace engine
