#pragma once
// The scene dump (`--dump-scene`): every object of the world in hierarchy order, kept-alive ones
// included and the template store left out:
//   {"objects": [{"path": "Player/Backpack", "active": true, "activeInHierarchy": true,
//                 "position": [x, y, z],            world
//                 "rotation": {"x", "y", "z", "w"}, world
//                 "scale": [x, y, z],               local
//                 "components": {"Type": {"field": value, ...}, ...}}, ...]}
// Field values are written by the types' own field tables: enumerations by name, references as
// paths ("prefab:Name" for a template) or null. The app adds "scene", "frame", "time", "profile".
#include "engine/core/TypeInfo.hpp"

namespace engine {

class World;
class Object;

Json DumpScene(const World& world);
Json DumpObject(const Object& object);

}  // namespace engine
