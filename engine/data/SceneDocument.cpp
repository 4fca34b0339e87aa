#include "engine/data/SceneDocument.hpp"

#include <algorithm>

#include "engine/data/JsonFile.hpp"
#include "engine/data/SceneList.hpp"

namespace engine {

namespace {

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// The name an entry will carry; for a prefab instance without one, the prefab's.
std::string EntryName(const Json& entry) {
  if (auto it = entry.find("name"); it != entry.end() && it->is_string()) return it->get<std::string>();
  if (auto it = entry.find("prefab"); it != entry.end() && it->is_string()) return it->get<std::string>();
  return "?";
}

bool IsPrefabName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

std::shared_ptr<const PrefabSource> ReadPrefab(const std::filesystem::path& assetsRoot, std::string_view name) {
  auto source = std::make_shared<PrefabSource>();
  source->name = std::string(name);
  const std::filesystem::path path = assetsRoot / "prefabs" / (source->name + ".json");
  source->file = path.generic_string();
  std::string error;
  if (!ReadJsonFile(path, source->file, source->root, error)) {
    source->error = error;
  } else if (!source->root.is_object()) {
    source->error = source->file + ": expected the prefab's root object { \"name\": ... }";
  }
  return source;
}

}  // namespace

std::shared_ptr<const PrefabSource> PrefabCache::Get(const std::filesystem::path& assetsRoot, std::string_view name) {
  const std::string key = (assetsRoot / "prefabs" / (std::string(name) + ".json")).generic_string();
  std::lock_guard lock(mutex_);
  auto& source = sources_[key];
  if (!source) source = ReadPrefab(assetsRoot, name);
  return source;
}

std::shared_ptr<const SceneDocument> SceneDocumentCache::Get(const std::filesystem::path& assetsRoot,
                                                             std::string_view sceneName, PrefabCache& prefabs) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = documents_.find(sceneName); it != documents_.end()) return it->second;
  }
  // Read outside the lock: reading takes long, and two reads of one scene give the same document.
  auto document = std::make_shared<const SceneDocument>(SceneDocument::Load(assetsRoot, sceneName, &prefabs));
  // A scene with a fault is read again next time, in case its file has been mended.
  if (!document->ok()) return document;
  std::lock_guard lock(mutex_);
  return documents_.try_emplace(std::string(sceneName), document).first->second;
}

void SceneDocumentCache::Forget(std::string_view sceneName) {
  std::lock_guard lock(mutex_);
  if (auto it = documents_.find(sceneName); it != documents_.end()) documents_.erase(it);
}

SceneDocument SceneDocument::Load(const std::filesystem::path& assetsRoot, std::string_view sceneName,
                                  PrefabCache* prefabs) {
  SceneDocument document;
  document.assetsRoot_ = assetsRoot;
  document.cache_ = prefabs;
  document.sceneName_ = std::string(sceneName);
  document.file_ = (assetsRoot / "scenes" / (document.sceneName_ + ".json")).generic_string();
  if (!SceneList::IsSceneName(sceneName)) {
    document.errors_.push_back("\"" + document.sceneName_ + "\" is not a scene name; no file outside " +
                               (assetsRoot / "scenes").generic_string() + " is read");
    return document;
  }
  Json text;
  std::string error;
  if (!ReadJsonFile(assetsRoot / "scenes" / (document.sceneName_ + ".json"), document.file_, text, error)) {
    document.errors_.push_back(error);
    return document;
  }
  if (!text.is_object() || !text.contains("objects") || !text["objects"].is_array()) {
    document.errors_.push_back(document.file_ + ": expected {\"objects\": [ ... ]} at the top");
    return document;
  }
  for (const auto& [key, value] : text.items()) {
    if (key != "objects") document.errors_.push_back(document.file_ + ": unknown member \"" + key + "\" at the top");
  }
  document.objects_ = std::move(text["objects"]);
  for (const Json& entry : document.objects_) document.ScanEntry(entry, document.file_, "", 1);
  document.ScanTemplates();
  return document;
}

const PrefabSource* SceneDocument::FindPrefab(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : it->second.source.get();
}

