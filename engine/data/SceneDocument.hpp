#pragma once
// The parsed text of one scene plus every prefab it places or names, recursively. Reading needs
// no World, so a scene can be parsed on a worker thread and built on the main one. The file
// format is described in engine/data/README.md.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace engine {

struct PrefabSource {
  std::string name;
  std::string file;   // as messages name it
  Json root;          // the prefab's root object entry
  std::string error;  // why the file could not be used; empty when it could
};

// Parsed prefab files kept from one scene load to the next, so a run reads each file once. The
// loading thread and the main one may share it.
class PrefabCache {
 public:
  // The prefab <assetsRoot>/prefabs/<name>.json, read now unless it was read before.
  std::shared_ptr<const PrefabSource> Get(const std::filesystem::path& assetsRoot, std::string_view name);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const PrefabSource>, std::less<>> sources_;  // by file
};

class SceneDocument;

// Scenes read without a fault, kept from one load to the next like the prefabs they place: a
// scene loaded again (the start scene before every level) is not read nor scanned again. The
// loading thread and the main one may share it.
class SceneDocumentCache {
 public:
  // The scene <assetsRoot>/scenes/<sceneName>.json, read now unless it was read before without a fault.
  std::shared_ptr<const SceneDocument> Get(const std::filesystem::path& assetsRoot, std::string_view sceneName,
                                           PrefabCache& prefabs);
  // Drops the kept scene (one that would not build, say), so the next Get reads the file again.
  void Forget(std::string_view sceneName);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> documents_;  // by scene name
};

class SceneDocument {
 public:
  // Reads <assetsRoot>/scenes/<sceneName>.json and the prefabs under <assetsRoot>/prefabs/; with
  // a cache, the prefabs it already holds are not read again.
  static SceneDocument Load(const std::filesystem::path& assetsRoot, std::string_view sceneName,
                            PrefabCache* prefabs = nullptr);

  // Queries
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::string& sceneName() const { return sceneName_; }
  const std::string& file() const { return file_; }
  // The scene's root object entries (a JSON list).
  const Json& objects() const { return objects_; }
  // Null when the scene never names the prefab.
  const PrefabSource* FindPrefab(std::string_view name) const;
  std::size_t prefabCount() const { return prefabs_.size(); }

  // Prefix "prefab:" of a reference to a prefab's template copy.
  static constexpr std::string_view kTemplatePrefix = "prefab:";
  // How deep objects may nest, counting those inside placed prefabs: each file's text is bounded
  // (kMaxJsonDepth), but prefabs placing prefabs could nest without end, and the walks over the
  // tree recurse once per level.
  static constexpr int kMaxObjectDepth = 100;

 private:
  enum class Visit { NotYet, InProgress, Done };
  struct PrefabEntry {
    std::shared_ptr<const PrefabSource> source;
    Visit visit = Visit::NotYet;
  };

  void ScanEntry(const Json& entry, const std::string& file, const std::string& parentPath, int depth);
  void ScanValues(const Json& value);
  void ScanPrefabSwaps(const Json& overrides, const std::string& file, const std::string& path, int depth);
  void VisitInstance(std::string_view name, const std::string& file, const std::string& path, int depth);
  void VisitPrefab(PrefabEntry& prefab, int depth);
  PrefabEntry& Prefab(std::string_view name);
  void ScanTemplates();

  std::filesystem::path assetsRoot_;
  PrefabCache* cache_ = nullptr;
  std::string sceneName_;
  std::string file_;
  Json objects_ = Json::array();
  std::map<std::string, PrefabEntry, std::less<>> prefabs_;
  std::vector<std::string> chain_;            // prefab instances being scanned, outermost first
  std::vector<std::string> templatesToScan_;  // prefabs named by "prefab:" references
  std::vector<std::string> errors_;
};

}  // namespace engine
