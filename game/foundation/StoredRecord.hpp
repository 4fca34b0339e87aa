#pragma once
// Codecs for records the game keeps in the preference store. A stored document outlives the
// build that wrote it, so it is read more leniently than a scene: a member it does not know is
// left alone (the next save drops it), a missing one keeps the value the record has, and
// enumerations are kept by their fixed numbers rather than by name.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/FieldCodecs.hpp"

namespace game {

template <class E>
struct StoredByNumber {
  using Number = std::underlying_type_t<E>;
  static engine::Json Write(E value, const engine::WriteContext& context) {
    return engine::FieldCodec<Number>::Write(static_cast<Number>(value), context);
  }
  static void Read(const engine::Json& json, E& value, engine::ReadContext& context) {
    Number number = static_cast<Number>(value);
    engine::FieldCodec<Number>::Read(json, number, context);
    value = static_cast<E>(number);
  }
};

template <class E>
struct StoredListByNumber {
  using Number = std::underlying_type_t<E>;
  static engine::Json Write(const std::vector<E>& values, const engine::WriteContext& context) {
    std::vector<Number> numbers;
    for (E value : values) numbers.push_back(static_cast<Number>(value));
    return engine::FieldCodec<std::vector<Number>>::Write(numbers, context);
  }
  // The stored list replaces the record's list (a failed read leaves the record unusable anyway).
  static void Read(const engine::Json& json, std::vector<E>& values, engine::ReadContext& context) {
    std::vector<Number> numbers;
    engine::FieldCodec<std::vector<Number>>::Read(json, numbers, context);
    values.clear();
    for (Number number : numbers) values.push_back(static_cast<E>(number));
  }
};

// The record's members in its field order; errors read "\"settings\": \"displayAds\": ...".
template <class R>
struct StoredMembers {
  static engine::Json Write(const R& record, const engine::WriteContext& context) {
    return engine::FieldCodec<R>::Write(record, context);
  }
  static void Read(const engine::Json& json, R& record, engine::ReadContext& context) {
    if (!json.is_object()) {
      context.Fail("expected an object, got " + engine::JsonKindName(json));
      return;
    }
    for (const auto& field : engine::RecordFields<R>()) {
      const auto member = json.find(field.name);
      if (member == json.end()) continue;
      engine::IndexedReadContext memberContext(context, "\"" + field.name + "\"");
      field.read(record, *member, memberContext);
    }
  }
};

// Reads a stored record, keeping the first failure; a stored record refers to no objects or
// assets.
class StoredReadContext : public engine::ReadContext {
 public:
  void Fail(std::string message) override {
    if (error.empty()) error = std::move(message);
  }
  void DeferReference(std::string path, Binder) override { Fail("a stored record cannot refer to \"" + path + "\""); }
  engine::AssetLibrary& assets() override { return none_; }

  std::string error;

 private:
  engine::AssetLibrary none_;
};

}  // namespace game
