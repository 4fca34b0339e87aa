/*
 * Keeps events in one list with a read position: Push appends, Dispatch moves next_ along until it
 * meets the end and then empties the list, and Deliver turns each event into hooks run through the
 * object's world. CancelEnter marks an event rather than erasing it, so positions hold during a
 * pass. Events carry plain pointers, so a ColliderEntry has to outlive the events that name it,
 * even once detached.
 */
#include "engine/physics/internal/EventQueue.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/internal/ColliderEntry.hpp"

namespace engine::internal {

namespace {

bool CanHear(const Object& object) { return !object.IsDestroyed() && object.activeInHierarchy(); }

// Every component of the trigger's object hears of the other collider, while the object is active.
void NotifyVolume(Collider& trigger, Collider& other, void (Component::*hook)(Collider&), std::string_view name) {
  Object& object = trigger.object();
  // The size and the object's state are read anew each round, since a hook may change the
  // components, switch the object off or destroy it.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    if (!CanHear(object)) return;
    Component& component = *object.components()[i];
    object.world().RunHook(component, name, [&] { (component.*hook)(other); });
  }
}

// Attachment is checked before each component, so once a hook detaches either collider, the
// remaining components of this side, and then the whole other side, hear nothing.
void NotifyContact(const ColliderEntry& self, const ColliderEntry& other) {
  Object& object = self.collider->object();
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    if (!CanHear(object) || !self.attached || !other.attached) return;
    const Contact contact{other.collider, other.collider->object().tag()};
    Component& component = *object.components()[i];
    object.world().RunHook(component, "onContact", [&] { component.onContact(contact); });
  }
}

}  // namespace

void EventQueue::Push(Kind kind, ColliderEntry& first, ColliderEntry& second) {
  queue_.push_back(Event{kind, &first, &second});
}

bool EventQueue::CancelEnter(const ColliderEntry& trigger, const ColliderEntry& other) {
  // Starts at next_, which Dispatch has already moved past the event being delivered: an enter
  // whose hooks are running can no longer be cancelled, and the caller gets false.
  for (std::size_t i = next_; i < queue_.size(); ++i) {
    Event& event = queue_[i];
    if (event.kind == Kind::Entered && !event.cancelled && event.first == &trigger && event.second == &other) {
      event.cancelled = true;
      return true;
    }
  }
  return false;
}

void EventQueue::Dispatch() {
  if (dispatching_) return;
  dispatching_ = true;
  // By index and by copy: handlers may queue more events and grow the list.
  while (next_ < queue_.size()) {
    const Event event = queue_[next_++];
    if (!event.cancelled) Deliver(event);
  }
  // Emptied only when the read position has reached the end, so events pushed by the last handler
  // are delivered before this.
  queue_.clear();
  next_ = 0;
  dispatching_ = false;
}

void EventQueue::Deliver(const Event& event) {
  ColliderEntry& first = *event.first;
  ColliderEntry& second = *event.second;
  switch (event.kind) {
    case Kind::Entered:
      // Checked once for the whole event, unlike a contact: if the first component's hook detaches
      // a collider, the others still hear of the enter.
      if (first.attached && second.attached) NotifyVolume(*first.collider, *second.collider, &Component::onVolumeEntered, "onVolumeEntered");
      break;
    case Kind::Exited:
      // Exits are delivered even when the other side has just gone: that is what they report.
      NotifyVolume(*first.collider, *second.collider, &Component::onVolumeExited, "onVolumeExited");
      break;
    case Kind::Contact:
      NotifyContact(first, second);
      NotifyContact(second, first);
      break;
  }
}

}  // namespace engine::internal
