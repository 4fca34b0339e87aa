// Collider shapes: world bounds under placement and scale, shape changes at run time, and the
// field tables scenes are read with.
#include <functional>

#include "PhysicsTestScene.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine::test {
namespace {

// Writes one field as a scene file would, through the type's field table.
void ReadField(Component& component, const char* name, const Json& value) {
  // The least a field needs in order to be read: a failure becomes a test failure, references to
  // other objects are dropped, and the asset library is an empty one.
  class Reader : public ReadContext {
   public:
    void Fail(std::string message) override { ADD_FAILURE() << message; }
    void DeferReference(std::string, Binder) override {}
    AssetLibrary& assets() override { return library; }
    AssetLibrary library;
  } reader;
  const FieldInfo* field = component.type().FindField(name);
  // This leaves only ReadField, not the test that called it, which goes on with the field
  // unchanged and will most likely fail on its own check too.
  ASSERT_NE(field, nullptr) << name;
  field->read(component, value, reader);
}

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ColliderTest, BoundsFollowPlacementScaleAndShape) {
  struct Case {
    const char* name;
    std::function<Collider&(Object&)> add;
    Vec3 position;
    Vec3 eulerDegrees;
    Vec3 scale;
    Vec3 expectedCenter;
    // Half sizes, measured along the world's axes and not the shape's own, so turning a shape can
    // change them.
    Vec3 expectedExtents;
  };
  // Size (2, 4, 6) gives extents (1, 2, 3), and a quarter turn about y swaps x and z to (3, 2, 1).
  // In the off-centre case the centre (1, 0, 0) is first scaled to (2, 0, 0) and then turned to
  // (0, 0, -2). The flat capsule has a height of 0.2, less than its two radii together, so the
  // radius of 0.5 decides in each direction.
  const Case cases[] = {
      {"box", [](Object& o) -> Collider& { auto& b = o.AddComponent<BoxCollider>(); b.size = Vec3(2.0f, 4.0f, 6.0f); return b; },
       Vec3(1.0f, 2.0f, 3.0f), Vec3(0.0f), Vec3(1.0f), Vec3(1.0f, 2.0f, 3.0f), Vec3(1.0f, 2.0f, 3.0f)},
      {"box scaled", [](Object& o) -> Collider& { auto& b = o.AddComponent<BoxCollider>(); b.size = Vec3(2.0f, 4.0f, 6.0f); return b; },
       Vec3(0.0f), Vec3(0.0f), Vec3(2.0f, 1.0f, 0.5f), Vec3(0.0f), Vec3(2.0f, 2.0f, 1.5f)},
      {"box turned a quarter about y", [](Object& o) -> Collider& { auto& b = o.AddComponent<BoxCollider>(); b.size = Vec3(2.0f, 4.0f, 6.0f); return b; },
       Vec3(0.0f), Vec3(0.0f, 90.0f, 0.0f), Vec3(1.0f), Vec3(0.0f), Vec3(3.0f, 2.0f, 1.0f)},
      {"box off centre, scaled and turned",
       [](Object& o) -> Collider& { auto& b = o.AddComponent<BoxCollider>(); b.center = Vec3(1.0f, 0.0f, 0.0f); return b; },
       Vec3(0.0f), Vec3(0.0f, 90.0f, 0.0f), Vec3(2.0f), Vec3(0.0f, 0.0f, -2.0f), Vec3(1.0f)},
      {"sphere under uneven scale takes the largest axis",
       [](Object& o) -> Collider& { return o.AddComponent<SphereCollider>(); }, Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f),
       Vec3(1.0f, 3.0f, 2.0f), Vec3(0.0f, 5.0f, 0.0f), Vec3(1.5f)},
      {"upright capsule", [](Object& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); }, Vec3(0.0f),
       Vec3(0.0f), Vec3(1.0f), Vec3(0.0f), Vec3(0.5f, 1.0f, 0.5f)},
      {"capsule lying along x", [](Object& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); }, Vec3(0.0f),
       Vec3(0.0f, 0.0f, 90.0f), Vec3(1.0f), Vec3(0.0f), Vec3(1.0f, 0.5f, 0.5f)},
      {"capsule shorter than its radii is a sphere",
       [](Object& o) -> Collider& { auto& c = o.AddComponent<CapsuleCollider>(); c.height = 0.2f; return c; },
       Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), Vec3(0.0f), Vec3(0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& object = scene.world.CreateObject("Shape");
    object.transform().SetLocal(c.position, EulerDegrees(c.eulerDegrees), c.scale);
    // No step is run before this, so the bounds have to follow from the fields and the transform
    // alone, not from a simulated shape.
    const Bounds bounds = c.add(object).bounds();
    ExpectNear(bounds.center, c.expectedCenter);
    ExpectNear(bounds.extents, c.expectedExtents);
    ExpectNear(bounds.min(), c.expectedCenter - c.expectedExtents);
    ExpectNear(bounds.max(), c.expectedCenter + c.expectedExtents);
  }
}

