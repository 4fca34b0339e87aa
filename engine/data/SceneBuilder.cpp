/*
 * Turns a scene document into live objects while leaving the current scene alone until everything
 * has succeeded. Entries become a tree under an inactive staging object while component values
 * queue up; then the values are read, references bound and type rules checked, in that order.
 * Problems are gathered as messages, so one pass can report several. If none were added, the old
 * scene is destroyed and the staged roots move to the top level; otherwise the staged tree is
 * destroyed. The queues hold pointers into the document, which has to outlive the build.
 */
#include "engine/data/SceneBuilder.hpp"

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {

// What paths are looked up from: a scene (paths start at a root's name) or one placed prefab
// (paths relative to its root; "" is the root).
// An override that places another prefab at a nested instance's path, e.g. one bush prefab whose
// per-kind variants swap the fruit models.
struct PrefabSwap {
  std::string prefab;
  const std::string* file;  // where the override is written, for messages
  // Set when an entry takes the swap, or when the swap is handed on to an inner scope. One still
  // unset after the instance is built is reported as matching no path.
  bool used = false;
};

struct Scope {
  // Null in a prefab's scope until its first entry has made an object. SwappedPrefab and
  // TakePrefabSwaps rely on that: null means the entry being built is itself the prefab's root.
  Object* root = nullptr;
  bool scene = false;
  std::map<std::string, PrefabSwap, std::less<>> prefabSwaps;  // by path relative to `root`
};

// Where a value was written, for messages.
struct Where {
  // Points at a string owned by the document or one of its prefabs, so copying a Where into a
  // queue stays cheap but ties it to the document's lifetime.
  const std::string* file = nullptr;
  const Object* object = nullptr;  // or, with entryIndex, the parent of an entry that made none
  int entryIndex = -1;
  const TypeInfo* component = nullptr;
  std::string_view field;
};

// A component value waiting to be read. It carries the file and scope it was written in, because
// an override may come from another file, and its references are looked up from another root, than
// the component's own entry.
struct PendingField {
  Component* component;
  const FieldInfo* field;
  const Json* value;
  const std::string* file;
  Scope* scope;
};

// A reference whose target may not exist yet. The binder runs once the target is found and returns
// an error text, empty on success.
struct PendingReference {
  std::string path;
  ReadContext::Binder bind;
  Where where;
  Scope* scope;
};

bool IsStructuralMember(std::string_view key) {
  return key == "prefab" || key == "components" || key == "children" || key == "overrides";
}

// Binders name staged objects by their full path; show them as the scene will have them.
std::string HideStaging(std::string message) {
  static const std::string staged = std::string(1, '"').append(SceneBuilder::kStagingName).append("/");
  for (std::size_t at = message.find(staged); at != std::string::npos; at = message.find(staged, at + 1)) {
    // Keeps the opening quote and erases the staging name and its slash, so a quoted path below
    // the staging object starts at the scene's root name instead. Paths not preceded by a quote
    // are left as they are.
    message.erase(at + 1, staged.size() - 1);
  }
  return message;
}

class SceneBuild;

// The context handed to field codecs: it ties their failures to the place the value was written
// and queues their references together with the scope to look them up from. It keeps `where` by
// reference, so it must not outlive the caller's Where; DeferReference stores a copy.
class FieldReader : public ReadContext {
 public:
  FieldReader(SceneBuild& build, const Where& where, Scope* scope) : build_(build), where_(where), scope_(scope) {}
  void Fail(std::string message) override;
  void DeferReference(std::string path, Binder bind) override;
  AssetLibrary& assets() override;

 private:
  SceneBuild& build_;
  const Where& where_;
  Scope* scope_;
};

class SceneBuild {
 public:
  SceneBuild(World& world, const SceneDocument& document, std::vector<std::string>& errors)
      : world_(world), document_(document), errors_(errors), firstError_(errors.size()) {}

  // Stages
  bool Stage();
  void Commit(const std::function<void()>& onReplaced);
  void Discard();

  // Used by FieldReader
  void Report(const Where& where, std::string_view message);
  void Defer(PendingReference reference) { references_.push_back(std::move(reference)); }
  World& world() { return world_; }

 private:
  void StageObjects();
  // `depth` counts the entry's level from the scene's roots (1), prefab contents included.
  Object* BuildEntry(const Json& entry, Object* parent, const std::string& file, Scope& scope, int entryIndex, int depth);
  Object* BuildInstanceRoot(const Json& entry, Object* parent, const std::string& file, Scope& scope, int entryIndex,
                            int depth);
  const std::string* SwappedPrefab(const Json& entry, const std::string& prefab, Object* parent, Scope& scope);
  void TakePrefabSwaps(const Json& entry, const std::string& file, Scope& outer, Scope& inner);
  bool ApplyMember(Object& object, std::string_view key, const Json& value, const std::string& file, Scope& scope);
  void AddComponents(Object& object, const Json& list, const std::string& file, Scope& scope);
  // Tells whether "type" and "fields" have their special meaning (a component entry) or are plain
  // field names (an override body or a nested "fields" object).
  enum class FieldKeys { ComponentEntry, FieldsOnly };
  void AssignFields(Component& component, const Json& values, const std::string& file, Scope& scope, FieldKeys keys);
  void ApplyOverrides(Object& instance, const Json& overrides, const std::string& file, Scope& scope);
  void ReadPendingFields();
  void ResolveReferences();
  void ApplyRules();
  const std::string* FileOfValue(const Component& component, std::string_view fieldName,
                                 const std::string* componentFile) const;
  Object* Resolve(const PendingReference& reference, std::string_view path, std::string& error);
  Object* FindInScene(std::string_view path) const;
  Object* Template(const std::string& name, std::string& error);
  std::string ShownPath(const Object& object) const;
  std::string Describe(const Where& where) const;

  World& world_;
  const SceneDocument& document_;
  std::vector<std::string>& errors_;
  // The caller's list may already hold messages, so success is judged by growth past this size,
  // not by the list being empty.
  const std::size_t firstError_;
  std::optional<World::CreationBatch> batch_;
  Object* staging_ = nullptr;
  Object* templates_ = nullptr;
  std::deque<Scope> scopes_;  // stable addresses: pending values point at their scope
  std::vector<PendingField> fields_;
  // Index into fields_ of the value last written for a component's field. It lets a later write
  // replace the earlier one, and lets rule messages find the file that value came from.
  std::map<std::pair<const Component*, const FieldInfo*>, std::size_t> fieldSlots_;
  // First entry of fields_ not read yet. Templates add fields after the scene's own were read, and
  // the next ReadPendingFields call continues from here instead of reading the earlier ones again.
  std::size_t nextField_ = 0;
  std::vector<PendingReference> references_;
  // Also holds null for a prefab whose build failed, so it is not built, and its errors not
  // reported, a second time.
  std::map<std::string, Object*, std::less<>> templateRoots_;
  std::vector<std::pair<Component*, const std::string*>> ruled_;  // components whose type has rules
};

void FieldReader::Fail(std::string message) { build_.Report(where_, message); }

void FieldReader::DeferReference(std::string path, Binder bind) {
  build_.Defer({std::move(path), std::move(bind), where_, scope_});
}

AssetLibrary& FieldReader::assets() { return build_.world().assets(); }

// ---- Staging ----------------------------------------------------------------------------------

bool SceneBuild::Stage() {
  // Opened before the first object is made, so that creation hooks wait for Finish; by then the
  // tree has either been accepted or destroyed.
  batch_.emplace(world_);
  staging_ = &world_.CreateObject(std::string(SceneBuilder::kStagingName));
  staging_->SetActive(false);
  try {
    StageObjects();
  } catch (const std::exception& failure) {
    // An exception that escapes the stages ends staging, but still counts as an error, so the
    // caller goes on to discard the half-built tree.
    errors_.push_back(document_.file() + ": " + failure.what());
  }
  return errors_.size() == firstError_;
}

void SceneBuild::StageObjects() {
  Scope& scene = scopes_.emplace_back();
  scene.root = staging_;
  scene.scene = true;
  const Json& objects = document_.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    BuildEntry(objects[i], staging_, document_.file(), scene, static_cast<int>(i), 1);
  }
  // Values are read once the whole tree exists, so an override replaces a prefab's value
  // before anything reads it; references resolve last.
  ReadPendingFields();
  ResolveReferences();
  ApplyRules();
}

