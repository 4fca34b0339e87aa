#pragma once
// Turns a parsed SceneDocument into objects of a World. The new scene is built out of sight (an
// inactive staging root inside a creation batch, so no hook runs) and every value and reference
// is checked first; only then is the old scene replaced. A bad scene changes nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/SceneDocument.hpp"

namespace engine {

class World;

class SceneBuilder {
 public:
  explicit SceneBuilder(World& world) : world_(world) {}

  // Replaces the world's scene objects (kept-alive roots stay) with the document's. On failure
  // the world is untouched and `errors` names file, object path and field of each problem.
  // `onReplaced` runs once the old scene is gone, before the new scene's first onCreate.
  bool Build(const SceneDocument& document, std::vector<std::string>& errors,
             const std::function<void()>& onReplaced = {});
  // Builds and resolves everything like Build, then throws it away; no hook runs.
  bool Check(const SceneDocument& document, std::vector<std::string>& errors);

  // Name of the hidden, inactive root holding a scene's prefab templates ("prefab:Name").
  static constexpr std::string_view kTemplateStoreName = "[Templates]";
  // The largest scale an object may have on any axis, either side of 0.
  static constexpr double kMaxScale = 10000.0;
  // Name of the temporary root a scene is built under.
  static constexpr std::string_view kStagingName = "[Staging]";

 private:
  World& world_;
};

}  // namespace engine
