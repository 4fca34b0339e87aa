#pragma once
// A collider or body field the physics world builds from. It reads like the plain value, and every
// write that changes it bumps one count for the whole program, so the physics world looks at its
// colliders' fields only in a step after some such field was written, however it was written (code,
// scene files, copies of components read from a scene).
#include <atomic>
#include <cstdint>

#include "engine/core/TypeInfo.hpp"

namespace engine {

// Changes to any physics field so far; compared, never read as a number of anything.
std::uint64_t PhysicsFieldWrites();

namespace detail {
extern std::atomic<std::uint64_t> physicsFieldWrites;
}  // namespace detail

template <class V>
class PhysicsField {
 public:
  using FieldValue = V;

  PhysicsField() = default;
  PhysicsField(const V& value) : value_(value) {}  // NOLINT: reads like the plain field
  PhysicsField& operator=(const V& value) {
    if (!(value_ == value)) {
      value_ = value;
      detail::physicsFieldWrites.fetch_add(1, std::memory_order_relaxed);
    }
    return *this;
  }

  operator const V&() const { return value_; }  // NOLINT: reads like the plain field
  const V& value() const { return value_; }

  friend bool operator==(const PhysicsField& a, const V& b) { return a.value_ == b; }
  friend bool operator==(const PhysicsField& a, const PhysicsField& b) { return a.value_ == b.value_; }

 private:
  V value_{};
};

template <class V>
struct FieldCodec<PhysicsField<V>> {
  static Json Write(const PhysicsField<V>& field, const WriteContext& context) {
    return FieldCodec<V>::Write(field.value(), context);
  }
  static void Read(const Json& json, PhysicsField<V>& field, ReadContext& context) {
    V value = field.value();
    FieldCodec<V>::Read(json, value, context);
    field = value;
  }
};

}  // namespace engine