// Puts the staged tree in place of the old scene. Call it only after Stage returned true, since
// nothing here can restore the old objects.
void SceneBuild::Commit(const std::function<void()>& onReplaced) {
  // The staging object has to survive the next call, which clears out the scene's objects while
  // the new tree still hangs below it.
  world_.KeepAlive(*staging_);
  world_.DestroySceneObjects();
  // A copy, because reparenting takes children out of the staging object's own list during the
  // loop. The template store, if one was made, is among them and moves to the top level too, still
  // inactive.
  const std::vector<Object*> staged = staging_->children();
  for (Object* root : staged) root->SetParent(nullptr, false);
  world_.Destroy(*staging_);
  // Runs between the two scenes: the old objects have been told to go and the new roots are in
  // place, but no onCreate of the new scene has run.
  if (onReplaced) onReplaced();
  // Every onCreate of the scene runs here, in hierarchy order, before any onBegin.
  batch_->Finish();
}

void SceneBuild::Discard() {
  // Nothing of the staged tree was ever created, so no hook runs while it goes.
  world_.Destroy(*staging_);
  batch_->Finish();
}

// ---- Objects ----------------------------------------------------------------------------------

Object* SceneBuild::BuildEntry(const Json& entry, Object* parent, const std::string& file, Scope& scope,
                               int entryIndex, int depth) {
  // No object exists yet, so messages name the parent and the entry's index until one has been
  // made.
  Where where{&file, parent, entryIndex};
  if (!entry.is_object()) {
    Report(where, "expected an object {\"name\": ...}, got " + JsonKindName(entry));
    return nullptr;
  }
  if (depth > SceneDocument::kMaxObjectDepth) {
    Report(where, "objects nest deeper than " + std::to_string(SceneDocument::kMaxObjectDepth) +
                      " levels (counting those inside prefabs)");
    return nullptr;
  }
  const bool instance = entry.contains("prefab");
  Object* object = nullptr;
  if (instance) {
    object = BuildInstanceRoot(entry, parent, file, scope, entryIndex, depth);
  } else if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
    object = &world_.CreateObject(name->get<std::string>(), parent);
  } else {
    Report(where, "an object needs a \"name\" text");
  }
  // The reason has been reported by now. The entry's children are skipped with it, but the
  // caller's loop goes on to the siblings.
  if (!object) return nullptr;
  // The first object built in a prefab's scope becomes its root; the scene's scope already has the
  // staging object there.
  if (!scope.root) scope.root = object;
  where = Where{&file, object};

  // For an instance, these members land on the object that the prefab's root has just set up, so
  // the instance's name, position and the like replace the prefab's.
  for (const auto& [key, value] : entry.items()) {
    if (IsStructuralMember(key)) continue;
    if (!ApplyMember(*object, key, value, file, scope)) Report(where, "unknown member \"" + key + "\"");
  }
  if (auto components = entry.find("components"); components != entry.end()) {
    AddComponents(*object, *components, file, scope);
  }
  if (auto children = entry.find("children"); children != entry.end()) {
    if (children->is_array()) {
      for (std::size_t i = 0; i < children->size(); ++i) {
        BuildEntry((*children)[i], object, file, scope, static_cast<int>(i), depth + 1);
      }
    } else {
      Report(Where{&file, object, -1, nullptr, "children"}, "expected a list of objects, got " + JsonKindName(*children));
    }
  }
  // Comes after components and children, so an override can reach children this entry added and
  // replaces field values queued so far. An outer instance applies its overrides after the inner
  // ones, so the outermost value wins.
  if (auto overrides = entry.find("overrides"); overrides != entry.end()) {
    if (instance) ApplyOverrides(*object, *overrides, file, scope);
    else Report(where, "\"overrides\" apply only to a prefab instance (an entry with \"prefab\")");
  }
  return object;
}

