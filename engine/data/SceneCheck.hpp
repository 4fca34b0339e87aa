#pragma once
// `juiceyard --check-scenes`: every scene of the build list is built into a scratch world (types,
// fields, references and assets all checked) and thrown away again; no hook runs.
#include <filesystem>
#include <string>

namespace engine {

class World;

// Stops at the first bad scene. `report` gets one line per scene checked and the errors of the
// bad one. The scratch world needs the asset loaders the scenes use.
bool CheckAllScenes(World& scratchWorld, const std::filesystem::path& assetsRoot, std::string& report);

}  // namespace engine
