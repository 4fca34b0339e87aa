#pragma once
// A scene object: a name, an own active flag, a tag, a transform, components and children.
// Objects belong to their world; code outside it holds them through Handle<Object>.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Component;
class World;
struct TypeInfo;

class Object {
 public:
  Object(World& world, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // Identity
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  World& world() const { return *world_; }
  const LifeTokenPtr& lifeToken() const { return token_; }
  bool IsDestroyed() const { return !token_->alive; }
  // Slash-separated names from the root, e.g. "Player/Backpack/Box 2".
  std::string Path() const;

  // Activation
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Keeps the world placement when keepWorldPlacement, else the local one.
  void SetParent(Object* parent, bool keepWorldPlacement = true);
  Object* FindChild(std::string_view name) const;
  // Finds a descendant by a relative slash-separated path ("" is this object).
  Object* Find(std::string_view path) const;
  bool IsDescendantOf(const Object& ancestor) const;
  int SiblingIndex() const;

  // Components
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  Component& AddComponent(std::unique_ptr<Component> component);
  // Makes a component from its type's table; how scene files add theirs.
  Component& AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  Component* GetComponentByTypeName(std::string_view typeName) const;
  // This object and its descendants in hierarchy order (an object before its children,
  // children in order); only objects active in the hierarchy unless includeInactive.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  void RefreshActiveInHierarchy(std::vector<Object*>& becameActive, std::vector<Object*>& becameInactive);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAlive_ = false;
  bool pendingCreation_ = false;  // made inside a batch whose onCreate calls have not run yet
  std::size_t index_ = 0;         // position in the world's object list
  LifeTokenPtr token_;
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

namespace internal {
inline constexpr std::uint32_t kCastAnswerTypes = 512;
// Per looked-for type T, per component type id: 0 not asked yet, 1 not a T, otherwise
// 2 + 4 * the offset of the T inside the component.
template <class T>
inline std::array<std::atomic<std::int32_t>, kCastAnswerTypes> castAnswers{};
}  // namespace internal

template <class T>
T* ComponentAs(Component* component) {
  using Plain = std::remove_const_t<T>;
  if (!component) return nullptr;
  const TypeInfo* type = component->type_;
  if (!type || type->id == 0 || type->id >= internal::kCastAnswerTypes) return dynamic_cast<Plain*>(component);
  std::atomic<std::int32_t>& answer = internal::castAnswers<Plain>[type->id];
  std::int32_t known = answer.load(std::memory_order_relaxed);
  if (known == 0) {
    Plain* typed = dynamic_cast<Plain*>(component);
    known = typed ? 2 + 4 * static_cast<std::int32_t>(reinterpret_cast<char*>(typed) -
                                                      reinterpret_cast<char*>(component))
                  : 1;
    answer.store(known, std::memory_order_relaxed);
  }
  if (known == 1) return nullptr;
  return reinterpret_cast<Plain*>(reinterpret_cast<char*>(component) + (known - 2) / 4);
}

template <class T>
const T* ComponentAs(const Component* component) {
  return ComponentAs<std::remove_const_t<T>>(const_cast<Component*>(component));
}

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  component->type_ = &TypeOf<T>();
  AddComponent(std::move(component));
  return ref;
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& component : components_) {
    if (T* typed = ComponentAs<T>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (T* typed = ComponentAs<T>(component.get())) out.push_back(typed);
  }
  for (const Object* child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