// The instance's own members, components and children are applied by the caller, on top of
// the prefab's root.
Object* SceneBuild::BuildInstanceRoot(const Json& entry, Object* parent, const std::string& file, Scope& scope,
                                      int entryIndex, int depth) {
  const Where where{&file, parent, entryIndex};
  const Json& name = entry["prefab"];
  if (!name.is_string()) {
    Report(where, "\"prefab\" must be a prefab name, got " + JsonKindName(name));
    return nullptr;
  }
  const std::string* prefabName = SwappedPrefab(entry, name.get_ref<const std::string&>(), parent, scope);
  const PrefabSource* prefab = document_.FindPrefab(*prefabName);
  if (!prefab || !prefab->error.empty()) {
    Report(where, "prefab \"" + *prefabName + "\" cannot be used" + (prefab ? ": " + prefab->error : ""));
    return nullptr;
  }
  // Each placed prefab gets a scope of its own, so references written inside it resolve within
  // this copy. The deque keeps `scope` and `prefabName` valid when it grows.
  Scope& inner = scopes_.emplace_back();
  TakePrefabSwaps(entry, file, scope, inner);
  // Passes the same depth on, as the prefab's root takes the place of the entry: an instance at
  // level 3 has the prefab's children at level 4.
  Object* root = BuildEntry(prefab->root, parent, prefab->file, inner, entryIndex, depth);
  for (const auto& [path, swap] : inner.prefabSwaps) {
    // Without a root the build has already reported why, and a complaint about unmatched paths
    // would only follow from that.
    if (!swap.used && root) {
      Report(Where{swap.file, root, -1, nullptr, "overrides"}, "no prefab instance at path \"" + path + "\" to swap");
    }
  }
  return root;
}

