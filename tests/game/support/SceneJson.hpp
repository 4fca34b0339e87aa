#pragma once
// Test scenes as JSON values: a fixture parses its fixed skeleton once, then sets or appends the
// parts a test varies by their names, so no scene is glued together from pieces of text.
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace testing_support {

// Root objects a test adds to a fixture's scene. Offsets made in a loop are counted in tenths
// (3 * n / 10.0, not 0.3 * n), so each is the decimal a scene file would spell.
using SceneObjects = std::vector<engine::Json>;

namespace scene_json_detail {

inline engine::Json& Named(engine::Json& objects, std::string_view name, std::string_view path) {
  for (engine::Json& object : objects) {
    if (object.value("name", "") == name) return object;
  }
  throw std::invalid_argument("the test scene has no object \"" + std::string(path) + "\"");
}

}  // namespace scene_json_detail

// The object at a "Root/Child/..." path in a scene's objects.
inline engine::Json& ObjectAt(engine::Json& scene, std::string_view path) {
  engine::Json* object = nullptr;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    engine::Json& siblings = object ? object->at("children") : scene.at("objects");
    object = &scene_json_detail::Named(siblings, path.substr(start, end - start), path);
    start = end + 1;
  }
  return *object;
}

// The first component of `type` on an object.
inline engine::Json& ComponentOf(engine::Json& object, std::string_view type) {
  for (engine::Json& component : object.at("components")) {
    if (component.value("type", "") == type) return component;
  }
  throw std::invalid_argument("the test scene's \"" + object.value("name", "") + "\" has no " + std::string(type));
}

// Objects written as one JSON array, e.g. R"([{"name": "A"}, {"name": "B"}])".
inline SceneObjects ParseObjects(std::string_view arrayText) {
  return engine::Json::parse(arrayText).get<SceneObjects>();
}

inline SceneObjects Concat(std::initializer_list<SceneObjects> lists) {
  SceneObjects all;
  for (const SceneObjects& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

inline void AppendObjects(engine::Json& scene, const SceneObjects& objects) {
  for (const engine::Json& object : objects) scene["objects"].push_back(object);
}

}  // namespace testing_support
