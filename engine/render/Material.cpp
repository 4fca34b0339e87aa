/*
 * Turns a JSON object of named entries into shared materials and supplies the grey fallback.
 * ParseLibrary gives each entry a new Material and its own MaterialReadContext, which holds the
 * first failure so that it can be reported with the file and entry. The first bad entry ends the
 * read.
 */
#include "engine/render/Material.hpp"

namespace engine {

namespace {
// Collects the first failure while one materials entry is read.
class MaterialReadContext : public ReadContext {
 public:
  void Fail(std::string message) override {
    if (error.empty()) error = std::move(message);
  }
  void DeferReference(std::string path, Binder) override { Fail("a material cannot refer to \"" + path + "\""); }
  // Materials name no assets; an empty library answers any lookup with "unknown".
  AssetLibrary& assets() override { return none_; }

  std::string error;

 private:
  AssetLibrary none_;
};
}  // namespace

void Material::Describe(RecordBuilder<Material>& record) {
  record.Field("color", &Material::color);
  record.Field("emission", &Material::emission);
  record.Field("unlit", &Material::unlit);
}

// Entries stored before a failure stay in `out`, and a name already there is replaced.
bool Material::ParseLibrary(const Json& json, const std::string& fileLabel,
                            std::map<std::string, std::shared_ptr<Material>, std::less<>>& out,
                            std::string& error) {
  if (!json.is_object()) {
    error = fileLabel + ": expected an object mapping material names to {\"color\": ...}";
    return false;
  }
  for (const auto& [name, entry] : json.items()) {
    auto material = std::make_shared<Material>();
    // The name comes from the key, as Describe registers no name field.
    material->name = name;
    MaterialReadContext context;
    FieldCodec<Material>::Read(entry, *material, context);
    if (!context.error.empty()) {
      error = fileLabel + ": material \"" + name + "\": " + context.error;
      return false;
    }
    out[name] = std::move(material);
  }
  return true;
}

// Built once on the first call; the reference stays valid until the program ends.
const Material& Material::Default() {
  static const Material fallback = [] {
    Material material;
    material.name = "Default";
    material.color = Color(0.85f, 0.85f, 0.85f, 1.0f);
    return material;
  }();
  return fallback;
}

}  // namespace engine
