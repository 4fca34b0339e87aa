/*
 * Maintains the object tree and ties objects and components to their world. SetActive and
 * SetParent change the tree's state first and then notify the world, while
 * RefreshActiveInHierarchy works the effective flags out again down a subtree. Component's
 * sequence and timer calls are forwarded through the owning object to the world, so they need the
 * link that AddComponent sets.
 */
#include "engine/core/Object.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.hpp"

namespace engine {

const LifeTokenPtr& LifeTokenOf(const Object& object) { return object.lifeToken(); }
// A component has no token of its own, so it must already be attached to an object here.
const LifeTokenPtr& LifeTokenOf(const Component& component) { return component.object().lifeToken(); }
const LifeTokenPtr& LifeTokenOf(const Transform& transform) { return transform.object().lifeToken(); }

Object::Object(World& world, std::string name)
    : world_(&world), name_(std::move(name)), token_(std::make_shared<LifeToken>()), transform_(*this) {}

Object::~Object() = default;

std::string Object::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActivationChanged(*this);
}

// Appends only objects whose effective flag changed, each parent ahead of its children. The flag
// is stored before the recursion because each child reads its parent's value.
void Object::RefreshActiveInHierarchy(std::vector<Object*>& becameActive, std::vector<Object*>& becameInactive) {
  // A destroyed object stays inactive whatever its flag says: the hook lists rely on it.
  const bool now = activeSelf_ && token_->alive && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    (now ? becameActive : becameInactive).push_back(this);
  }
  for (Object* child : children_) child->RefreshActiveInHierarchy(becameActive, becameInactive);
}

void Object::SetParent(Object* newParent, bool keepWorldPlacement) {
  if (newParent == parent_) return;
  // Refuses a move under itself or its own descendant: the resulting cycle would make the walks up
  // and down the tree endless.
  if (newParent && (newParent == this || newParent->IsDescendantOf(*this))) return;
  // Read before detaching, while the old parent still contributes to the world placement.
  const Vec3 worldPosition = transform_.position();
  const Quat worldRotation = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  world_->DetachFromParent(*this);
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  else world_->AttachRoot(*this);
  if (keepWorldPlacement) {
    const Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
    // Divides out the new parent's scale, per axis: world scale 2 under a parent of scale 4
    // becomes local 0.5. The floor avoids dividing by zero.
    transform_.localScale_ = worldScale / glm::max(parentScale, Vec3(1e-6f));
    transform_.SetPositionAndRotation(worldPosition, worldRotation);
  } else {
    transform_.MarkDirty();
  }
  // Needed even though the own flag is unchanged, since the new parent may be inactive where the
  // old one was active.
  world_->OnActivationChanged(*this);
}

Object* Object::FindChild(std::string_view childName) const {
  for (Object* child : children_) {
    if (child->name_ == childName) return child;
  }
  return nullptr;
}

// Walks one segment at a time and stops with null at the first name not found. Among children
// sharing a name, the first wins.
Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    // Empty and "." segments stay on the current object, so "Backpack//Box" and "./Backpack/Box"
    // both mean "Backpack/Box".
    if (!segment.empty() && segment != ".") current = current->FindChild(segment);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

bool Object::IsDescendantOf(const Object& ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

int Object::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_->roots();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  // -1 means the object is missing from the list it was looked up in.
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner is set before the world is told, so the component can already reach its object and
  // world during OnComponentAdded.
  component->object_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAdded(ref);
  return ref;
}

Component& Object::AddComponent(const TypeInfo& type) {
  if (!type.create) throw std::logic_error("component type " + type.name + " cannot be made without arguments");
  std::unique_ptr<Component> component = type.create();
  // Set before the component is handed over, so its type is known by the time the world hears of
  // it.
  component->type_ = &type;
  return AddComponent(std::move(component));
}

Component* Object::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& component : components_) {
    // Components added through the unique_ptr overload may carry no type, and those are skipped.
    if (component->type_ && component->type_->name == typeName) return component.get();
  }
  return nullptr;
}

// ---- Component ------------------------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
// False for a component not yet attached, as well as for one whose object was destroyed.
bool Component::IsAlive() const { return object_ && object_->lifeToken()->alive; }
bool Component::IsActiveAndAlive() const { return IsAlive() && object_->activeInHierarchy(); }

void Component::StartSequence(Sequence sequence) { world().StartSequence(*this, std::move(sequence)); }
void Component::StopAllSequences() { world().StopSequences(*this); }
TimerId Component::InvokeRepeating(std::function<void()> callback, float firstDelay, float period) {
  return world().AddTimer(*this, std::move(callback), firstDelay, period);
}
TimerId Component::Invoke(std::function<void()> callback, float delay) {
  // Passes no period, where InvokeRepeating supplies one.
  return world().AddTimer(*this, std::move(callback), delay, std::nullopt);
}
void Component::CancelTimer(TimerId id) { world().CancelTimer(id); }
void Component::CancelAllTimers() { world().CancelTimers(*this); }

}  // namespace engine
