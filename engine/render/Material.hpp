#pragma once
// How a surface looks: a colour (alpha below 1 draws it see-through), an optional glow and an
// unlit flag for things that should show their colour as is. Materials are named assets defined
// in assets/materials.json: {"Grass": {"color": "#7CC950"}, "Lamp": {"color": "#FFF3B0",
// "emission": "#FFC640", "unlit": true}}.
#include <map>
#include <memory>
#include <string>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Material {
 public:
  static void Describe(RecordBuilder<Material>& record);

  // Reads every material of a materials file; on failure says which entry and field is wrong,
  // naming `fileLabel`, and returns false.
  static bool ParseLibrary(const Json& json, const std::string& fileLabel,
                           std::map<std::string, std::shared_ptr<Material>, std::less<>>& out,
                           std::string& error);
  // What a renderer without a material draws with.
  static const Material& Default();

  bool IsTransparent() const { return color.a < 0.999f; }

  // Fields
  std::string name;
  Color color{1.0f};
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  bool unlit = false;
};

}  // namespace engine