// The prefab an instance entry places: its own, unless an override of an enclosing instance
// swaps the one at this path.
const std::string* SceneBuild::SwappedPrefab(const Json& entry, const std::string& prefab, Object* parent,
                                             Scope& scope) {
  // An entry that is the scope's root has no path below it to match; its swaps are passed on by
  // TakePrefabSwaps instead.
  if (!scope.root || scope.prefabSwaps.empty()) return &prefab;
  std::string path;
  // Builds the parent's path upwards, stopping short of the scope's root. With parent "Row"
  // directly under the root and an entry named "Bush", the key looked up is "Row/Bush".
  for (const Object* at = parent; at && at != scope.root; at = at->parent()) {
    path = path.empty() ? at->name() : at->name() + "/" + path;
  }
  const auto name = entry.find("name");
  const PrefabSource* original = document_.FindPrefab(prefab);
  // The object does not exist yet, so its name is worked out as the build would give it: the
  // entry's own name, else the one on the prefab's root entry. The prefab's name is the last
  // resort.
  const std::string own = name != entry.end() && name->is_string() ? name->get<std::string>()
                          : original && original->root.contains("name") && original->root["name"].is_string()
                              ? original->root["name"].get<std::string>()
                              : prefab;
  path = path.empty() ? own : path + "/" + own;
  auto swap = scope.prefabSwaps.find(path);
  if (swap == scope.prefabSwaps.end()) return &prefab;
  swap->second.used = true;
  return &swap->second.prefab;
}

// Swaps written on this entry apply inside the prefab it places; when the entry is itself the
// root of the enclosing scope (a prefab made of another prefab), the enclosing swaps apply to the
// same objects and win.
void SceneBuild::TakePrefabSwaps(const Json& entry, const std::string& file, Scope& outer, Scope& inner) {
  if (auto overrides = entry.find("overrides"); overrides != entry.end() && overrides->is_object()) {
    for (const auto& [path, body] : overrides->items()) {
      auto prefab = body.is_object() ? body.find("prefab") : body.end();
      // Only the "prefab" member of an override is taken here, as it must be known before the
      // instance is built. ApplyOverrides handles the rest afterwards and reports a "prefab" that
      // is not a text.
      if (prefab != body.end() && prefab->is_string()) inner.prefabSwaps[path] = {prefab->get<std::string>(), &file};
    }
  }
  if (outer.root) return;
  for (auto& [path, swap] : outer.prefabSwaps) {
    // Assigned after the entry's own swaps, so for the same path the enclosing one replaces it.
    inner.prefabSwaps[path] = swap;
    swap.used = true;  // reported, if unused, by the inner scope
  }
}

