/*
 * Checks the built-in meshes for size, normals and winding, then how Mesh keeps vertex colours,
 * identity and revision, and finally how meshes load by name. The primitive test walks over each
 * triangle of each named mesh, so a mistake in a single face is reported with its mesh and
 * triangle number.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.hpp"
#include "engine/render/MeshPrimitives.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {
namespace {

struct PrimitiveCase {
  const char* name;
  Vec3 size;
  bool flat;
  bool convex;  // encloses the origin, so every face points away from it
};

TEST(MeshPrimitives, EveryNamedPrimitiveIsValidFacetedAndSized) {
  // Sizes are full extents around a centre at the origin. The capsule is twice as tall as it is
  // wide, the plane has no height and the quad no depth.
  const PrimitiveCase cases[] = {
      {"Box", {1, 1, 1}, false, true},      {"RoundedBox", {1, 1, 1}, false, true}, {"Sphere", {1, 1, 1}, false, true},
      {"Cylinder", {1, 1, 1}, false, true}, {"Capsule", {1, 2, 1}, false, true},    {"Cone", {1, 1, 1}, false, true},
      {"Plane", {1, 0, 1}, true, false},    {"Quad", {1, 1, 0}, true, false},
  };
  // A primitive added to the names without a row here fails at this line, before any mesh is
  // checked.
  ASSERT_EQ(PrimitiveMeshNames().size(), std::size(cases));
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = CreatePrimitiveMesh(c.name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_GE(mesh->triangleCount(), 2u);
    EXPECT_EQ(mesh->IsFlat(), c.flat);
    const Vec3 size = mesh->boundsMax() - mesh->boundsMin();
    EXPECT_NEAR(size.x, c.size.x, 0.02f);
    EXPECT_NEAR(size.y, c.size.y, 0.02f);
    EXPECT_NEAR(size.z, c.size.z, 0.02f);
    EXPECT_LT(glm::length(mesh->boundsCenter()), 1e-4f);
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
      const Vec3 a = mesh->positions[mesh->indices[t * 3]], b = mesh->positions[mesh->indices[t * 3 + 1]],
                 c2 = mesh->positions[mesh->indices[t * 3 + 2]];
      // The first corner's normal stands for the whole triangle, as the faces are meant to be
      // flat.
      const Vec3 normal = mesh->normals[mesh->indices[t * 3]];
      ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f) << "triangle " << t;
      // The winding agrees with the normal (counter-clockwise from outside, left-handed).
      EXPECT_GT(glm::dot(glm::cross(c2 - a, b - a), normal), 0.0f) << "triangle " << t;
      if (c.convex) {
        // From an origin inside the shape, the triangle's centre gives the outward direction. Flat
        // meshes are left out because they pass through the origin, where this product would be
        // zero.
        EXPECT_GT(glm::dot(normal, (a + b + c2) / 3.0f), 0.0f) << "triangle " << t;
      }
    }
  }
}

TEST(MeshPrimitives, PlaneFacesUpAndQuadFacesTheCamera) {
  EXPECT_EQ(CreatePrimitiveMesh("Plane")->normals.front(), kUp);
  EXPECT_EQ(CreatePrimitiveMesh("Quad")->normals.front(), -kForward);
}

TEST(Mesh, PerVertexColoursStayAlignedWithVertices) {
  Mesh mesh;
  mesh.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  // The first colour arrives after three vertices without one. Those must be filled in as white,
  // and so must the three added later, or red would land on the wrong vertices: 0 to 2 white, 3 to
  // 5 red, 6 to 8 white.
  mesh.AddTriangle({0, 0, 1}, {0, 1, 1}, {1, 0, 1}, Color(1, 0, 0, 1));
  mesh.AddTriangle({0, 0, 2}, {0, 1, 2}, {1, 0, 2});
  mesh.MarkChanged();
  ASSERT_EQ(mesh.colors.size(), 9u);
  EXPECT_EQ(mesh.colors[0], Color(1.0f));
  EXPECT_EQ(mesh.colors[4], Color(1, 0, 0, 1));
  EXPECT_EQ(mesh.colors[8], Color(1.0f));
  EXPECT_EQ(mesh.Validate(), "");
  // Index 99 is beyond the nine vertices, and it also leaves ten indices, which is not a whole
  // number of triangles.
  mesh.indices.push_back(99);
  EXPECT_NE(mesh.Validate(), "");
}

TEST(Mesh, CopiesAreNewMeshesForGpuCaches) {
  auto box = CreatePrimitiveMesh("Box");
  Mesh copy = *box;
  // A cache keyed by id would otherwise give the copy the buffers of the box. The growing revision
  // tells it when to upload again.
  EXPECT_NE(copy.id(), box->id());
  EXPECT_EQ(copy.positions, box->positions);
  const auto revision = copy.revision();
  copy.MarkChanged();
  EXPECT_GT(copy.revision(), revision);
}

using MeshAssets = test::RenderWorldTest;

TEST_F(MeshAssets, MeshesLoadByNameOnceAndUnknownNamesNameTheChoices) {
  std::string error;
  auto first = world.assets().Load<Mesh>("RoundedBox", error);
  auto second = world.assets().Load<Mesh>("RoundedBox", error);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(world.assets().Load<Mesh>("Teapot", error));
  EXPECT_NE(error.find("unknown mesh \"Teapot\""), std::string::npos) << error;
  // Capsule was never asked for, so finding it shows that the message lists the known names.
  EXPECT_NE(error.find("Capsule"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
