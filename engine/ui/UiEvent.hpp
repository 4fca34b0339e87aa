#pragma once
// A list of code listeners a widget calls back, such as Button::onClickEvent.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using UiListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  // Listeners belong to whoever added them: a copied component starts without any.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  // Listeners
  UiListenerId AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::make_shared<Listener>(std::move(listener))});
    return nextId_++;
  }
  void RemoveListener(UiListenerId id) {
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order they were added. Listeners added or removed meanwhile
  // take part from the next call on.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) (*entry.listener)(args...);
  }

 private:
  struct Entry {
    UiListenerId id;
    std::shared_ptr<Listener> listener;
  };
  std::vector<Entry> listeners_;
  UiListenerId nextId_ = 1;
};

}  // namespace engine