// One number for all three axes, or [x, y, z]; each within kMaxScale either side of 0.
void ReadScale(const Json& value, Transform& transform, ReadContext& reader) {
  static const FieldLimit limit = InRange(-SceneBuilder::kMaxScale, SceneBuilder::kMaxScale);
  Vec3 scale = transform.localScale();
  ReadWithinLimit(limit, value, reader, [&] {
    // A plain 2 gives (2, 2, 2); a value that is not a number goes to the Vec3 codec.
    if (!value.is_number()) return FieldCodec<Vec3>::Read(value, scale, reader);
    float uniform = scale.x;
    FieldCodec<float>::Read(value, uniform, reader);
    scale = Vec3(uniform);
  });
  transform.SetLocalScale(scale);
}

// Applies a name, tag, active flag or transform value at once, unlike component fields, which wait
// in a queue. A bad value here is therefore reported even if an override later sets a good one.
// Returns false only for a key it does not know; a known key with a bad value returns true after
// reporting, so callers do not complain twice.
bool SceneBuild::ApplyMember(Object& object, std::string_view key, const Json& value, const std::string& file,
                             Scope& scope) {
  const Where where{&file, &object, -1, nullptr, key};
  FieldReader reader(*this, where, &scope);
  Transform& transform = object.transform();
  if (key == "name") {
    if (value.is_string()) object.SetName(value.get<std::string>());
    else reader.Fail("expected a text, got " + JsonKindName(value));
  } else if (key == "active") {
    if (value.is_boolean()) object.SetActive(value.get<bool>());
    else reader.Fail("expected true or false, got " + JsonKindName(value));
  } else if (key == "tag") {
    if (value.is_string()) object.SetTag(value.get<std::string>());
    else reader.Fail("expected a text, got " + JsonKindName(value));
  } else if (key == "position") {
    Vec3 position = transform.localPosition();
    FieldCodec<Vec3>::Read(value, position, reader);
    transform.SetLocalPosition(position);
  } else if (key == "rotation") {
    Quat rotation = transform.localRotation();
    FieldCodec<Quat>::Read(value, rotation, reader);
    transform.SetLocalRotation(rotation);
  } else if (key == "scale") {
    ReadScale(value, transform, reader);
  } else {
    return false;
  }
  return true;
}

// ---- Components and fields ----------------------------------------------------------------------

void SceneBuild::AddComponents(Object& object, const Json& list, const std::string& file, Scope& scope) {
  const Where where{&file, &object};
  if (!list.is_array()) {
    Report(Where{&file, &object, -1, nullptr, "components"}, "expected a list of components, got " + JsonKindName(list));
    return;
  }
  for (const Json& entry : list) {
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      Report(where, "a component is written {\"type\": \"<Type>\", \"<field>\": value, ...}");
      continue;
    }
    const TypeInfo* info = TypeRegistry::Global().Find(type->get_ref<const std::string&>());
    if (!info) {
      Report(where, "unknown component type \"" + type->get<std::string>() + "\"");
      continue;
    }
    // Some registered types have no factory; they can be found by name but not made from an entry.
    if (!info->create) {
      Report(where, "component type " + info->name + " cannot be made from a scene file");
      continue;
    }
    Component& component = object.AddComponent(*info);
    // Remembered now and checked in ApplyRules, when values and references are in place.
    // Components of templates built later join the same list.
    if (!info->rules.empty()) ruled_.push_back({&component, &file});
    AssignFields(component, entry, file, scope, FieldKeys::ComponentEntry);
  }
}