TEST(ColliderTest, SimulatedShapeMatchesScaleAndCentre) {
  struct Case {
    const char* name;
    Vec3 groundScale;
    Vec3 groundCenter;
    // This is -1 + scale * (centre + 0.5) + 0.5 in y: ground position, top face, ball radius. The
    // last case gives -1 + 2 * (0.5 + 0.5) + 0.5 = 1.5, as the centre offset is scaled along with
    // the box.
    float expectedRestHeight;
  };
  // A unit box ground at y = -1; a ball of radius 0.5 rests on its top face.
  const Case cases[] = {
      {"unscaled", Vec3(10.0f, 1.0f, 10.0f), Vec3(0.0f), -0.5f + 0.5f},
      {"twice as thick", Vec3(10.0f, 2.0f, 10.0f), Vec3(0.0f), 0.0f + 0.5f},
      {"raised centre, scaled", Vec3(10.0f, 2.0f, 10.0f), Vec3(0.0f, 0.5f, 0.0f), 1.0f + 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& ground = scene.world.CreateObject("Ground");
    ground.transform().SetLocal(Vec3(0.0f, -1.0f, 0.0f), IdentityRotation(), c.groundScale);
    ground.AddComponent<BoxCollider>().center = c.groundCenter;
    Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 3.0f, 0.0f));
    scene.Step(150);
    EXPECT_NEAR(ball.transform().position().y, c.expectedRestHeight, 0.02f);
  }
}

TEST(ColliderTest, ShapeFieldsChangedAtRunTimeTakeEffect) {
  PhysicsScene scene;
  Object& ground = scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  scene.Step(10);
  // The ball was resting at 0.5, so with a radius of 1 it is suddenly half sunk in the ground and
  // has to be pushed up to its new rest height.
  ball.GetComponent<SphereCollider>()->radius = 1.0f;
  scene.Step(60);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);

  // The scale multiplies the radius set above: 2 * 1 puts the centre of the resting ball at 2.
  ball.transform().SetLocalScale(Vec3(2.0f));
  scene.Step(60);
  EXPECT_NEAR(ball.transform().position().y, 2.0f, 0.02f);

  // A ground turned into a trigger no longer holds anything up.
  ground.GetComponent<Collider>()->isTrigger = true;
  // In 60 steps of free fall the ball drops about 7 units from its height of 2, far below the
  // limit of -2.
  scene.Step(60);
  EXPECT_LT(ball.transform().position().y, -2.0f);
}

