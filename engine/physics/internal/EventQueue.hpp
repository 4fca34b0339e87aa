#pragma once
// Trigger and contact events waiting to be delivered. Handlers may switch colliders off or
// destroy objects while events are delivered; what they cause is queued behind and delivered in
// the same pass, and events naming a collider that has left meanwhile are dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::internal {

struct ColliderEntry;

class EventQueue {
 public:
  enum class Kind : std::uint8_t { Entered, Exited, Contact };

  // Entered/Exited: first is the trigger. Contact: both sides hear of the other.
  void Push(Kind kind, ColliderEntry& first, ColliderEntry& second);
  // Drops a queued, not yet delivered enter; true when there was one.
  bool CancelEnter(const ColliderEntry& trigger, const ColliderEntry& other);
  // Delivers everything queued, including what handlers queue meanwhile. A call made while
  // delivering returns at once; the running pass picks up the new events.
  void Dispatch();
  bool IsDispatching() const { return dispatching_; }

 private:
  struct Event {
    Kind kind;
    ColliderEntry* first;
    ColliderEntry* second;
    bool cancelled = false;
  };
  void Deliver(const Event& event);

  std::vector<Event> queue_;
  std::size_t next_ = 0;
  bool dispatching_ = false;
};

}  // namespace engine::internal