// In a component entry "type" names the component, so a field that is itself called "type" is
// written inside a nested "fields" object there: {"type": "FruitSlot", "fields": {"type": "Apple"}}.
void SceneBuild::AssignFields(Component& component, const Json& values, const std::string& file, Scope& scope,
                              FieldKeys keys) {
  for (const auto& [key, value] : values.items()) {
    if (keys == FieldKeys::ComponentEntry && key == "type") continue;
    // A type with a field really called "fields" keeps it as an ordinary field, and the nested
    // form is then not available for that type.
    if (keys == FieldKeys::ComponentEntry && key == "fields" && !component.type().FindField("fields")) {
      if (!value.is_object()) {
        Report(Where{&file, &component.object(), -1, &component.type(), "fields"},
               "expected {\"<field>\": value, ...}, got " + JsonKindName(value));
        continue;
      }
      AssignFields(component, value, file, scope, FieldKeys::FieldsOnly);
      continue;
    }
    const FieldInfo* field = component.type().FindField(key);
    if (!field) {
      Report(Where{&file, &component.object(), -1, &component.type()}, "unknown field \"" + key + "\"");
      continue;
    }
    const PendingField pending{&component, field, &value, &file, &scope};
    // If a prefab's value sits in slot 3 and an override writes the same field, slot 3 is replaced
    // with the new value, file and scope. The prefab's value is then not read at all, so neither
    // its errors nor its references appear.
    auto [slot, added] = fieldSlots_.try_emplace({&component, field}, fields_.size());
    if (added) fields_.push_back(pending);
    else fields_[slot->second] = pending;
  }
}

void SceneBuild::ApplyOverrides(Object& instance, const Json& overrides, const std::string& file, Scope& scope) {
  if (!overrides.is_object()) {
    Report(Where{&file, &instance, -1, nullptr, "overrides"},
           "expected {\"<path inside the prefab>\": {...}}, got " + JsonKindName(overrides));
    return;
  }
  for (const auto& [path, body] : overrides.items()) {
    Object* target = instance.Find(path);
    if (!target) {
      Report(Where{&file, &instance, -1, nullptr, "overrides"}, "no object at path \"" + path + "\" inside the prefab");
      continue;
    }
    const Where where{&file, target};
    if (!body.is_object()) {
      Report(where, "an override is written {\"position\": ..., \"<Type>\": {\"<field>\": value}}");
      continue;
    }
    for (const auto& [key, value] : body.items()) {
      if (key == "prefab") {
        if (!value.is_string()) Report(where, "\"prefab\" must be a prefab name, got " + JsonKindName(value));
        continue;  // swapped while the instance was built
      }
      if (IsStructuralMember(key)) {
        Report(where, "\"" + key + "\" cannot be overridden; add it on the instance entry");
        continue;
      }
      // Object members are tried first, so a key such as "position" or "tag" means the object's
      // own; other keys are taken as component type names.
      if (ApplyMember(*target, key, value, file, scope)) continue;
      Component* component = target->GetComponentByTypeName(key);
      if (!component) {
        Report(where, TypeRegistry::Global().Find(key) ? "has no component " + key + " to override"
                                                       : "unknown member or component type \"" + key + "\"");
        continue;
      }
      if (!value.is_object()) {
        Report(Where{&file, target, -1, &component->type()}, "expected {\"<field>\": value, ...}, got " + JsonKindName(value));
        continue;
      }
      AssignFields(*component, value, file, scope, FieldKeys::FieldsOnly);
    }
  }
}

// Reads queued values in the order their fields were first written. Codecs may defer references
// here, so this has to finish before those are resolved.
void SceneBuild::ReadPendingFields() {
  for (; nextField_ < fields_.size(); ++nextField_) {
    const PendingField pending = fields_[nextField_];
    const Where where{pending.file, &pending.component->object(), -1, &pending.component->type(), pending.field->name};
    FieldReader reader(*this, where, pending.scope);
    // Caught per field, so the message names the exact field and the remaining values are still
    // read.
    try {
      pending.field->read(*pending.component, *pending.value, reader);
    } catch (const std::exception& failure) {
      reader.Fail(failure.what());
    }
  }
}

