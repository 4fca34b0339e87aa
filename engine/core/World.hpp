#pragma once
// The world owns every object, runs the frame and the fixed physics steps, and hands out the
// engine's services. Order within one Advance():
//   as many physics steps as the accumulated time allows, each: pending onBegin calls,
//   onPhysicsStep, then each system's StepPhysics (the physics world steps and reports its
//   trigger and contact hooks); then pending onBegin calls, onFrame, due repeating timers, timed
//   sequences and delayed destructions, onLateFrame; then memory of destroyed objects is freed.
#include <any>
#include <exception>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Sequence.hpp"

namespace engine {

// Engine layers that take part in the loop (physics, input, audio) implement this.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame(float deltaTime) {}
  virtual void StepPhysics(float fixedDeltaTime) {}
  virtual void EndFrame() {}
  // Called for every object of a destroyed subtree, at the moment it is destroyed.
  virtual void OnObjectDestroyed(Object& object) {}
};

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The world the running game (or the current test) uses; set by the newest World.
  static World& Current();
  static bool HasCurrent();
  // Whether `world` still exists: a system that may outlive its world asks before unregistering.
  static bool Exists(const World* world);

  // Objects
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Copies a template (any object, active or not, of this world) with its children and
  // components. References inside the template point into the copy; others stay as they are.
  // The copy's components get onCreate inside this call.
  Object& Spawn(const Object& original, Object* parent = nullptr);
  Object& Spawn(const Object& original, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
  void Destroy(Object& object);
  void Destroy(Object& object, float delaySeconds);
  // Keeps a root object (with its subtree) alive when a scene is replaced.
  void KeepAlive(Object& object);
  bool IsKeptAlive(const Object& object) const;
  // Destroys every root that is not kept alive.
  void DestroySceneObjects();
  const std::vector<Object*>& roots() const { return roots_; }
  Object* Find(std::string_view path) const;
  std::size_t objectCount() const { return liveObjects_; }

  // Batches defer onCreate until the whole tree of a scene or a copy exists.
  class CreationBatch {
   public:
    explicit CreationBatch(World& world);
    ~CreationBatch();
    void Finish();

   private:
    World& world_;
    std::vector<Object*> created_;
    bool finished_ = false;
  };

  // Loop
  void Advance(float frameSeconds);
  void StepPhysics();
  void RunFrame(float frameSeconds);
  const GameTime& time() const { return time_; }
  void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
  void AddSystem(WorldSystem& system);
  void RemoveSystem(WorldSystem& system);
  // Asks the host loop to stop after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Services: engine layers register themselves; game code asks by type.
  template <class S>
  void Provide(S& service) {
    ProvideService(typeid(S), &service);
  }
  template <class S>
  void Withdraw() {
    WithdrawService(typeid(S));
  }
  template <class S>
  S* Find() const {
    return static_cast<S*>(FindService(typeid(S)));
  }
  template <class S>
  S& Get() const;

  AssetLibrary& assets() { return assets_; }

  // Sequences and timers (called through Component)
  void StartSequence(Component& owner, Sequence sequence);
  void StopSequences(const Component& owner);
  TimerId AddTimer(Component& owner, std::function<void()> callback, float firstDelay, std::optional<float> period);
  void CancelTimer(TimerId id);
  void CancelTimers(const Component& owner);

  // Calls one hook, timer, sequence step or event handler of `component`. What it throws is
  // reported with the object's path and disables the component (Component.hpp); a disabled
  // component is not called. False when it was not called or threw.
  template <class Call>
  bool RunHook(Component& component, std::string_view hook, Call&& call);

  // Called by Object
  void OnComponentAdded(Component& component);
  void OnActivationChanged(Object& object);

 private:
  struct TimerEntry;
  struct SequenceEntry;
  struct DelayedDestroy;

  void AwakenBatch(std::vector<Object*>& created);
  void CreateComponents(Object& object);
  void Schedule(Component& component);
  void RunPendingBegins();
  // The hook is a template argument so each list's loop calls its virtual slot directly.
  template <void (Component::*Hook)()>
  void RunHookList(std::vector<Component*>& list, std::string_view name);
  void Fault(Component& component, std::string_view hook, std::exception_ptr failure);
  void RunDestroyedHook(Component& component);
  void ResumeSequence(Component& owner, Sequence::Handle handle);
  void RunTimers();
  void RunSequences();
  void RunDelayedDestroys();
  void ReleaseDestroyed();
  void DestroySubtree(Object& object);
  Object& SpawnCopy(const Object& original, Object* parent, const Vec3* position, const Quat* rotation);
  Object& CopyTree(const Object& original, Object* parent, std::vector<std::pair<const Object*, Object*>>& pairs);
  void AttachRoot(Object& object);
  void DetachFromParent(Object& object);

  friend class Object;
  static World* current_;

  GameTime time_;
  AssetLibrary assets_;
  // Calls each system in a copy of the list, so one added or removed on the way counts from the
  // next pass.
  template <class Call>
  void ForEachSystem(Call&& call);
  void ProvideService(const std::type_info& type, void* service);
  void WithdrawService(const std::type_info& type);
  void* FindService(const std::type_info& type) const;

  // A handful, asked for many times a frame: a short list beats a tree keyed by type names.
  std::vector<std::pair<const std::type_info*, void*>> services_;
  std::vector<WorldSystem*> systems_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::size_t liveObjects_ = 0;
  std::vector<std::vector<Object*>*> batches_;
  std::vector<Component*> pendingBegin_;
  // Components whose object was inactive when their begin came up; looked at again only once
  // some object has become active since.
  std::vector<Component*> waitingBegin_;
  std::uint64_t activations_ = 0;
  std::uint64_t activationsSeenByBegins_ = 0;
  std::vector<Component*> frameList_;
  std::vector<Component*> physicsList_;
  std::vector<Component*> lateList_;
  std::vector<TimerEntry> timers_;
  std::vector<SequenceEntry> sequences_;
  std::vector<DelayedDestroy> delayedDestroys_;
  TimerId nextTimerId_ = 1;
  bool listsNeedCompaction_ = false;
  bool quitRequested_ = false;
};

std::string ServiceMissingMessage(const std::type_info& type);

template <class S>
S& World::Get() const {
  S* service = Find<S>();
  if (!service) throw std::runtime_error(ServiceMissingMessage(typeid(S)));
  return *service;
}

template <class Call>
bool World::RunHook(Component& component, std::string_view hook, Call&& call) {
  if (component.IsFaulted()) return false;
  try {
    call();
    return true;
  } catch (...) {
    Fault(component, hook, std::current_exception());
    return false;
  }
}

// Shorthand for the running game's world.
inline World& CurrentWorld() { return World::Current(); }

// Every component of type T on an object active in the hierarchy, in hierarchy order, so the
// same scene always gives the same list.
template <class T>
std::vector<T*> ComponentsInScene(const World& world) {
  std::vector<T*> found;
  for (const Object* root : world.roots()) {
    std::vector<T*> below = root->GetComponentsInChildren<T>();
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace engine
