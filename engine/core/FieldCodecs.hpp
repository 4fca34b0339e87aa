/*
 * Converts field values to and from JSON through one template, FieldCodec, specialised for each
 * kind of value: Write returns JSON, and Read checks the JSON and either stores a value or reports
 * through the context's Fail. Lists and records call the codecs of what they hold and wrap the
 * context, so an error says where it arose. References take two steps: Read only hands the path to
 * the context, and the handle is set when the context calls the binder, so the field must not move
 * in between. Remap redirects handles, alone or in lists, to other targets.
 */
#pragma once
// The value kinds a field can hold. Layers with value kinds of their own (assets, records of the
// game) add specialisations of FieldCodec next to those types.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

std::string JsonKindName(const Json& value);
// Whether a number converts to float without leaving its range (a double beyond it is undefined).
bool FitsInFloat(const Json& json);

template <>
struct FieldCodec<bool> {
  static Json Write(bool value, const WriteContext&) { return value; }
  static void Read(const Json& json, bool& value, ReadContext& context) {
    if (json.is_boolean()) value = json.get<bool>();
    else context.Fail("expected true or false, got " + JsonKindName(json));
  }
};

// Whether a whole number fits in N. The parser keeps a whole number above the 64-bit signed range
// as unsigned, so converting without this check would take it modulo 2^64.
template <class N>
bool WholeNumberFits(const Json& json) {
  static_assert(std::is_integral_v<N>);
  // nlohmann's parser stores whole numbers from 0 up as unsigned, so those are compared here: for
  // a 32-bit int, 3000000000 is above 2147483647 and does not fit. The signed branch below is for
  // negative numbers and for signed ones put in from code.
  if (json.is_number_unsigned()) {
    return json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<N>::max());
  }
  // A number written as 3.0 or 1e3 is stored as floating and does not count as whole.
  if (!json.is_number_integer()) return false;
  const std::int64_t value = json.get<std::int64_t>();
  if constexpr (std::is_unsigned_v<N>) {
    return value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<N>::max();
  } else {
    return value >= std::numeric_limits<N>::min() && value <= std::numeric_limits<N>::max();
  }
}