// ---- References -------------------------------------------------------------------------------

void SceneBuild::ResolveReferences() {
  // Index loop: building a template on first use defers more references.
  for (std::size_t i = 0; i < references_.size(); ++i) {
    // Moved out rather than referenced, because resolving may append to references_ and reallocate
    // it. The path views below point into this local copy.
    const PendingReference reference = std::move(references_[i]);
    std::string_view path = reference.path;
    std::string_view componentType;
    const std::size_t hash = path.rfind('#');
    // A '#' counts as the component separator only in the last path segment. "Door/Hinge#Lock"
    // gives the path "Door/Hinge" and type "Lock", while in "Row#2/Bush" the '#' stays part of a
    // name.
    if (hash != std::string_view::npos && path.find('/', hash) == std::string_view::npos) {
      componentType = path.substr(hash + 1);
      path = path.substr(0, hash);
      if (componentType.empty()) {
        Report(reference.where, "\"" + reference.path + "\" names no component type after '#'");
        continue;
      }
    }
    std::string error;
    if (Object* target = Resolve(reference, path, error)) {
      error = HideStaging(reference.bind(*target, componentType));
    }
    if (!error.empty()) Report(reference.where, error);
  }
}

// Asks each type's rules about the finished component. A rule answers with its refusal text, and
// an empty text means it is satisfied.
void SceneBuild::ApplyRules() {
  for (const auto& [component, file] : ruled_) {
    for (const ComponentRule& rule : component->type().rules) {
      const std::string refusal = HideStaging(rule.refusal(*component));
      if (refusal.empty()) continue;
      Report(Where{FileOfValue(*component, rule.field, file), &component->object(), -1, &component->type(), rule.field},
             refusal);
    }
  }
}

// The file the field's value was last written in (an override's, say), else the component's own.
const std::string* SceneBuild::FileOfValue(const Component& component, std::string_view fieldName,
                                           const std::string* componentFile) const {
  const FieldInfo* field = component.type().FindField(fieldName);
  const auto slot = field ? fieldSlots_.find({&component, field}) : fieldSlots_.end();
  // With no slot the field was not written and holds its code default, so the component's own file
  // is named. For a component from a prefab file whose field the scene overrides, the scene file
  // is named.
  return slot == fieldSlots_.end() ? componentFile : fields_[slot->second].file;
}

Object* SceneBuild::Resolve(const PendingReference& reference, std::string_view path, std::string& error) {
  Object* target = nullptr;
  if (path.starts_with(SceneDocument::kTemplatePrefix)) {
    const std::string_view rest = path.substr(SceneDocument::kTemplatePrefix.size());
    const std::size_t slash = rest.find('/');
    // For "prefab:Bush/Fruit", `rest` is "Bush/Fruit": the template "Bush" is fetched or built,
    // then "Fruit" is looked up below its root. Without a slash the template's root is the target.
    Object* root = Template(std::string(rest.substr(0, slash)), error);
    if (!root) return nullptr;
    target = slash == std::string_view::npos ? root : root->Find(rest.substr(slash + 1));
  } else if (reference.scope->scene) {
    // Only a scene refuses an empty path. In a prefab's scope it reaches the lookup below and
    // stands for the prefab's root.
    if (path.empty()) {
      error = "an empty path names no object; write null for none";
      return nullptr;
    }
    target = FindInScene(path);
  } else {
    target = reference.scope->root->Find(path);
  }
  if (!target) error = "no object at path \"" + std::string(path) + "\"";
  return target;
}

