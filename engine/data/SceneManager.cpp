#include "engine/data/SceneManager.hpp"

#include <chrono>

#include "engine/core/Log.hpp"
#include "engine/data/SceneBuilder.hpp"

namespace engine {

namespace {

std::string FailureText(std::string_view name, const std::vector<std::string>& errors) {
  std::string text = "scene \"" + std::string(name) + "\" was not loaded:";
  for (const std::string& error : errors) text += "\n  " + error;
  return text;
}

}  // namespace

SceneManager::SceneManager(World& world, std::filesystem::path assetsRoot)
    : world_(world), assetsRoot_(std::move(assetsRoot)), errorHandler_([](const std::string& message) { LogError(message); }) {
  if (!list_.Load(assetsRoot_ / "scenes" / "build.json", listError_)) LogError(listError_);
  if (world_.assets().root().empty()) world_.assets().SetRoot(assetsRoot_);
  world_.AddSystem(*this);
  world_.Provide<SceneManager>(*this);
}

SceneManager::~SceneManager() {
  if (!World::Exists(&world_)) return;
  world_.RemoveSystem(*this);
  if (world_.Find<SceneManager>() == this) world_.Withdraw<SceneManager>();
}

void SceneManager::SetErrorHandler(std::function<void(const std::string&)> handler) {
  errorHandler_ = std::move(handler);
}

// ---- Loading ----------------------------------------------------------------------------------

bool SceneManager::Load(std::string_view name, std::string* error) {
  std::string message;
  if (CanLoad(name, message)) {
    const std::shared_ptr<const SceneDocument> document = documents_->Get(assetsRoot_, name, *prefabs_);
    if (Instantiate(*document, message)) return true;
  }
  if (error) *error = message;
  Report(message);
  return false;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(std::string_view name) {
  auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
  std::string message;
  if (!CanLoad(name, message)) {
    operation->Finish(message);
    Report(message);
    return operation;
  }
  // The worker touches files and JSON only; the world is built on the main thread.
  auto parse = [root = assetsRoot_, sceneName = std::string(name), operation, prefabs = prefabs_,
                documents = documents_] {
    std::shared_ptr<const SceneDocument> document = documents->Get(root, sceneName, *prefabs);
    operation->MarkParsed();
    return document;
  };
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the parse runs now and the world is built next frame as usual.
  std::packaged_task<std::shared_ptr<const SceneDocument>()> task(std::move(parse));
  pending_.push_back({operation, task.get_future()});
  task();
#else
  pending_.push_back({operation, std::async(std::launch::async, std::move(parse))});
#endif
  return operation;
}

void SceneManager::BeginFrame(float) {
  // Only loads asked for before this frame; one asked for while building waits for the next.
  std::size_t due = pending_.size();
  while (due-- > 0 && !pending_.empty()) {
    PendingLoad& next = pending_.front();
    if (!finishLoadsNextFrame_ && next.document.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    PendingLoad load = std::move(next);
    pending_.erase(pending_.begin());
    std::string message;
    std::shared_ptr<const SceneDocument> document;
    try {
      document = load.document.get();
    } catch (const std::exception& failure) {
      message = FailureText(load.operation->sceneName(), {failure.what()});
    }
    if (message.empty() && Instantiate(*document, message)) {
      load.operation->Finish({});
    } else {
      load.operation->Finish(message);
      Report(message);
    }
  }
}

bool SceneManager::CanLoad(std::string_view name, std::string& error) const {
  if (!listError_.empty()) {
    error = FailureText(name, {listError_});
    return false;
  }
  if (!list_.Contains(name)) {
    error = FailureText(name, {"it is not in the build list " + (assetsRoot_ / "scenes" / "build.json").generic_string()});
    return false;
  }
  return true;
}

bool SceneManager::Instantiate(const SceneDocument& document, std::string& error) {
  std::vector<std::string> errors;
  SceneBuilder builder(world_);
  // Named before the first onCreate, so a scene that loads another from onCreate ends up
  // reporting the newer one.
  if (builder.Build(document, errors, [&] { activeName_ = document.sceneName(); })) return true;
  // A scene that would not build is read afresh next time, in case its file has been mended.
  documents_->Forget(document.sceneName());
  error = FailureText(document.sceneName(), errors);
  return false;
}

void SceneManager::Report(const std::string& error) {
  if (errorHandler_) errorHandler_(error);
}

}  // namespace engine
