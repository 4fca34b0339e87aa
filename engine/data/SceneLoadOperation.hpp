#pragma once
// A scene loading in the background: parsed on a worker thread, built on the main thread at the
// start of a frame. Poll it once per frame.
#include <atomic>
#include <string>

namespace engine {

class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  // Queries
  const std::string& sceneName() const { return sceneName_; }
  // True once the scene replaced the old one, or once loading failed.
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_.load(); }
  // 0 while parsing, 0.9 once parsed and waiting for the next frame, 1 when done.
  float progress() const { return progress_.load(); }
  // Why loading failed; empty otherwise.
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  void MarkParsed() { progress_.store(0.9f); }
  void Finish(std::string error);

  std::string sceneName_;
  std::string error_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> failed_{false};
  std::atomic<bool> done_{false};
};

}  // namespace engine