// Splits "Yard/Tree" into the root "Yard" and the rest "Tree". Only the first root with that name
// is searched, so a later root of the same name cannot be reached. The template store is skipped
// because it is not part of the authored scene.
Object* SceneBuild::FindInScene(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* root : staging_->children()) {
    if (root == templates_ || root->name() != first) continue;
    return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

// A prefab named by "prefab:Name" is built once per scene under the inactive template store,
// so it never runs and World::Spawn copies it.
Object* SceneBuild::Template(const std::string& name, std::string& error) {
  if (auto it = templateRoots_.find(name); it != templateRoots_.end()) {
    // The build errors were reported on the first try; this gives each later reference an error of
    // its own.
    if (!it->second) error = "prefab \"" + name + "\" could not be built";
    return it->second;
  }
  const PrefabSource* prefab = document_.FindPrefab(name);
  if (!prefab || !prefab->error.empty()) {
    error = "no prefab \"" + name + "\"" + (prefab ? " (" + prefab->error + ")" : "");
    return nullptr;
  }
  if (!templates_) {
    // Made on first use, so a scene without template references has no store. Being inactive, it
    // keeps the templates below it from running.
    templates_ = &world_.CreateObject(std::string(SceneBuilder::kTemplateStoreName), staging_);
    templates_->SetActive(false);
  }
  Scope& scope = scopes_.emplace_back();
  // Template roots sit one level below the scene's roots, under the template store.
  Object* root = BuildEntry(prefab->root, templates_, prefab->file, scope, 0, 2);
  // Recorded before any of the template's references are resolved, so a template that refers to
  // itself finds this root instead of being built again.
  templateRoots_[name] = root;
  // The scene's pass over the queue is already over, so the template's values are read here.
  // References they defer are picked up by the loop in ResolveReferences that led to this call.
  ReadPendingFields();
  if (!root) error = "prefab \"" + name + "\" could not be built";
  return root;
}

// ---- Messages ---------------------------------------------------------------------------------

std::string SceneBuild::ShownPath(const Object& object) const {
  std::string path = object.Path();
  const std::string staged = std::string(SceneBuilder::kStagingName) + "/";
  if (path.starts_with(staged)) path.erase(0, staged.size());
  return path;
}

std::string SceneBuild::Describe(const Where& where) const {
  std::string path;
  // The staging object is not something an author wrote, so an entry directly below it is shown by
  // index alone: a nameless third entry reads "objects[2]", and a nameless first child of "Yard"
  // reads "Yard/children[0]".
  const Object* object = where.object == staging_ ? nullptr : where.object;
  if (where.entryIndex < 0) path = object ? ShownPath(*object) : "?";
  else if (object) path = ShownPath(*object) + "/children[" + std::to_string(where.entryIndex) + "]";
  else path = "objects[" + std::to_string(where.entryIndex) + "]";
  std::string text = *where.file + ": object \"" + path + "\"";
  if (where.component) text += ", component " + where.component->name;
  if (!where.field.empty()) text += ", field \"" + std::string(where.field) + "\"";
  return text;
}

// Adding a message is also what makes Stage fail, so anything reported here blocks the commit;
// there is no milder level.
void SceneBuild::Report(const Where& where, std::string_view message) {
  errors_.push_back(Describe(where) + ": " + std::string(message));
}

}  // namespace

// Replaces the world's scene with the document's and returns true, or appends messages to `errors`
// and leaves the existing scene objects in place. A document with errors of its own is turned down
// before anything is staged.
bool SceneBuilder::Build(const SceneDocument& document, std::vector<std::string>& errors,
                         const std::function<void()>& onReplaced) {
  if (!document.ok()) {
    errors.insert(errors.end(), document.errors().begin(), document.errors().end());
    return false;
  }
  SceneBuild build(world_, document, errors);
  if (!build.Stage()) {
    build.Discard();
    return false;
  }
  build.Commit(onReplaced);
  return true;
}

// Goes through the same staging as Build, so it finds the same errors, but discards the tree in
// either case. It still creates and destroys objects in the world while it runs.
bool SceneBuilder::Check(const SceneDocument& document, std::vector<std::string>& errors) {
  if (!document.ok()) {
    errors.insert(errors.end(), document.errors().begin(), document.errors().end());
    return false;
  }
  SceneBuild build(world_, document, errors);
  const bool ok = build.Stage();
  build.Discard();
  return ok;
}

}  // namespace engine