// Finds the prefabs an entry places and names; the builder reports everything else. `depth`
// counts the entry's level from its scene root (1), prefab contents included.
void SceneDocument::ScanEntry(const Json& entry, const std::string& file, const std::string& parentPath, int depth) {
  if (!entry.is_object()) return;
  const std::string path = JoinPath(parentPath, EntryName(entry));
  if (depth > kMaxObjectDepth) {
    errors_.push_back(file + ": object \"" + path + "\": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                      " levels (counting those inside prefabs)");
    return;
  }
  if (auto it = entry.find("prefab"); it != entry.end() && it->is_string()) {
    VisitInstance(it->get_ref<const std::string&>(), file, path, depth);
  }
  if (auto it = entry.find("components"); it != entry.end()) ScanValues(*it);
  if (auto it = entry.find("overrides"); it != entry.end()) {
    ScanValues(*it);
    ScanPrefabSwaps(*it, file, path, depth);
  }
  if (auto it = entry.find("children"); it != entry.end() && it->is_array()) {
    for (const Json& child : *it) ScanEntry(child, file, path, depth + 1);
  }
}

// An override may place another prefab at a nested instance's path; that prefab is read as the
// one it replaces would be.
void SceneDocument::ScanPrefabSwaps(const Json& overrides, const std::string& file, const std::string& path,
                                    int depth) {
  if (!overrides.is_object()) return;
  for (const auto& [inside, body] : overrides.items()) {
    auto prefab = body.is_object() ? body.find("prefab") : body.end();
    if (prefab == body.end() || !prefab->is_string()) continue;
    const int levels = static_cast<int>(std::count(inside.begin(), inside.end(), '/')) + (inside.empty() ? 0 : 1);
    VisitInstance(prefab->get_ref<const std::string&>(), file, JoinPath(path, inside), depth + levels);
  }
}

void SceneDocument::ScanValues(const Json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.starts_with(kTemplatePrefix)) {
      std::string_view name = std::string_view(text).substr(kTemplatePrefix.size());
      name = name.substr(0, std::min(name.find('/'), name.find('#')));
      templatesToScan_.emplace_back(name);
    }
  } else if (value.is_structured()) {
    for (const Json& element : value) ScanValues(element);
  }
}

void SceneDocument::VisitInstance(std::string_view name, const std::string& file, const std::string& path, int depth) {
  const std::string where = file + ": object \"" + path + "\": ";
  if (!IsPrefabName(name)) {
    errors_.push_back(where + "\"" + std::string(name) + "\" is not a prefab name");
    return;
  }
  if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
    std::string cycle;
    for (auto it = std::find(chain_.begin(), chain_.end(), name); it != chain_.end(); ++it) cycle += *it + " -> ";
    errors_.push_back(where + "prefab cycle: " + cycle + std::string(name));
    return;
  }
  PrefabEntry& prefab = Prefab(name);
  if (!prefab.source->error.empty()) {
    errors_.push_back(where + "prefab \"" + std::string(name) + "\" cannot be used: " + prefab.source->error);
    return;
  }
  VisitPrefab(prefab, depth);
}

// The prefab's root takes the place of the instance entry, at its depth.
void SceneDocument::VisitPrefab(PrefabEntry& prefab, int depth) {
  if (prefab.visit != Visit::NotYet) return;
  prefab.visit = Visit::InProgress;
  chain_.push_back(prefab.source->name);
  ScanEntry(prefab.source->root, prefab.source->file, "", depth);
  chain_.pop_back();
  prefab.visit = Visit::Done;
}

SceneDocument::PrefabEntry& SceneDocument::Prefab(std::string_view name) {
  if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
  PrefabEntry& prefab = prefabs_[std::string(name)];
  prefab.source = cache_ ? cache_->Get(assetsRoot_, name) : ReadPrefab(assetsRoot_, name);
  return prefab;
}

// Template prefabs are scanned once the instance tree is done, so a prefab naming a template of
// one of its own ancestors is not mistaken for a cycle. A template that cannot be read is only an
// error once a reference to it is resolved.
void SceneDocument::ScanTemplates() {
  while (!templatesToScan_.empty()) {
    const std::string name = std::move(templatesToScan_.back());
    templatesToScan_.pop_back();
    if (!IsPrefabName(name)) continue;
    PrefabEntry& prefab = Prefab(name);
    // A template is built under the template store, one level below the scene's roots.
    if (prefab.source->error.empty()) VisitPrefab(prefab, 2);
  }
}

}  // namespace engine
