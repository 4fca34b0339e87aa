/*
 * Records how a load ended, for whoever polls the operation.
 */
#include "engine/data/SceneLoadOperation.hpp"

namespace engine {

void SceneLoadOperation::Finish(std::string error) {
  failed_.store(!error.empty());
  error_ = std::move(error);
  progress_.store(1.0f);
  // Stored last, so a thread that sees done_ set also sees the finished error_.
  done_.store(true);
}

}  // namespace engine
