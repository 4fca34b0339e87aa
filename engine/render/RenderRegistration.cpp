/*
 * Connects the render layer to the engine's type registry and asset library. Each loader turns a
 * name into a shared asset, or returns null and puts the reason in `error`. Meshes are built in
 * code, clips are read from one file per name, and materials all come from a single file whose
 * parsed contents are kept between lookups. Both file-based loaders go through ReadJsonFile, so
 * unreadable and malformed files are reported in the same way.
 */
#include "engine/render/RenderRegistration.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/Assets.hpp"
#include "engine/core/BoundedJson.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/render/AnimationClip.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshPrimitives.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace engine {

namespace {

constexpr const char* kMaterialsFile = "materials.json";
constexpr const char* kAnimationsFolder = "animations";

// Reads a JSON file (comments allowed); on failure says why, naming `label`.
bool ReadJsonFile(const std::filesystem::path& path, const std::string& label, Json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + label + " (" + path.string() + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The bounded reader also turns a number beyond a double's range into an error, not a throw.
  std::string why;
  if (!ParseBoundedJson(text.str(), out, why, nullptr, true)) {
    error = label + " is not valid JSON: " + why;
    return false;
  }
  return true;
}

// Accepts a bare file stem such as "Walk". Empty names, names with a slash or backslash, and names
// starting with a dot ("../Walk", ".Walk") are refused, so the path built from the name stays
// directly inside the clip folder.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name.front() != '.';
}

// Joins the primitive names with commas for the error message, so it follows whatever
// PrimitiveMeshNames returns.
std::string KnownMeshes() {
  std::string list;
  for (std::string_view name : PrimitiveMeshNames()) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// The library parameter goes unused, since primitives need no file; it is there to match the
// signature the other loaders share.
std::shared_ptr<Mesh> LoadMesh(AssetLibrary&, std::string_view name, std::string& error) {
  auto mesh = CreatePrimitiveMesh(name);
  if (!mesh) error = "meshes are made by name: " + KnownMeshes();
  return mesh;
}

// The materials file is read once per assets root; every name is looked up in it.
class MaterialFileLoader {
 public:
  std::shared_ptr<Material> operator()(AssetLibrary& library, std::string_view name, std::string& error) {
    // A failed parse also counts as parsed, so a missing or broken file is not read again for each
    // name: every lookup returns the same stored error until the library's root changes.
    if (!state_->parsed || state_->root != library.root()) Parse(library.root());
    if (!state_->error.empty()) {
      error = state_->error;
      return nullptr;
    }
    auto found = state_->materials.find(name);
    if (found == state_->materials.end()) {
      error = std::string("not defined in ") + kMaterialsFile;
      return nullptr;
    }
    return found->second;
  }

 private:
  struct State {
    bool parsed = false;
    std::filesystem::path root;
    std::string error;
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  };

  // Replaces the contents of the shared state, not the pointer, so copies of the loader see the
  // new result. The reset also clears the previous error and materials, which would otherwise leak
  // into lookups under the new root.
  void Parse(const std::filesystem::path& root) {
    *state_ = State{};
    state_->parsed = true;
    state_->root = root;
    Json json;
    if (ReadJsonFile(root / kMaterialsFile, kMaterialsFile, json, state_->error)) {
      // Runs only when the file was read, because state_->error already holds the reason
      // otherwise. An error left by either step makes every lookup fail, even for materials
      // already in the map.
      Material::ParseLibrary(json, kMaterialsFile, state_->materials, state_->error);
    }
  }

  // Held by pointer so that copying this function object, as callable wrappers may do, shares one
  // parsed file instead of parsing it once per copy.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

std::shared_ptr<AnimationClip> LoadClip(AssetLibrary& library, std::string_view name, std::string& error) {
  if (!IsPlainName(name)) {
    error = "a clip is named by its file name in animations/, without folders";
    return nullptr;
  }
  // The label is the short path shown in messages; the file itself is opened under the library's
  // root. For "Walk" it reads animations/Walk.json.
  const std::string label = std::string(kAnimationsFolder) + "/" + std::string(name) + ".json";
  Json json;
  if (!ReadJsonFile(library.root() / kAnimationsFolder / (std::string(name) + ".json"), label, json, error)) {
    return nullptr;
  }
  return AnimationClip::Parse(json, std::string(name), label, error);
}

}  // namespace

// Makes the component types known to the global registry; a new render component that scenes
// should be able to load needs its line here.
void RegisterRenderTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<MeshRenderer>();
  registry.Register<Camera>();
  registry.Register<Light>();
  registry.Register<ParticleSystem>();
  registry.Register<Animator>();
}

void RegisterRenderAssets(AssetLibrary& assets) {
  assets.SetLoader<Mesh>("mesh", LoadMesh);
  assets.SetLoader<Material>("material", MaterialFileLoader());
  assets.SetLoader<AnimationClip>("animation clip", LoadClip);
}

}  // namespace engine
