#pragma once
// The base of every behaviour: hooks, the owning object, its transform. Nothing else lives here;
// everything more is its own component or an engine service.
//
// Hook order for one component (pinned by tests/engine/core/HookOrderTest.cpp):
//   onCreate    when its object is first active in the hierarchy. Within one scene load or spawn,
//               every onCreate runs before any onBegin; a spawned copy gets it inside the spawn.
//   onEnabled   right after onCreate, and whenever the object becomes active in the hierarchy.
//   onBegin     once, before the component's first physics step or frame.
//   onPhysicsStep  every fixed step; then the physics world steps; then onVolumeEntered,
//               onVolumeExited and onContact for that step.
//   onFrame     every frame, after the frame's physics steps.
//   (due repeating timers, timed sequences and delayed destructions run here)
//   onLateFrame every frame, after every onFrame.
//   onDisabled  when the object stops being active in the hierarchy, and before onDestroyed.
//   onDestroyed once, when the object is destroyed; no hook follows it.
// Hooks run only while the object is active in the hierarchy. A hook, timer or sequence that
// throws is reported with the object's path and its component is disabled for good: onDisabled,
// then no hook but onDestroyed; the rest of the scene plays on. Per-frame work is opt-in: only
// types that override onFrame, onPhysicsStep or onLateFrame are scheduled for them (override
// hooks in the public section, where the scheduler can see them).
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"

namespace engine {

class Object;
class Transform;
class World;
class Collider;
struct TypeInfo;

struct Contact {
  Collider* other = nullptr;
  std::string_view otherTag;
};

using TimerId = std::uint64_t;

// The component as a T (its own type or one of its bases), or null when it is none; what
// GetComponent uses. Answers are kept per component type, so only the first look at a pair
// of types pays for a dynamic_cast.
template <class T>
T* ComponentAs(Component* component);
template <class T>
const T* ComponentAs(const Component* component);

class Component {
 public:
  Component() = default;
  // Copies carry field values only; the copy belongs to no object until it is attached.
  Component(const Component&) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Hooks
  virtual void onCreate() {}
  virtual void onEnabled() {}
  virtual void onBegin() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onVolumeEntered(Collider& other) {}
  virtual void onVolumeExited(Collider& other) {}
  virtual void onContact(const Contact& contact) {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}

  // Owner
  Object& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const TypeInfo& type() const { return *type_; }
  bool IsAlive() const;
  bool IsActiveAndAlive() const;
  // True once one of its hooks, timers or sequences threw: it gets no more hooks but onDestroyed.
  bool IsFaulted() const { return faulted_; }

  template <class T>
  T* GetComponent() const;

  // Timed sequences and repeating timers owned by this component; they end with it.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  TimerId InvokeRepeating(std::function<void()> callback, float firstDelay, float period);
  TimerId Invoke(std::function<void()> callback, float delay);
  void CancelTimer(TimerId id);
  void CancelAllTimers();

 private:
  friend class Object;
  friend class World;
  template <class T>
  friend T* ComponentAs(Component* component);
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool created_ = false;
  bool begun_ = false;
  bool enabledNotified_ = false;
  bool faulted_ = false;
};

}  // namespace engine

#include "engine/core/Object.hpp"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
}  // namespace engine
