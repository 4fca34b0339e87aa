#pragma once
// The procedural meshes scenes name: "Box", "RoundedBox", "Sphere", "Cylinder", "Capsule",
// "Cone", "Plane", "Quad". Low-poly and faceted. Each is centred on the origin and fits the unit
// cube (scale = size in metres), except the Capsule, which is 1 wide and 2 tall like a standing
// capsule collider. The Plane lies in XZ facing +y; the Quad lies in XY facing -z (towards a
// camera looking along +z).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace engine {

// Null when `name` is not one of PrimitiveMeshNames().
std::shared_ptr<Mesh> CreatePrimitiveMesh(std::string_view name);
const std::vector<std::string_view>& PrimitiveMeshNames();

}  // namespace engine
