#pragma once
// Timed sequences as C++20 coroutines: `co_await WaitForSeconds(0.7f)`. A sequence is owned by
// the component that starts it and ends with it; it runs on the main thread, resumed by the
// world after the frame's onFrame calls.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class World;

class Sequence {
 public:
  struct promise_type {
    double wakeTime = 0.0;
    std::function<bool()> waitUntil;
    World* world = nullptr;
    // What the body threw; the world rethrows it where it resumed the sequence.
    std::exception_ptr failure;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

double SequenceNow(World* world);

// Suspends for the given game time; zero or less waits for the next frame.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const {
    handle.promise().wakeTime = SequenceNow(handle.promise().world) + seconds;
    handle.promise().waitUntil = nullptr;
  }
  void await_resume() const noexcept {}
};

// Suspends until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const {
    handle.promise().wakeTime = 0.0;
    handle.promise().waitUntil = nullptr;
  }
  void await_resume() const noexcept {}
};

// Suspends until the condition holds, testing it once per frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle handle) const {
    handle.promise().wakeTime = 0.0;
    handle.promise().waitUntil = condition;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