// Each kind's own shape fields, changed at run time, reshape the collider at the next step: a
// trigger grown by one of them reaches a ball resting beside or under it.
TEST(ColliderTest, EveryShapeFieldChangedAtRunTimeTakesEffect) {
  struct Case {
    const char* name;
    // At x = 1.2 the ball's near side is at 0.9, out of reach of the zone's first 0.5 but within
    // the 1.2 or 1.0 it grows to. In the height case the ball's top is at 0.6, and the capsule's
    // lower end comes down from 1.5 to 2 - 1.6 = 0.4.
    Vec3 ballAt;  // resting on the ground, 0.3 in radius
    std::function<Collider&(Object&)> add;
    std::function<void(Collider&)> grow;
  };
  const Case cases[] = {
      {"box size", Vec3(1.2f, 0.3f, 0.0f), [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) { static_cast<BoxCollider&>(c).size = Vec3(2.4f, 1.0f, 1.0f); }},
      {"sphere radius", Vec3(1.2f, 0.3f, 0.0f), [](Object& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1.0f; }},
      {"capsule radius", Vec3(1.2f, 0.3f, 0.0f),
       [](Object& o) -> Collider& {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         // Tall enough to stay longer than two radii even when the radius grows to 1, so the
         // change only widens the capsule.
         capsule.height = 3.0f;
         return capsule;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1.0f; }},
      {"capsule height", Vec3(0.0f, 0.3f, 0.0f),
       [](Object& o) -> Collider& {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.radius = 0.3f;
         capsule.height = 1.0f;
         capsule.center = Vec3(0.0f, 1.5f, 0.0f);
         return capsule;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 3.2f; }},
      {"box size through its field table", Vec3(1.2f, 0.3f, 0.0f),
       [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) { ReadField(c, "size", Json::array({2.4f, 1.0f, 1.0f})); }},
      {"center through its field table", Vec3(1.2f, 0.3f, 0.0f),
       [](Object& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
       [](Collider& c) { ReadField(c, "center", Json::array({1.0f, 0.0f, 0.0f})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    scene.AddGround();
    scene.AddSphereBody("Ball", c.ballAt, 0.3f);
    Object& zone = scene.world.CreateObject("Zone");
    zone.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    zone.AddComponent<EventLog>();
    Collider& collider = c.add(zone);
    collider.isTrigger = true;
    collider.noticesStatic = false;  // the ground is no concern here
    // Steps first, so that the shape is already in the simulation with its old size. The empty log
    // proves that the ball was not inside before the growth.
    scene.Step(10);
    EXPECT_EQ(PhysicsScene::LogOf(zone), Events{});
    c.grow(collider);
    scene.Step(2);
    // Exactly one entry: replacing the shape must not report the ball twice or add an exit.
    EXPECT_EQ(PhysicsScene::LogOf(zone), (Events{"enter Ball"}));
  }
}

TEST(ColliderTest, ColliderWithoutPhysicsWorldStillMeasures) {
  World world;
  Object& object = world.CreateObject("Lonely");
  auto& box = object.AddComponent<BoxCollider>();
  // Switching off and on goes through the collider's enabling with no physics world to join or
  // leave. The default box of size 1 must still measure 0.5 each way afterwards.
  box.SetEnabled(false);
  box.SetEnabled(true);
  world.StepPhysics();
  ExpectNear(box.bounds().extents, Vec3(0.5f));
}

TEST(ColliderTest, RegisteredTypesListTheirSceneFields) {
  // The lookups below go to the global registry, so the types have to be registered before the
  // first of them.
  RegisterPhysicsTypes();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"Rigidbody", {"mass", "drag", "angularDrag", "isKinematic", "useGravity", "freezeRotation"}},
      {"BoxCollider", {"enabled", "isTrigger", "noticesStatic", "center", "size"}},
      {"SphereCollider", {"enabled", "isTrigger", "noticesStatic", "center", "radius"}},
      {"CapsuleCollider", {"enabled", "isTrigger", "noticesStatic", "center", "radius", "height"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeInfo* info = TypeRegistry::Global().Find(c.type);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& field : info->fields) names.push_back(field.name);
    // Compares whole lists, so a field that is added, dropped, renamed or put in another order has
    // to be changed in the table above as well.
    EXPECT_EQ(names, c.fields);
    // Stops here if the type has no create function, since the next line calls it.
    ASSERT_TRUE(info->create);
    EXPECT_NE(info->create(), nullptr);
  }
}

}  // namespace
}  // namespace engine::test
