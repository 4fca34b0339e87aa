#pragma once
// A handle is how anything refers to an object or component it does not own. It reads as empty
// the moment its target is destroyed, so "a destroyed instance counts as absent" holds
// everywhere without clearing fields by hand.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;
class Component;
class Transform;

// Shared by an object, its transform and its components; flipped once, at destruction.
struct LifeToken {
  bool alive = true;
};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

const LifeTokenPtr& LifeTokenOf(const Object& object);
const LifeTokenPtr& LifeTokenOf(const Component& component);
const LifeTokenPtr& LifeTokenOf(const Transform& transform);

namespace detail {
// Interfaces implemented by components (such as an input controller) find their token through
// the component they are part of.
template <class T>
LifeTokenPtr TokenFor(const T& target) {
  if constexpr (std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T> ||
                std::is_base_of_v<Transform, T>) {
    return LifeTokenOf(target);
  } else {
    const auto* component = dynamic_cast<const Component*>(&target);
    return component ? LifeTokenOf(*component) : LifeTokenPtr{};
  }
}
}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target) {
    if (target_) token_ = detail::TokenFor(*target_);
  }
  Handle(T& target) : Handle(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : target_(other.get()) {
    if (target_) token_ = detail::TokenFor(*target_);
  }

  // Queries
  T* get() const { return token_ && token_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool IsAlive() const { return get() != nullptr; }

  void Reset() {
    target_ = nullptr;
    token_.reset();
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* target_ = nullptr;
  LifeTokenPtr token_;
};

}  // namespace engine
