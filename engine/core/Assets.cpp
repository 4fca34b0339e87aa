/*
 * Looks up assets by type and name, loading them through their kind's loader at first use and
 * keeping them in that kind's cache.
 */
#include "engine/core/Assets.hpp"

namespace engine {

std::shared_ptr<void> AssetLibrary::LoadErased(std::type_index type, std::string_view name, std::string& error) {
  auto kindIt = kinds_.find(type);
  if (kindIt == kinds_.end()) {
    error = "no loader for assets of this kind (\"" + std::string(name) + "\")";
    return nullptr;
  }
  Kind& kind = kindIt->second;
  if (auto cached = kind.cache.find(name); cached != kind.cache.end()) return cached->second;
  if (!kind.load) {
    error = "unknown " + (kind.name.empty() ? std::string("asset") : kind.name) + " \"" + std::string(name) + "\"";
    return nullptr;
  }
  std::string loadError;
  // The loader may load other assets through the library; kind stays valid meanwhile, as std::map
  // never moves its entries.
  std::shared_ptr<void> asset = kind.load(*this, name, loadError);
  if (!asset) {
    error = "unknown " + kind.name + " \"" + std::string(name) + "\"" + (loadError.empty() ? "" : ": " + loadError);
    return nullptr;
  }
  kind.cache.emplace(std::string(name), asset);
  return asset;
}

void AssetLibrary::ClearCache() {
  for (auto& [type, kind] : kinds_) {
    // Assets added to a kind without a loader could not be loaded again, so they stay.
    if (kind.load) kind.cache.clear();
  }
}

}  // namespace engine
