/*
 * Turns live objects into JSON. DumpScene walks the world's roots, DumpTree adds each object
 * before its children, and DumpObject writes one object through its components' field tables.
 * DumpPaths is handed to those writers so that references into the template store come out in
 * scene file form.
 */
#include "engine/data/SceneDump.hpp"

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneBuilder.hpp"

namespace engine {

namespace {

// Climbs to the topmost parent and returns it if it is the template store. The store itself gives
// null, as it is no template and has no path below the store to name.
const Object* TemplateStoreAbove(const Object& object) {
  const Object* root = &object;
  while (root->parent()) root = root->parent();
  return root->name() == SceneBuilder::kTemplateStoreName && root != &object ? root : nullptr;
}

// Names template copies the way a scene file does, so a dump reads like the scene.
class DumpPaths : public WriteContext {
 public:
  Json PathOf(const Object* object) const override {
    if (!object) return nullptr;
    if (const Object* store = TemplateStoreAbove(*object)) {
      // Cuts the store's name and the slash after it: "[Templates]/Crate/Lid" loses 12 characters
      // and becomes "prefab:Crate/Lid".
      return std::string(SceneDocument::kTemplatePrefix) + object->Path().substr(store->name().size() + 1);
    }
    return object->Path();
  }
};

void DumpTree(const Object& object, Json& out) {
  out.push_back(DumpObject(object));
  for (const Object* child : object.children()) DumpTree(*child, out);
}

}  // namespace

Json DumpObject(const Object& object) {
  const DumpPaths paths;
  const Transform& transform = object.transform();
  Json components = Json::object();
  for (const auto& component : object.components()) {
    Json fields = Json::object();
    for (const FieldInfo& field : component->type().fields) fields[field.name] = field.write(*component, paths);
    // Two components of one type on an object keep apart as "Type", "Type[1]", ...
    std::string key = component->type().name;
    // With three components of type Light, the second finds "Light" taken and becomes "Light[1]";
    // the third passes over that and becomes "Light[2]".
    for (int n = 1; components.contains(key); ++n) key = component->type().name + "[" + std::to_string(n) + "]";
    components[key] = std::move(fields);
  }
  // The object's own path is written plain, so a template given straight to DumpObject shows the
  // store's name here, not "prefab:".
  return Json{{"path", object.Path()},
              {"active", object.activeSelf()},
              {"activeInHierarchy", object.activeInHierarchy()},
              {"position", FieldCodec<Vec3>::Write(transform.position(), paths)},
              {"rotation", FieldCodec<Quat>::Write(transform.rotation(), paths)},
              {"scale", FieldCodec<Vec3>::Write(transform.localScale(), paths)},
              {"components", std::move(components)}};
}

Json DumpScene(const World& world) {
  Json objects = Json::array();
  for (const Object* root : world.roots()) {
    if (root->name() == SceneBuilder::kTemplateStoreName) continue;
    DumpTree(*root, objects);
  }
  return Json{{"objects", std::move(objects)}};
}

}  // namespace engine
