#pragma once
// Assets are named (a mesh, a material, a sprite, a clip) and loaded once through a loader that
// the layer owning that kind registers. Scene files refer to them by name.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

template <class A>
struct AssetRef {
  std::string name;
  std::shared_ptr<A> asset;

  A* get() const { return asset.get(); }
  A* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset == b.asset; }
};

class AssetLibrary {
 public:
  template <class A>
  using Loader = std::function<std::shared_ptr<A>(AssetLibrary& library, std::string_view name, std::string& error)>;

  // The folder holding scenes/, prefabs/, audio/, sprites/ ...
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& root() const { return root_; }

  template <class A>
  void SetLoader(std::string kindName, Loader<A> loader) {
    Kind& kind = kinds_[std::type_index(typeid(A))];
    kind.name = std::move(kindName);
    kind.load = [loader = std::move(loader)](AssetLibrary& library, std::string_view name, std::string& error) {
      return std::static_pointer_cast<void>(loader(library, name, error));
    };
    kind.cache.clear();
  }

  template <class A>
  bool HasLoader() const {
    return kinds_.count(std::type_index(typeid(A))) != 0;
  }

  // Loads (or returns the cached) asset; on failure returns null and says why in `error`.
  template <class A>
  std::shared_ptr<A> Load(std::string_view name, std::string& error) {
    return std::static_pointer_cast<A>(LoadErased(std::type_index(typeid(A)), name, error));
  }

  // Registers an asset made in code (such as a procedural mesh) under a name.
  template <class A>
  void Add(std::string name, std::shared_ptr<A> asset) {
    kinds_[std::type_index(typeid(A))].cache[std::move(name)] = std::move(asset);
  }

  void ClearCache();

 private:
  struct Kind {
    std::string name;
    std::function<std::shared_ptr<void>(AssetLibrary&, std::string_view, std::string&)> load;
    std::map<std::string, std::shared_ptr<void>, std::less<>> cache;
  };
  std::shared_ptr<void> LoadErased(std::type_index type, std::string_view name, std::string& error);

  std::filesystem::path root_;
  std::map<std::type_index, Kind> kinds_;
};

}  // namespace engine