// "18446744073709551615 is out of range (from -2147483648 to 2147483647)".
template <class N>
std::string OutOfRangeMessage(const Json& json) {
  if constexpr (std::is_same_v<N, float>) {
    return json.dump() + " is out of range (a number here is at most 3.4e38 either side of 0)";
  } else {
    using Shown = std::conditional_t<std::is_signed_v<N>, std::int64_t, std::uint64_t>;
    return json.dump() + " is out of range (from " + std::to_string(static_cast<Shown>(std::numeric_limits<N>::min())) +
           " to " + std::to_string(static_cast<Shown>(std::numeric_limits<N>::max())) + ")";
  }
}

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static Json Write(N value, const WriteContext&) { return value; }
  static void Read(const Json& json, N& value, ReadContext& context) {
    if constexpr (std::is_integral_v<N>) {
      // Kind and range are both tested before get, which converts without checking and would
      // silently cut a number that is too large.
      if (!json.is_number_integer()) context.Fail("expected a whole number, got " + JsonKindName(json));
      else if (!WholeNumberFits<N>(json)) context.Fail(OutOfRangeMessage<N>(json));
      else value = json.get<N>();
    } else {
      if (!json.is_number()) context.Fail("expected a number, got " + JsonKindName(json));
      else if (std::is_same_v<N, float> && !FitsInFloat(json)) context.Fail(OutOfRangeMessage<N>(json));
      else value = json.get<N>();
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static Json Write(const std::string& value, const WriteContext&) { return value; }
  static void Read(const Json& json, std::string& value, ReadContext& context) {
    if (json.is_string()) value = json.get<std::string>();
    else context.Fail("expected a text, got " + JsonKindName(json));
  }
};

// Vectors are arrays of numbers: [x, y] / [x, y, z] / [r, g, b, a]. A colour may also be written
// as "#RRGGBB" or "#RRGGBBAA".
bool ReadFloats(const Json& json, float* out, int count, ReadContext& context);
bool ReadColor(const Json& json, Vec4& out, ReadContext& context);

// Read writes through a pointer to x, so y must directly follow x in Vec2; Vec3 relies on the same
// layout for its three numbers.
template <>
struct FieldCodec<Vec2> {
  static Json Write(const Vec2& v, const WriteContext&) { return Json::array({v.x, v.y}); }
  static void Read(const Json& json, Vec2& v, ReadContext& context) { ReadFloats(json, &v.x, 2, context); }
};
template <>
struct FieldCodec<Vec3> {
  static Json Write(const Vec3& v, const WriteContext&) { return Json::array({v.x, v.y, v.z}); }
  static void Read(const Json& json, Vec3& v, ReadContext& context) { ReadFloats(json, &v.x, 3, context); }
};
template <>
struct FieldCodec<Vec4> {
  static Json Write(const Vec4& v, const WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
  static void Read(const Json& json, Vec4& v, ReadContext& context) { ReadColor(json, v, context); }
};
// Rotations are written as Euler angles in degrees [x, y, z] (yaw about +y), or {x, y, z, w}.
template <>
struct FieldCodec<Quat> {
  // Written as the four components, not as angles, so a saved rotation needs no conversion through
  // Euler angles.
  static Json Write(const Quat& q, const WriteContext&) { return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }
  static void Read(const Json& json, Quat& q, ReadContext& context);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Json Write(E value, const WriteContext&) {
    const std::string_view name = EnumName(value);
    if (name.empty()) return static_cast<std::underlying_type_t<E>>(value);
    return std::string(name);
  }
  // By name, or by its fixed number.
  static void Read(const Json& json, E& value, ReadContext& context) {
    if (json.is_string()) {
      if (!EnumFromName(json.get<std::string>(), value)) {
        context.Fail("unknown value \"" + json.get<std::string>() + "\"; expected one of " + EnumNameList<E>());
      }
    } else if (json.is_number_integer()) {
      // Only a number that stands for a named value: code indexes tables by these.
      using Number = std::underlying_type_t<E>;
      // The range is checked against the underlying type before the cast: in an unsigned 8-bit
      // enum, 257 would wrap to 1 and pass for whatever value 1 names.
      if (!WholeNumberFits<Number>(json)) context.Fail(OutOfRangeMessage<Number>(json));
      else if (EnumName(static_cast<E>(json.get<Number>())).empty()) context.Fail(json.dump() + " names no value; expected one of " + EnumNameList<E>());
      else value = static_cast<E>(json.get<Number>());
    } else {
      context.Fail("expected one of " + EnumNameList<E>() + ", got " + JsonKindName(json));
    }
  }
};

// ---- References -------------------------------------------------------------------------------
// "A/B" names an object; "A/B#Type" one of its components; "A/B#Transform" its transform.

std::string BindObjectReference(Object& target, std::string_view componentType, Object*& out);
std::string BindTransformReference(Object& target, std::string_view componentType, Transform*& out);
Component* FindComponentForReference(Object& target, std::string_view componentType, std::string& error);
Json ComponentReferencePath(const Component* component, const WriteContext& context);
std::string ObjectPathOf(const Object& object);
Component* FirstComponentWhere(Object& object, bool (*matches)(Component*));

// Stores a handle as a path, since an address means nothing in a file. T picks the case: an
// Object, a Transform, or else a component or an interface that components implement, which is why
// the last case goes through dynamic_cast. Read registers the path, Bind fills the handle, and
// Remap replaces the target with the one that remap gives for it.
template <class T>
struct FieldCodec<Handle<T>> {
  static Json Write(const Handle<T>& handle, const WriteContext& context) {
    T* target = handle.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return context.PathOf(target);
    } else if constexpr (std::is_same_v<T, Transform>) {
      // PathOf may give something other than a text, which is passed on as it is; only a real path
      // gets the suffix, as in "A/B#Transform".
      Json path = context.PathOf(&target->object());
      return path.is_string() ? Json(path.get<std::string>() + "#Transform") : path;
    } else {
      return ComponentReferencePath(dynamic_cast<const Component*>(target), context);
    }
  }

  static void Read(const Json& json, Handle<T>& handle, ReadContext& context) {
    if (json.is_null()) {
      handle.Reset();
      return;
    }
    if (!json.is_string()) {
      context.Fail("expected a reference path or null, got " + JsonKindName(json));
      return;
    }
    // The binder holds a reference to the handle itself, so the field must stay at its address
    // until the path is resolved; until then the handle keeps its old value.
    context.DeferReference(json.get<std::string>(), [&handle](Object& target, std::string_view componentType) {
      return Bind(target, componentType, handle);
    });
  }

  static void Remap(Handle<T>& handle, const RemapFn& remap) {
    T* target = handle.get();
    if (!target) return;
    if constexpr (std::is_same_v<T, Object>) {
      handle = Handle<T>(remap.Map(target));
    } else if constexpr (std::is_same_v<T, Transform>) {
      // A transform is reached through its object, since remap is asked only about objects and
      // components. Map must give an object here, as the result is dereferenced at once.
      handle = Handle<T>(&remap.Map(&target->object())->transform());
    } else {
      // Cast to Component for the lookup and back to T for the handle; if Map gives null or a
      // component that is not a T, the handle is made from null.
      Component* mapped = remap.Map(dynamic_cast<Component*>(target));
      handle = Handle<T>(dynamic_cast<T*>(mapped));
    }
  }

 private:
  // Returns an empty text on success and the reason otherwise. The handle is assigned only on
  // success, so a failed reference leaves it as it was.
  static std::string Bind(Object& target, std::string_view componentType, Handle<T>& handle) {
    std::string error;
    if constexpr (std::is_same_v<T, Object>) {
      Object* object = nullptr;
      error = BindObjectReference(target, componentType, object);
      if (error.empty()) handle = Handle<T>(object);
    } else if constexpr (std::is_same_v<T, Transform>) {
      Transform* transform = nullptr;
      error = BindTransformReference(target, componentType, transform);
      if (error.empty()) handle = Handle<T>(transform);
    } else {
      T* typed = nullptr;
      // Without a "#Type" the first component that is a T is taken; with one, the component named
      // must itself be a T, or the reference fails.
      if (componentType.empty()) {
        typed = dynamic_cast<T*>(FirstComponentWhere(target, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
        if (!typed) error = "object \"" + ObjectPathOf(target) + "\" has no " + DemangledTypeName(typeid(T));
      } else if (Component* found = FindComponentForReference(target, componentType, error)) {
        typed = dynamic_cast<T*>(found);
        if (!typed) error = std::string(componentType) + " on \"" + ObjectPathOf(target) + "\" is not a " + DemangledTypeName(typeid(T));
      }
      if (typed) handle = Handle<T>(typed);
    }
    return error;
  }
};

// ---- Lists and records ----------------------------------------------------------------------

// Prefixes errors with the list index so a message reads "bottleCosts[2]: ...".
class IndexedReadContext : public ReadContext {
 public:
  IndexedReadContext(ReadContext& inner, std::string prefix) : inner_(inner), prefix_(std::move(prefix)) {}
  // Wrappers nest, and each puts its prefix before the text from within: a wrong kind at index 2
  // of a number list in a record's field costs is passed on as "costs: [2]: expected a number, got
  // ...".
  void Fail(std::string message) override { inner_.Fail(prefix_ + ": " + message); }
  // Goes straight to the inner context, so the binder does not depend on this wrapper, which the
  // codecs below keep only while one element or field is read.
  void DeferReference(std::string path, Binder bind) override { inner_.DeferReference(std::move(path), std::move(bind)); }
  AssetLibrary& assets() override { return inner_.assets(); }

 private:
  ReadContext& inner_;
  std::string prefix_;
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static Json Write(const std::vector<V>& values, const WriteContext& context) {
    Json array = Json::array();
    for (const V& value : values) array.push_back(FieldCodec<V>::Write(value, context));
    return array;
  }
  static void Read(const Json& json, std::vector<V>& values, ReadContext& context) {
    if (!json.is_array()) {
      context.Fail("expected a list, got " + JsonKindName(json));
      return;
    }
    values.clear();
    // Elements keep stable addresses while references into them are still unresolved.
    values.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      IndexedReadContext element(context, std::string("[").append(std::to_string(i)).append("]"));
      // The element is added before it is read, so one that fails still holds its place and later
      // elements keep the JSON's indices.
      values.emplace_back();
      FieldCodec<V>::Read(json[i], values.back(), element);
    }
  }
  // Exists only when the elements can be remapped: a list of handles has it, a list of numbers
  // does not.
  static void Remap(std::vector<V>& values, const RemapFn& remap)
    requires HasRemap<V>::value
  {
    for (V& value : values) FieldCodec<V>::Remap(value, remap);
  }
};

template <class R>
const std::vector<FieldAccess<R>>& RecordFields() {
  // Built at the first call for each R by running its Describe once, then shared by all later
  // reads and writes of that record type.
  static const std::vector<FieldAccess<R>> fields = [] {
    RecordBuilder<R> builder;
    R::Describe(builder);
    return builder.fields;
  }();
  return fields;
}

template <class R>
struct FieldCodec<R, std::enable_if_t<IsRecord<R>::value>> {
  static Json Write(const R& record, const WriteContext& context) {
    Json object = Json::object();
    for (const auto& field : RecordFields<R>()) object[field.name] = field.write(record, context);
    return object;
  }
  static void Read(const Json& json, R& record, ReadContext& context) {
    if (!json.is_object()) {
      context.Fail("expected an object, got " + JsonKindName(json));
      return;
    }
    // The JSON's keys drive the loop, so a field the JSON leaves out keeps the value it had; an
    // unknown key is reported and the rest are still read.
    for (const auto& item : json.items()) {
      // Plain references, not a structured binding: clang 14 cannot capture a binding in a lambda.
      const std::string& key = item.key();
      const Json& value = item.value();
      const auto& fields = RecordFields<R>();
      auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == key; });
      if (it == fields.end()) {
        context.Fail("unknown field \"" + key + "\"");
        continue;
      }
      IndexedReadContext member(context, key);
      it->read(record, value, member);
    }
  }
};

