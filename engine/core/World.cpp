/*
 * Runs the object lifecycle and the main loop. Objects are created or copied in batches, then
 * their components get their hooks and are entered in per-hook lists that StepPhysics and RunFrame
 * walk. Component hooks go through RunHook, apart from the guarded direct calls that reach a
 * component after it has faulted. Since a hook may reshape the tree or grow the lists, removal has
 * two phases: DestroySubtree runs the hooks and moves objects to the graveyard, and
 * ReleaseDestroyed purges the lists and frees the memory once the step or frame is over. Timers
 * and sequences are likewise only marked as cancelled, then erased at the end of their own pass.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

// One pending callback. The owner pointer does not keep the component alive, so the token has to
// be checked before the owner is dereferenced.
struct World::TimerEntry {
  TimerId id;
  Component* owner;
  LifeTokenPtr token;
  // On the scale of time_.time, which is the fixed time inside a physics step and the frame time
  // inside a frame.
  double due;
  // Empty for a timer that runs once.
  std::optional<float> period;
  std::function<void()> callback;
  // Cancelling only sets this flag. RunTimers erases the entry after its loop, so indices stay
  // valid while callbacks run.
  bool cancelled = false;
};

// A running coroutine and its owner. The entry is responsible for the coroutine frame: erasing it
// without calling handle.destroy() would leak the frame.
struct World::SequenceEntry {
  Component* owner;
  LifeTokenPtr token;
  Sequence::Handle handle;
  bool cancelled = false;
};

// The target is a handle, not a pointer, because the object may be destroyed some other way before
// its time comes.
struct World::DelayedDestroy {
  Handle<Object> target;
  double due;
};

World* World::current_ = nullptr;

namespace {
// The worlds that exist now; main-thread only, like everything a world does.
std::vector<const World*>& LiveWorlds() {
  static std::vector<const World*> worlds;
  return worlds;
}
}  // namespace

// The text of what a hook threw, for the report.
std::string FailureText(const std::exception_ptr& failure) {
  // An exception_ptr cannot be inspected directly; rethrowing it lets the catch clauses sort it by
  // type.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

std::string ComponentName(const Component& component) {
  return component.type().name + " on \"" + component.object().Path() + "\"";
}

// Without a world the clock reads 0.
double SequenceNow(World* world) { return world ? world->time().time : 0.0; }

std::string ServiceMissingMessage(const std::type_info& type) {
  return "engine service " + DemangledTypeName(type) + " is not available in this world";
}

World::World() {
  current_ = this;
  LiveWorlds().push_back(this);
}

bool World::Exists(const World* world) {
  const auto& worlds = LiveWorlds();
  return std::find(worlds.begin(), worlds.end(), world) != worlds.end();
}

World::~World() {
  // Coroutine frames are destroyed by hand, and before the objects, because the locals of a
  // suspended sequence may still refer to its owner. The objects themselves are freed after this
  // body, along with the members.
  for (auto& entry : sequences_) {
    if (entry.handle) entry.handle.destroy();
  }
  sequences_.clear();
  timers_.clear();
  // Objects are torn down without hooks: the world is going away, not the scene.
  for (auto& object : objects_) object->token_->alive = false;
  // Only the current world clears the pointer. An older world that still exists does not become
  // current again.
  if (current_ == this) current_ = nullptr;
  std::erase(LiveWorlds(), this);
}

World& World::Current() {
  if (!current_) throw std::runtime_error("no world exists");
  return *current_;
}

bool World::HasCurrent() { return current_ != nullptr; }

// ---- Objects --------------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& object = *owned;
  // The object's slot in objects_, kept up to date so DestroySubtree can remove it without a
  // search.
  object.index_ = objects_.size();
  objects_.push_back(std::move(owned));
  ++liveObjects_;
  object.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&object);
    object.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&object);
  }
  // The newest open batch takes the object. Until that batch is finished, OnComponentAdded holds
  // back the hooks of components added to it.
  if (!batches_.empty()) {
    object.pendingCreation_ = true;
    batches_.back()->push_back(&object);
  }
  return object;
}

void World::AttachRoot(Object& object) { roots_.push_back(&object); }

// Leaves the object in neither a child list nor roots_; a caller that keeps it must attach it
// again. The order of the remaining siblings is preserved, which keeps hierarchy order stable.
void World::DetachFromParent(Object& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  object.parent_ = nullptr;
}

namespace {
// Translates pointers into the template to their counterparts in the copy. Anything not in the
// maps, null included, comes back unchanged, so references to the outside survive copying.
class TreeRemapper : public Remapper {
 public:
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  Object* Map(Object* object) const override {
    auto it = objects.find(object);
    return it == objects.end() ? object : it->second;
  }
  Component* Map(Component* component) const override {
    auto it = components.find(component);
    return it == components.end() ? component : it->second;
  }
};
}  // namespace

// Copies depth first, parent before children, and records each original with its copy. SpawnCopy
// later matches components by index, so copies must be added in the order of the originals.
Object& World::CopyTree(const Object& original, Object* parent, std::vector<std::pair<const Object*, Object*>>& pairs) {
  Object& copy = CreateObject(original.name_, parent);
  copy.tag_ = original.tag_;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
  copy.transform_.SetLocal(original.transform_.localPosition(), original.transform_.localRotation(),
                           original.transform_.localScale());
  pairs.emplace_back(&original, &copy);
  for (const auto& component : original.components_) {
    if (!component->type_ || !component->type_->clone) {
      throw std::runtime_error("cannot copy component of type " +
                               (component->type_ ? component->type_->name : std::string("?")) + " on \"" +
                               original.Path() + "\"");
    }
    auto cloned = component->type_->clone(*component);
    // Must be set before AddComponent, since OnComponentAdded throws for a component without a
    // type.
    cloned->type_ = component->type_;
    copy.AddComponent(std::move(cloned));
  }
  for (const Object* child : original.children_) CopyTree(*child, &copy, pairs);
  return copy;
}

Object& World::Spawn(const Object& original, Object* parent) { return SpawnCopy(original, parent, nullptr, nullptr); }

Object& World::Spawn(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
  return SpawnCopy(original, parent, &position, &rotation);
}

// The order matters: build the tree with hooks held back, place it, settle the active flags, remap
// references, and only then awaken it. An onCreate that ran earlier could see a wrong position or
// a field still pointing into the template.
Object& World::SpawnCopy(const Object& original, Object* parent, const Vec3* position, const Quat* rotation) {
  std::vector<Object*> created;
  batches_.push_back(&created);
  std::vector<std::pair<const Object*, Object*>> pairs;
  Object* root = nullptr;
  try {
    root = &CopyTree(original, parent, pairs);
  } catch (...) {
    // The batch list is a local variable, so its address must leave batches_ before the exception
    // does.
    batches_.pop_back();
    throw;
  }
  batches_.pop_back();
  // Placed before the copy's onCreate runs, so its components see where they are.
  if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  // The root of a copy runs even when its template sits in an inactive template store.
  root->activeInHierarchy_ = root->activeSelf_ && (!parent || parent->activeInHierarchy_);
  // The lists of changed objects are not needed: no component of the copy has been created yet,
  // and AwakenBatch will run the hooks that apply.
  std::vector<Object*> ignoredActive, ignoredInactive;
  for (Object* child : root->children_) child->RefreshActiveInHierarchy(ignoredActive, ignoredInactive);
  // Makes the next RunPendingBegins look at the waiting components again.
  ++activations_;

  // The maps are filled for the whole tree before any field is remapped, because a reference may
  // point forward. If child A refers to its later sibling B, A's field can only be translated once
  // B's pair is known.
  TreeRemapper remapper;
  for (auto& [from, to] : pairs) {
    remapper.objects.emplace(from, to);
    for (std::size_t i = 0; i < from->components_.size(); ++i) {
      remapper.components.emplace(from->components_[i].get(), to->components_[i].get());
    }
  }
  for (auto& [from, to] : pairs) {
    for (auto& component : to->components_) {
      for (const FieldInfo& field : component->type_->fields) {
        if (field.remap) field.remap(*component, remapper);
      }
    }
  }
  AwakenBatch(created);
  return *root;
}

void World::Destroy(Object& object) {
  // Makes a second Destroy of the same object harmless, for example when a hook has already
  // destroyed it.
  if (object.IsDestroyed()) return;
  DestroySubtree(object);
}

// A delay of zero or less destroys at once. Otherwise the object lives on until a RunFrame reaches
// the due time: asked at 2.0 with a delay of 0.5, it goes in the first frame whose time is 2.5 or
// later.
void World::Destroy(Object& object, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Destroy(object);
    return;
  }
  delayedDestroys_.push_back({Handle<Object>(object), time_.time + delaySeconds});
}

void World::DestroySubtree(Object& object) {
  // Gather first: hooks below may reshape the tree.
  std::vector<Object*> subtree;
  // Children are pushed in reverse so that they pop in their own order, which puts parents before
  // children in subtree.
  std::vector<Object*> pending{&object};
  while (!pending.empty()) {
    Object* next = pending.back();
    pending.pop_back();
    subtree.push_back(next);
    for (auto it = next->children_.rbegin(); it != next->children_.rend(); ++it) pending.push_back(*it);
  }
  // Hooks run while the whole subtree still counts as alive, so components can reach one another
  // for the last time. A component that never got onCreate gets neither onDisabled nor
  // onDestroyed.
  for (Object* member : subtree) {
    for (auto& component : member->components_) {
      if (!component->created_) continue;
      if (component->enabledNotified_) {
        component->enabledNotified_ = false;
        RunHook(*component, "onDisabled", [&] { component->onDisabled(); });
      }
      RunDestroyedHook(*component);
    }
  }
  // From here on the members count as destroyed, and the systems are told. Clearing
  // activeInHierarchy_ is also what makes RunHookList skip their components until the lists are
  // purged.
  for (Object* member : subtree) {
    member->token_->alive = false;
    member->activeInHierarchy_ = false;
    for (WorldSystem* system : systems_) system->OnObjectDestroyed(*member);
  }
  DetachFromParent(object);
  for (Object* member : subtree) {
    for (auto& component : member->components_) {
      CancelTimers(*component);
      StopSequences(*component);
    }
    // Removal by swapping with the last slot. With five objects, removing index 1 moves the object
    // at index 4 into slot 1 and sets its index_ to 1. The order of objects_ therefore means
    // nothing; hierarchy order lives in roots_ and children_.
    const std::size_t index = member->index_;
    std::unique_ptr<Object> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->index_ = index;
    }
    objects_.pop_back();
    // Memory is kept until ReleaseDestroyed, because hooks on the call stack and the hook lists
    // may still hold pointers to the object or its components.
    graveyard_.push_back(std::move(owned));
    --liveObjects_;
  }
  listsNeedCompaction_ = true;
}

void World::KeepAlive(Object& object) {
  // Only roots are looked at when a scene is replaced, so the object has to become one for the
  // flag to count.
  if (object.parent_) object.SetParent(nullptr, true);
  object.keepAlive_ = true;
}

// The root's flag decides for its whole subtree; a flag on an object that now has a parent has no
// effect.
bool World::IsKeptAlive(const Object& object) const {
  const Object* root = &object;
  while (root->parent_) root = root->parent_;
  return root->keepAlive_;
}

void World::DestroySceneObjects() {
  // Collected first, because Destroy removes entries from roots_.
  std::vector<Object*> doomed;
  for (Object* root : roots_) {
    if (!root->keepAlive_) doomed.push_back(root);
  }
  for (Object* root : doomed) Destroy(*root);
}

// Resolves the first segment among the roots and leaves the rest to Object::Find: "A/B/C" picks
// root "A" and asks it for "B/C". Only the first root of a matching name is tried, even if the
// rest is not found below it.
Object* World::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* root : roots_) {
    if (root->name_ == first) {
      return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

// ---- Creation and activation ----------------------------------------------------------------

World::CreationBatch::CreationBatch(World& world) : world_(world) { world_.batches_.push_back(&created_); }

World::CreationBatch::~CreationBatch() {
  if (!finished_) Finish();
}

void World::CreationBatch::Finish() {
  // Set before any hook runs, so the destructor does not finish the batch a second time.
  finished_ = true;
  // Removed by address, as this batch need not be the newest. It must be gone before AwakenBatch,
  // or objects created by the hooks would be appended to the very list being walked.
  world_.batches_.erase(std::remove(world_.batches_.begin(), world_.batches_.end(), &created_), world_.batches_.end());
  world_.AwakenBatch(created_);
}

void World::AwakenBatch(std::vector<Object*>& created) {
  // Hierarchy order: the batch lists objects in creation order, parents before children.
  for (Object* object : created) {
    object->pendingCreation_ = false;
  }
  for (Object* object : created) {
    // Components of inactive objects stay uncreated until OnActivationChanged reaches them.
    if (object->IsDestroyed() || !object->activeInHierarchy_) continue;
    CreateComponents(*object);
  }
}

void World::CreateComponents(Object& object) {
  // By index, since onCreate may add components and make the list grow.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* component = object.components_[i].get();
    if (component->created_) continue;
    // Set before the hook: adding a component inside onCreate enters this method again for the
    // same object, and the flag keeps that inner call from creating this component twice.
    component->created_ = true;
    RunHook(*component, "onCreate", [&] { component->onCreate(); });
    if (object.IsDestroyed()) return;
    if (component->faulted_) continue;
    // Checked afresh, because onCreate may have deactivated the object, or an activation change
    // inside it may already have sent onEnabled.
    if (object.activeInHierarchy_ && !component->enabledNotified_) {
      component->enabledNotified_ = true;
      RunHook(*component, "onEnabled", [&] { component->onEnabled(); });
      if (object.IsDestroyed()) return;
    }
    if (!component->faulted_) Schedule(*component);
  }
}

void World::Schedule(Component& component) {
  // Every component has its type by now: OnComponentAdded refuses one without.
  const std::uint32_t hooks = component.type_->hooks;
  // Only components whose type declares a hook enter that hook's list, so the loops make no empty
  // virtual calls. All of them await onBegin, which sets the begun_ flag that RunHookList
  // requires.
  if (hooks & kHookFrame) frameList_.push_back(&component);
  if (hooks & kHookPhysicsStep) physicsList_.push_back(&component);
  if (hooks & kHookLateFrame) lateList_.push_back(&component);
  pendingBegin_.push_back(&component);
}

void World::OnComponentAdded(Component& component) {
  Object& object = component.object();
  if (!component.type_) throw std::logic_error("component added without type information");
  // Nothing is lost by returning here: AwakenBatch or OnActivationChanged creates the component
  // later.
  if (object.pendingCreation_ || !object.activeInHierarchy_) return;
  CreateComponents(object);
}

void World::OnActivationChanged(Object& object) {
  std::vector<Object*> becameActive, becameInactive;
  object.RefreshActiveInHierarchy(becameActive, becameInactive);
  if (!becameActive.empty()) ++activations_;
  // Everything that went inactive hears of it before anything that became active does.
  for (Object* inactive : becameInactive) {
    for (auto& component : inactive->components_) {
      if (component->enabledNotified_) {
        component->enabledNotified_ = false;
        RunHook(*component, "onDisabled", [&] { component->onDisabled(); });
      }
    }
  }
  for (Object* active : becameActive) {
    // The flags are read again because hooks run since the refresh may have destroyed or
    // deactivated the object.
    if (active->IsDestroyed() || active->pendingCreation_ || !active->activeInHierarchy_) continue;
    CreateComponents(*active);
    // CreateComponents covers components that are new; this loop sends onEnabled to those created
    // during an earlier activation.
    for (auto& component : active->components_) {
      if (component->created_ && !component->faulted_ && !component->enabledNotified_ && active->activeInHierarchy_) {
        component->enabledNotified_ = true;
        RunHook(*component, "onEnabled", [&] { component->onEnabled(); });
      }
    }
  }
}

// ---- Loop -----------------------------------------------------------------------------------

template <class Call>
void World::ForEachSystem(Call&& call) {
  // A few systems: the copy lives on the stack, not in a new list every pass.
  constexpr std::size_t kOnStack = 16;
  // The copies hold plain pointers, so a system removed during a pass may still be called in it
  // and has to exist until the pass ends.
  if (systems_.size() > kOnStack) {
    for (WorldSystem* system : std::vector<WorldSystem*>(systems_)) call(*system);
    return;
  }
  std::array<WorldSystem*, kOnStack> copy;
  const std::size_t count = systems_.size();
  std::copy(systems_.begin(), systems_.end(), copy.begin());
  for (std::size_t i = 0; i < count; ++i) call(*copy[i]);
}

// Holds one service per type; providing the type again replaces the pointer. The pointer is stored
// as void*, so it can only be asked for by the exact type it was provided as, not by a base class.
void World::ProvideService(const std::type_info& type, void* service) {
  for (auto& [known, provided] : services_) {
    if (*known == type) {
      provided = service;
      return;
    }
  }
  services_.emplace_back(&type, service);
}

void World::WithdrawService(const std::type_info& type) {
  std::erase_if(services_, [&](const auto& entry) { return *entry.first == type; });
}

void* World::FindService(const std::type_info& type) const {
  // The same type's description is nearly always the same object; comparing names is the rare
  // fallback (and the answer for a service nobody provides).
  for (const auto& [known, provided] : services_) {
    if (known == &type) return provided;
  }
  for (const auto& [known, provided] : services_) {
    if (*known == type) return provided;
  }
  return nullptr;
}

void World::AddSystem(WorldSystem& system) { systems_.push_back(&system); }

void World::RemoveSystem(WorldSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void World::Advance(float frameSeconds) {
  ForEachSystem([&](WorldSystem& system) { system.BeginFrame(frameSeconds); });
  // Time not used up by fixed steps carries over. With a step of 0.02 and both clocks at 0, a
  // frame of 0.05 runs two steps, to 0.04, and leaves 0.01 for the next frame.
  time_.frameTime += frameSeconds;
  // Fixed steps catch up with the frame's time; the small slack absorbs rounding of the sums.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.frameTime + 1e-7) StepPhysics();
  RunFrame(frameSeconds);
}

// Must not be called from a component's hook: the ReleaseDestroyed at the end shrinks lists and
// frees objects that an outer loop may still be using.
void World::StepPhysics() {
  time_.inPhysicsStep = true;
  time_.fixedTime += time_.fixedDeltaTime;
  // Hooks in a step see the fixed clock; RunFrame switches time and deltaTime back to the frame's
  // values.
  time_.time = time_.fixedTime;
  time_.deltaTime = time_.fixedDeltaTime;
  RunPendingBegins();
  RunHookList<&Component::onPhysicsStep>(physicsList_, "onPhysicsStep");
  ForEachSystem([&](WorldSystem& system) { system.StepPhysics(time_.fixedDeltaTime); });
  ++time_.physicsStepCount;
  time_.inPhysicsStep = false;
  ReleaseDestroyed();
}

void World::RunFrame(float frameSeconds) {
  time_.time = time_.frameTime;
  time_.deltaTime = frameSeconds;
  RunPendingBegins();
  RunHookList<&Component::onFrame>(frameList_, "onFrame");
  RunTimers();
  RunSequences();
  RunDelayedDestroys();
  RunHookList<&Component::onLateFrame>(lateList_, "onLateFrame");
  ForEachSystem([&](WorldSystem& system) { system.EndFrame(); });
  ++time_.frameCount;
  ReleaseDestroyed();
}

void World::RunPendingBegins() {
  // Nothing became active since the last look: every waiting component still waits.
  if (activations_ != activationsSeenByBegins_) {
    // Noted before any onBegin runs, so an activation caused by one of them is still seen as new
    // by the next call.
    activationsSeenByBegins_ = activations_;
    pendingBegin_.insert(pendingBegin_.begin(), waitingBegin_.begin(), waitingBegin_.end());
    waitingBegin_.clear();
  }
  // Repeats until nothing is left, because onBegin may create components whose own onBegin is then
  // due in this same pass. Swapping the list out keeps those additions away from the batch being
  // walked.
  while (!pendingBegin_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingBegin_);
    for (Component* component : batch) {
      if (!component->IsAlive() || component->begun_ || component->faulted_) continue;
      if (!component->object_->activeInHierarchy_) {
        waitingBegin_.push_back(component);
        continue;
      }
      component->begun_ = true;
      RunHook(*component, "onBegin", [&] { component->onBegin(); });
    }
  }
}

template <void (Component::*Hook)()>
void World::RunHookList(std::vector<Component*>& list, std::string_view name) {
  // The count is fixed up front and access is by index: hooks may append to the list, and what
  // they append is first called in the next pass.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    // Destroyed objects are never active in the hierarchy: no look at their life token.
    if (!component->begun_ || !component->object_->activeInHierarchy_) continue;
    RunHook(*component, name, [&] { (component->*Hook)(); });
  }
}

void World::Fault(Component& component, std::string_view hook, std::exception_ptr failure) {
  LogError(ComponentName(component) + " failed in " + std::string(hook) + " (" + FailureText(failure) +
           "); the component is disabled");
  // A component can fault in a nested call and then throw from the outer one; that second failure
  // is only logged.
  if (component.faulted_) return;
  // Set before the cleanup, so RunHook refuses further calls. That is also why onDisabled is
  // called directly below, with its own catch.
  component.faulted_ = true;
  CancelTimers(component);
  StopSequences(component);
  if (!component.enabledNotified_) return;
  component.enabledNotified_ = false;
  try {
    component.onDisabled();
  } catch (...) {
    LogError(ComponentName(component) + " failed in onDisabled as well (" + FailureText(std::current_exception()) + ")");
  }
}

// A disabled component still hears of its end, so it can let go of what it registered.
void World::RunDestroyedHook(Component& component) {
  // RunHook would skip a faulted component, so that case is called directly and a further
  // exception is only logged.
  if (!component.faulted_) {
    RunHook(component, "onDestroyed", [&] { component.onDestroyed(); });
    return;
  }
  try {
    component.onDestroyed();
  } catch (...) {
    LogError(ComponentName(component) + " failed in onDestroyed as well (" + FailureText(std::current_exception()) + ")");
  }
}

// ---- Timers, sequences, delayed destruction -------------------------------------------------

TimerId World::AddTimer(Component& owner, std::function<void()> callback, float firstDelay, std::optional<float> period) {
  const TimerId id = nextTimerId_++;
  // The first due time counts from the clock in force now. A timer added by another timer's
  // callback waits for the next RunTimers.
  timers_.push_back({id, &owner, owner.object().lifeToken(), time_.time + firstDelay, period, std::move(callback)});
  return id;
}

void World::CancelTimer(TimerId id) {
  for (auto& timer : timers_) {
    if (timer.id == id) timer.cancelled = true;
  }
}

void World::CancelTimers(const Component& owner) {
  for (auto& timer : timers_) {
    if (timer.owner == &owner) timer.cancelled = true;
  }
}

void World::RunTimers() {
  const double now = time_.time;
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Index access: a callback may add timers and grow the list.
    int guard = 0;
    // Catches up on missed periods: with a period of 0.1, due at 0.1 and now at 0.35, it runs for
    // 0.1, 0.2 and 0.3 and is next due at 0.4. The guard stops after 1000 calls per timer and
    // pass; the rest stay due for the next frame.
    while (!timers_[i].cancelled && timers_[i].token->alive && !timers_[i].owner->faulted_ && timers_[i].due <= now + 1e-9 && guard++ < 1000) {
      if (timers_[i].period) {
        // Added to the due time rather than to now, so late frames cause no drift. The lower bound
        // keeps a zero or negative period moving forward.
        timers_[i].due += std::max(*timers_[i].period, 1e-4f);
      } else {
        timers_[i].cancelled = true;
      }
      // Copied because the callback may add timers; if timers_ reallocated, the function being
      // executed would be destroyed under it.
      auto callback = timers_[i].callback;
      RunHook(*timers_[i].owner, "a timer", callback);
    }
  }
  std::erase_if(timers_, [](const TimerEntry& timer) { return timer.cancelled || !timer.token->alive; });
}

// Takes over the coroutine and runs it at once up to its first suspension. For an owner that has
// faulted, the frame is destroyed without running.
void World::StartSequence(Component& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return;
  if (owner.faulted_) {
    handle.destroy();
    return;
  }
  handle.promise().world = this;
  // Recorded before the first resume, so a StopSequences or a fault inside the sequence finds the
  // entry. The index is used afterwards because a nested start may move the entries.
  sequences_.push_back({&owner, owner.object().lifeToken(), handle});
  const std::size_t index = sequences_.size() - 1;
  ResumeSequence(owner, handle);
  if (handle.done()) sequences_[index].cancelled = true;
}

void World::ResumeSequence(Component& owner, Sequence::Handle handle) {
  RunHook(owner, "a timed sequence", [&] {
    handle.resume();
    // What the coroutine threw is kept in its promise. Rethrowing it inside RunHook sends it down
    // the same Fault path as any other hook, and the exchange clears it so it is reported once.
    if (handle.promise().failure) std::rethrow_exception(std::exchange(handle.promise().failure, nullptr));
  });
}

void World::StopSequences(const Component& owner) {
  for (auto& entry : sequences_) {
    if (entry.owner == &owner) entry.cancelled = true;
  }
}

void World::RunSequences() {
  const double now = time_.time;
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (sequences_[i].cancelled || !sequences_[i].token->alive) continue;
    auto& promise = sequences_[i].handle.promise();
    // A condition, if there is one, takes precedence over the wake time.
    const bool due = promise.waitUntil ? promise.waitUntil() : promise.wakeTime <= now + 1e-9;
    if (!due) continue;
    Sequence::Handle handle = sequences_[i].handle;
    ResumeSequence(*sequences_[i].owner, handle);
    if (handle.done()) sequences_[i].cancelled = true;
  }
  // Frames are destroyed only after the loop: a sequence may stop itself or destroy its own
  // object, and its frame must not vanish while it is executing.
  std::erase_if(sequences_, [](SequenceEntry& entry) {
    if (!entry.cancelled && entry.token->alive) return false;
    entry.handle.destroy();
    return true;
  });
}

void World::RunDelayedDestroys() {
  const double now = time_.time;
  std::vector<Handle<Object>> due;
  // Due targets are moved out first, because hooks run by Destroy may queue further delayed
  // destroys while the list would still be filtered.
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& entry) {
    if (!entry.target) return true;
    if (entry.due > now + 1e-9) return false;
    due.push_back(entry.target);
    return true;
  });
  for (auto& target : due) {
    // Checked again, since destroying an earlier target may have taken this one with it, as when
    // both a parent and its child are due.
    if (target) Destroy(*target);
  }
}

void World::ReleaseDestroyed() {
  if (!listsNeedCompaction_) return;
  // The lists are purged before the graveyard is cleared, because the test reads the components
  // themselves. The other way round it would touch freed memory.
  auto dead = [](Component* component) { return !component->IsAlive(); };
  std::erase_if(frameList_, dead);
  std::erase_if(physicsList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(pendingBegin_, dead);
  std::erase_if(waitingBegin_, dead);
  graveyard_.clear();
  listsNeedCompaction_ = false;
}

}  // namespace engine
