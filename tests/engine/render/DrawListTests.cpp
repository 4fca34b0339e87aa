/*
 * Checks how a draw list turns a scene into instance groups, shadow blobs, a light and particle
 * discs. Most tests place renderers with Add, adjust them through the returned reference, call
 * Build and then read the list; after a later change to the world, Build runs again before the
 * list is read. The fixture's camera decides what is in view and how large things appear. The last
 * test leaves the list aside and checks that a render scene finds components older than itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestSupport.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace engine {
namespace {

class DrawListTest : public test::RenderWorldTest {
 protected:
  DrawListTest() {
    // Camera above and behind the origin, looking at it.
    Object& eye = world.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPositionAndRotation({0, 6, -10}, LookRotation(Vec3(0, -6, 10)));
    camera = &eye.AddComponent<Camera>();
  }

  // The object is named after its mesh. Changes made through the returned reference must come
  // before Build to show in the list.
  MeshRenderer& Add(const std::string& mesh, const std::string& material, const Vec3& position,
                    const Vec3& scale = Vec3(1.0f)) {
    Object& object = world.CreateObject(mesh);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = Load<Mesh>(mesh);
    renderer.SetMaterial(Load<Material>(material));
    return renderer;
  }

  void Build() { list.Build(scene, *camera, {1280.0f, 720.0f}); }

  // Returns the first match, or null if nothing draws that mesh, so it suits tests where a mesh
  // forms a single group.
  const DrawGroup* GroupOf(const std::string& mesh) const {
    for (const DrawGroup* group : list.groups()) {
      if (group->mesh->name == mesh) return group;
    }
    return nullptr;
  }

  Camera* camera = nullptr;
  DrawList list;
};

TEST_F(DrawListTest, RenderersOfOneMeshShareOneGroupWithTheirOwnColours) {
  Add("Box", "FenceWood", {0, 0, 0});
  Add("Box", "FruitOrange", {1, 0, 0});
  MeshRenderer& tinted = Add("Box", "FenceWood", {2, 0, 0});
  // material() gives this renderer its own copy, so the shared FenceWood keeps its colour. The
  // three boxes still form one group because colour is stored per instance.
  tinted.material().color = Color(1, 0, 0, 1);
  Add("Sphere", "FruitApple", {0, 1, 0});
  Build();

  ASSERT_EQ(list.groups().size(), 2u);
  const DrawGroup* boxes = GroupOf("Box");
  ASSERT_NE(boxes, nullptr);
  ASSERT_EQ(boxes->instances.size(), 3u);
  // Instances keep the order in which the renderers were added, so index 2 is the tinted box.
  EXPECT_EQ(boxes->instances[2].color, Color(1, 0, 0, 1));
  EXPECT_EQ(boxes->instances[1].color, Load<Material>("FruitOrange")->color);
  // glm stores matrices by column, and column 3 holds the translation.
  EXPECT_EQ(Vec3(boxes->instances[1].model[3]), Vec3(1, 0, 0));
  EXPECT_EQ(list.instanceCount(), 4u);
}

TEST_F(DrawListTest, SmallFarRoundThingsDrawTheirCoarseStandIn) {
  // This point lies on the camera's line of sight, 150 units out, so the small things stay in the
  // middle of the view and are not culled.
  const Vec3 far = Vec3(0, 6, -10) + Normalized(Vec3(0, -6, 10)) * 150.0f;
  Add("Sphere", "FruitApple", {0, 0, 0});
  Add("Sphere", "FruitApple", far, Vec3(0.3f));
  Add("Box", "White", far, Vec3(0.3f));  // boxes have no stand-in
  Build();
  const Mesh& sphere = *Load<Mesh>("Sphere").asset;
  ASSERT_TRUE(sphere.lowDetail);
  EXPECT_LT(sphere.lowDetail->triangleCount(), sphere.triangleCount() / 2);
  std::vector<const Mesh*> meshes;
  for (const DrawGroup* group : list.groups()) {
    EXPECT_EQ(group->instances.size(), 1u);
    meshes.push_back(group->mesh);
  }
  EXPECT_EQ(std::count(meshes.begin(), meshes.end(), &sphere), 1);
  EXPECT_EQ(std::count(meshes.begin(), meshes.end(), sphere.lowDetail.get()), 1);
  EXPECT_EQ(meshes.size(), 3u);
}

TEST_F(DrawListTest, TheGroundIsDrawnAfterTheSolidThingsStandingOnIt) {
  // The plane is added first, so the order checked below cannot come from the order of adding.
  Add("Plane", "Grass", {0, 0, 0}, {20, 1, 20});
  Add("Box", "White", {0, 0.5f, 0});
  Build();
  ASSERT_EQ(list.groups().size(), 2u);
  EXPECT_EQ(list.groups()[0]->mesh->name, "Box");
  EXPECT_EQ(list.groups()[1]->mesh->name, "Plane");
}

TEST_F(DrawListTest, HiddenInactiveDestroyedAndOutOfViewRenderersAreLeftOut) {
  Add("Box", "White", {0, 0, 0});
  Add("Box", "White", {1, 0, 0}).visible = false;
  Add("Box", "White", {2, 0, 0}).object().SetActive(false);
  world.Destroy(Add("Box", "White", {3, 0, 0}).object());
  Add("Box", "White", {0, 0, -30});  // behind the camera
  Build();
  ASSERT_EQ(list.groups().size(), 1u);
  EXPECT_EQ(list.groups()[0]->instances.size(), 1u);
  // Only the box behind the camera counts as culled. The hidden, inactive and destroyed ones drop
  // out without being counted.
  EXPECT_EQ(list.culledCount(), 1u);
}

TEST_F(DrawListTest, SeeThroughGroupsComeAfterOpaqueOnesAndUnlitIsMarked) {
  // The glass is added first and must still end up last, behind both opaque groups.
  Add("Cylinder", "BottleGlass", {0, 0, 0});
  Add("Sphere", "ShopLight", {1, 0, 0});
  Add("Box", "Grass", {2, 0, 0});
  Build();
  ASSERT_EQ(list.groups().size(), 3u);
  EXPECT_FALSE(list.groups()[0]->transparent);
  EXPECT_FALSE(list.groups()[1]->transparent);
  EXPECT_TRUE(list.groups()[2]->transparent);
  // The fourth component of emission carries the unlit mark: 1 for unlit, 0 for lit.
  EXPECT_EQ(GroupOf("Sphere")->instances[0].emission.w, 1.0f);
  EXPECT_EQ(GroupOf("Box")->instances[0].emission.w, 0.0f);
}

TEST_F(DrawListTest, CastersGetASoftShadowOnTheGroundBelowThem) {
  // The ground lies at 0.5 rather than 0, so a shadow at 0.5 shows that its height was taken from
  // the plane. The plane is 1 wide and scaled by 20, so it ends at x = 10 and the box at x = 30
  // has no ground below it.
  Add("Plane", "Grass", {0, 0.5f, 0}, {20, 1, 20});
  Add("Box", "White", {0, 1.0f, 0});                    // resting on the ground
  Add("Sphere", "White", {3, 3.0f, 0});                 // floating 2 m up
  Add("Box", "White", {-3, 1.0f, 0}).castShadow = false;
  Add("Box", "White", {30, 1.0f, 0});                   // off the ground's edge
  Build();
  ASSERT_EQ(list.shadows().size(), 2u);
  const ShadowBlob& resting = list.shadows()[0];
  const ShadowBlob& floating = list.shadows()[1];
  EXPECT_EQ(resting.center.y, 0.5f);
  EXPECT_EQ(floating.center.y, 0.5f);
  // Below the caster, nudged a little away from the sun; the higher, the further.
  const Vec2 sunward = -Vec2(list.light().direction.x, list.light().direction.z);
  const Vec2 restingShift = Vec2(resting.center.x, resting.center.z);
  // Subtracting the sphere's own x of 3 leaves just the shift caused by the light.
  const Vec2 floatingShift = Vec2(floating.center.x - 3.0f, floating.center.z);
  // A negative product with the direction towards the sun means the shadow moved away from it.
  EXPECT_LT(glm::dot(restingShift, sunward), 0.0f);
  EXPECT_LT(glm::length(restingShift), 0.3f);
  EXPECT_GT(glm::length(floatingShift), glm::length(restingShift));
  EXPECT_LT(glm::length(floatingShift), 1.5f);
  EXPECT_GT(resting.strength, floating.strength);
  EXPECT_GT(floating.radii.x, 0.5f) << "higher casters spread wider";
  EXPECT_GE(resting.radii.x, 0.5f);
}

TEST_F(DrawListTest, TheCastingPartsOfOneSmallThingShareOneShadow) {
  // A figure of three parts under one root, and a fence of posts spread along 12 m.
  Object& figure = world.CreateObject("Figure");
  figure.transform().SetPosition({-2, 0, 0});
  for (float height : {0.3f, 0.9f, 1.5f}) {
    MeshRenderer& part = Add("Box", "White", {0, height, 0}, {0.4f, 0.5f, 0.3f});
    // With false the part keeps its local position, so x = 0 becomes x = -2 in the world, under
    // the figure. The count below looks for the shadow there.
    part.object().SetParent(&figure, false);
  }
  Object& fence = world.CreateObject("Fence");
  // The posts stand at x = -6, -2, 2 and 6, too far apart to be merged, so each has its own
  // shadow: four plus one for the figure makes five.
  for (int i = 0; i < 4; ++i) Add("Box", "FencePost", {-6.0f + 4.0f * i, 0.5f, 4}, {0.2f, 1, 0.2f}).object().SetParent(&fence);
  Build();
  ASSERT_EQ(list.shadows().size(), 5u);
  int underFigure = 0;
  for (const ShadowBlob& blob : list.shadows()) {
    // One post also stands at x = -2, but its z of 4 keeps it out of this count.
    if (std::abs(blob.center.x + 2.0f) < 1.0f && std::abs(blob.center.z) < 1.0f) ++underFigure;
  }
  EXPECT_EQ(underFigure, 1);
}

TEST_F(DrawListTest, AnythingLyingFlatIsGroundAndCastsNothing) {
  Add("Cylinder", "SoilPath", {0, 0.25f, 0}, {3, 0.02f, 3});  // a squashed disc of soil
  Add("Sphere", "White", {0, 0.8f, 0});
  Add("Quad", "White", {2, 1, 0});  // standing up: neither ground nor caster
  Build();
  ASSERT_EQ(list.shadows().size(), 1u);
  // The disc is 1 high before scaling, so its top is at 0.25 + 0.02 / 2 = 0.26, and the sphere's
  // shadow lies on that top.
  EXPECT_NEAR(list.shadows()[0].center.y, 0.26f, 1e-5f);
}

TEST_F(DrawListTest, WithoutGroundShadowsFallOnZeroAndTheLightComesFromTheScene) {
  Add("Box", "White", {0, 0.5f, 0});
  Object& sun = world.CreateObject("Sun");
  sun.transform().SetRotation(LookRotation(Vec3(0, -1, 1)));
  Light& light = sun.AddComponent<Light>();
  light.intensity = 0.5f;
  light.color = Color(1, 1, 1, 1);
  Build();
  ASSERT_EQ(list.shadows().size(), 1u);
  EXPECT_EQ(list.shadows()[0].center.y, 0.0f);
  // The light shines along its object's forward direction, normalised.
  EXPECT_LT(glm::length(list.light().direction - Normalized(Vec3(0, -1, 1))), 1e-5f);
  // Intensity is already multiplied into the colour: 1 * 0.5 in each channel.
  EXPECT_EQ(list.light().color, Vec3(0.5f));
}

TEST_F(DrawListTest, LiveParticlesBecomeDiscsOfTheirCurrentColour) {
  Object& emitter = world.CreateObject("Splash");
  ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
  // With automatic play off, the burst comes only from the Play call below.
  particles.playOnBegin = false;
  particles.burstCount = 5;
  particles.size = 0.3f;
  particles.Play();
  Build();
  ASSERT_EQ(list.particles().size(), 5u);
  EXPECT_EQ(list.particles()[0].size, 0.3f);
  // No time passes between Play and Build, so the particles still have their starting colour.
  EXPECT_EQ(list.particles()[0].color, particles.colorStart);
  // The particles are still within their burst, but an inactive emitter adds none of them to the
  // next list.
  emitter.SetActive(false);
  Build();
  EXPECT_TRUE(list.particles().empty());
}

TEST_F(DrawListTest, ComponentsEnabledBeforeAttachAreListedToo) {
  World other;
  other.assets().SetRoot(JY_RENDER_FIXTURES_DIR);
  RegisterRenderAssets(other.assets());
  MeshRenderer& early = other.CreateObject("Early").AddComponent<MeshRenderer>();
  // Declared after the world, so it is destroyed first, while the world it is attached to still
  // exists.
  RenderScene late;
  late.Attach(other);
  ASSERT_EQ(late.renderers().size(), 1u);
  EXPECT_EQ(late.renderers()[0].get(), &early);
  // Attaching must also follow later changes: switching the object off takes its renderer out of
  // the list.
  early.object().SetActive(false);
  EXPECT_TRUE(late.renderers().empty());
}

}  // namespace
}  // namespace engine