// Records shared by reference (a list handed out holds the very same records).
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<IsRecord<R>::value>> {
  static Json Write(const std::shared_ptr<R>& record, const WriteContext& context) {
    return record ? FieldCodec<R>::Write(*record, context) : Json(nullptr);
  }
  static void Read(const Json& json, std::shared_ptr<R>& record, ReadContext& context) {
    if (json.is_null()) {
      record.reset();
      return;
    }
    // A fresh record is made even when one was there, so others sharing the old one see no change,
    // and fields missing from the JSON get R's defaults.
    record = std::make_shared<R>();
    FieldCodec<R>::Read(json, *record, context);
  }
};

// ---- Assets ---------------------------------------------------------------------------------

template <class A>
struct FieldCodec<AssetRef<A>> {
  static Json Write(const AssetRef<A>& ref, const WriteContext&) {
    return ref.name.empty() ? Json(nullptr) : Json(ref.name);
  }
  static void Read(const Json& json, AssetRef<A>& ref, ReadContext& context) {
    if (json.is_null()) {
      ref = {};
      return;
    }
    if (!json.is_string()) {
      context.Fail("expected an asset name or null, got " + JsonKindName(json));
      return;
    }
    std::string error;
    // The name is kept even when loading fails, so writing the field again gives the same name
    // although asset is null.
    ref.name = json.get<std::string>();
    ref.asset = context.assets().template Load<A>(ref.name, error);
    if (!ref.asset) context.Fail(error);
  }
};

}  // namespace engine
