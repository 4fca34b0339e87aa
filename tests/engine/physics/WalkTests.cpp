// Walking against solids: a kinematic capsule avatar asks how much of each step it may make, and
// is stopped by walls, slides along them, and is never held back by the ground, triggers, loose
// bodies or what it carries.
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsTestScene.hpp"

namespace engine::test {
namespace {

constexpr float kRadius = 0.35f;
constexpr float kStep = 0.08f;  // 4 m/s at the 0.02 s step

struct WalkScene : PhysicsScene {
  WalkScene() {
    AddGround();
    avatar = &world.CreateObject("Avatar");
    auto& capsule = avatar->AddComponent<CapsuleCollider>();
    capsule.radius = kRadius;
    capsule.height = 1.6f;
    capsule.center = Vec3(0.0f, 0.8f, 0.0f);
    collider = &capsule;
    auto& body = avatar->AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    Step();
  }

  // A static box standing on the ground, `size` across, centred on `at` (x, z).
  Object& AddWall(const std::string& name, const Vec3& at, const Vec3& size, float yawDegrees = 0.0f) {
    Object& wall = world.CreateObject(name);
    wall.transform().SetPosition(Vec3(at.x, size.y * 0.5f, at.z));
    wall.transform().SetRotation(EulerDegrees({0.0f, yawDegrees, 0.0f}));
    wall.AddComponent<BoxCollider>().size = size;
    return wall;
  }

  // One physics step of walking: asks, moves by the answer, steps. Returns the answer.
  Vec3 Walk(const Vec3& direction) {
    const Vec3 move = physics.AllowedMove(*collider, direction * kStep);
    avatar->transform().SetPosition(avatar->transform().position() + move);
    Step();
    return move;
  }

  Vec3 position() const { return avatar->transform().position(); }

  Object* avatar = nullptr;
  CapsuleCollider* collider = nullptr;
};

Vec3 Flat(float x, float z) { return glm::normalize(Vec3(x, 0.0f, z)); }

// In the open the answer is the move itself, to the bit, whatever else is around.
TEST(WalkTest, InTheOpenTheMoveIsExactlyTheOneAskedFor) {
  struct Case {
    const char* name;
    Vec3 direction;
    std::function<void(WalkScene&)> addAround;
  };
  const Case cases[] = {
      {"bare ground, forward", Flat(0, 1), [](WalkScene&) {}},
      {"bare ground, a skewed heading", Vec3(std::sin(0.3f), 0.0f, std::cos(0.3f)), [](WalkScene&) {}},
      {"through a trigger volume", Flat(1, 0), [](WalkScene& s) { s.AddTriggerBox("Zone", Vec3(2.0f, 1.0f, 0.0f)); }},
      {"through loose dynamic bodies", Flat(-1, 0),
       [](WalkScene& s) {
         for (int i = 1; i <= 3; ++i) s.AddSphereBody("Fruit", Vec3(-1.5f * i, 0.15f, 0.0f), 0.15f);
         s.AddSphereBody("Big ball", Vec3(-6.0f, 0.6f, 0.0f), 0.6f);
       }},
      {"past a wall it keeps clear of", Flat(0, 1),
       [](WalkScene& s) { s.AddWall("Wall", Vec3(kRadius + 0.05f + 0.1f, 0.0f, 3.0f), Vec3(0.2f, 1.0f, 6.0f)); }},
      {"with a solid box it carries", Flat(0, -1),
       [](WalkScene& s) {
         Object& carried = s.world.CreateObject("Carried");
         carried.SetParent(s.avatar, false);
         carried.transform().SetLocalPosition(Vec3(0.0f, 0.8f, -0.38f));
         carried.AddComponent<BoxCollider>().size = Vec3(0.5f, 0.3f, 0.4f);
         carried.AddComponent<Rigidbody>().isKinematic = true;
       }},
      {"over a flat mat on the ground", Flat(1, 1),
       [](WalkScene& s) { s.AddWall("Mat", Vec3(1.0f, 0.0f, 1.0f), Vec3(2.0f, 0.03f, 2.0f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkScene scene;
    c.addAround(scene);
    scene.Step();
    for (int step = 0; step < 60; ++step) {
      const Vec3 asked = c.direction * kStep;
      const Vec3 before = scene.position();
      const Vec3 move = scene.Walk(c.direction);
      ASSERT_EQ(move, asked) << "step " << step;
      ASSERT_EQ(scene.position(), before + asked) << "step " << step;
    }
  }
}

// Straight at a wall: stops at its face, a hair away, and stays there however long it pushes.
TEST(WalkTest, WalkingIntoASolidStopsAtItAndNeverEntersIt) {
  struct Case {
    const char* name;
    Vec3 direction;                               // straight at the solid
    std::function<Object&(WalkScene&)> addSolid;  // its face 2 m away along `direction`
  };
  const Case cases[] = {
      {"static wall ahead", Flat(0, 1),
       [](WalkScene& s) -> Object& { return s.AddWall("Wall", Vec3(0.0f, 0.0f, 2.1f), Vec3(6.0f, 1.0f, 0.2f)); }},
      {"static wall to the left", Flat(-1, 0),
       [](WalkScene& s) -> Object& { return s.AddWall("Wall", Vec3(-2.1f, 0.0f, 0.0f), Vec3(0.2f, 1.0f, 6.0f)); }},
      {"static wall turned 30 degrees", Vec3(std::sin(glm::radians(30.0f)), 0.0f, std::cos(glm::radians(30.0f))),
       [](WalkScene& s) -> Object& {
         return s.AddWall("Wall", 2.1f * Vec3(std::sin(glm::radians(30.0f)), 0.0f, std::cos(glm::radians(30.0f))),
                          Vec3(6.0f, 1.0f, 0.2f), 30.0f);
       }},
      {"kinematic body (a parked truck)", Flat(1, 0),
       [](WalkScene& s) -> Object& {
         Object& truck = s.AddKinematic<BoxCollider>("Truck", Vec3(3.0f, 0.5f, 0.0f));
         truck.GetComponent<BoxCollider>()->size = Vec3(2.0f, 1.0f, 5.0f);
         return truck;
       }},
      {"fence post lower than the avatar", Flat(0, -1),
       [](WalkScene& s) -> Object& { return s.AddWall("Post", Vec3(0.0f, 0.0f, -2.11f), Vec3(0.22f, 0.9f, 0.22f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkScene scene;
    c.addSolid(scene);
    scene.Step();
    for (int step = 0; step < 80; ++step) {
      scene.Walk(c.direction);
      const float reached = glm::dot(scene.position(), c.direction);
      ASSERT_LE(reached, 2.0f - kRadius + 1e-4f) << "inside the solid at step " << step;
    }
    const float reached = glm::dot(scene.position(), c.direction);
    EXPECT_GT(reached, 2.0f - kRadius - 0.05f) << "stopped short of the solid";
    EXPECT_NEAR(glm::length(glm::cross(scene.position(), c.direction)), 0.0f, 1e-3f) << "no sideways drift";
    EXPECT_NEAR(scene.position().y, 0.0f, 1e-6f);
  }
}

// Walkers of different sizes taking turns in one world, and one grown or shrunk on the way, are
// each stopped by their own girth.
TEST(WalkTest, EachWalkerIsSweptAtItsOwnSize) {
  WalkScene scene;
  scene.AddWall("Wall", Vec3(0.0f, 0.0f, 2.1f), Vec3(30.0f, 1.0f, 0.2f));
  Object& wide = scene.world.CreateObject("Wide");
  wide.transform().SetPosition(Vec3(8.0f, 0.0f, 0.0f));
  auto& wideCapsule = wide.AddComponent<CapsuleCollider>();
  wideCapsule.radius = 0.7f;
  wideCapsule.height = 1.6f;
  wideCapsule.center = Vec3(0.0f, 0.8f, 0.0f);
  wide.AddComponent<Rigidbody>().isKinematic = true;
  scene.Step();
  for (int step = 0; step < 40; ++step) {
    scene.Walk(Flat(0, 1));
    const Vec3 move = scene.physics.AllowedMove(wideCapsule, Flat(0, 1) * kStep);
    wide.transform().SetPosition(wide.transform().position() + move);
    scene.Step();
  }
  EXPECT_NEAR(scene.position().z, 2.0f - kRadius, 0.05f);
  EXPECT_NEAR(wide.transform().position().z, 2.0f - 0.7f, 0.05f);

  // Twice as big, it is held off twice as far; back to its size it walks up again.
  scene.avatar->transform().SetLocalScale(Vec3(2.0f));
  scene.avatar->transform().SetPosition(Vec3(0.0f));
  scene.Step();
  for (int step = 0; step < 40; ++step) scene.Walk(Flat(0, 1));
  EXPECT_NEAR(scene.position().z, 2.0f - 2.0f * kRadius, 0.05f);
  scene.avatar->transform().SetLocalScale(Vec3(1.0f));
  scene.Step();
  for (int step = 0; step < 40; ++step) scene.Walk(Flat(0, 1));
  EXPECT_NEAR(scene.position().z, 2.0f - kRadius, 0.05f);
}

// Low solids (a pallet, a stone) stop it too: it never climbs, so their top edge is no step up.
// The round bottom of the capsule reaches a little over them before touching.
TEST(WalkTest, LowSolidsStopItBeforeItsFeetReachThem) {
  for (const float height : {0.1f, 0.14f, 0.25f}) {
    SCOPED_TRACE(height);
    WalkScene scene;
    scene.AddWall("Low", Vec3(0.0f, 0.0f, 3.0f), Vec3(4.0f, height, 2.0f));
    scene.Step();
    for (int step = 0; step < 60; ++step) scene.Walk(Flat(0, 1));
    EXPECT_LT(scene.position().z, 2.0f - 0.15f) << "its feet stay outside";
    EXPECT_GT(scene.position().z, 2.0f - kRadius - 0.05f);
  }
}

// At an angle the blocked part of each step is dropped and the rest carries it along the wall.
TEST(WalkTest, WalkingDiagonallyIntoAWallSlidesAlongIt) {
  WalkScene scene;
  scene.AddWall("Wall", Vec3(1.1f, 0.0f, 0.0f), Vec3(0.2f, 1.0f, 40.0f));
  scene.Step();
  const Vec3 diagonal = Flat(1, 1);
  int touching = 0;
  for (int step = 0; step < 100; ++step) {
    const Vec3 before = scene.position();
    scene.Walk(diagonal);
    ASSERT_LE(scene.position().x, 1.0f - kRadius + 1e-4f) << "step " << step;
    if (scene.position().x > 1.0f - kRadius - 0.05f) {
      ++touching;
      // Along the wall at the speed's share along it, a step's skin aside.
      ASSERT_NEAR(scene.position().z - before.z, kStep * diagonal.z, 0.01f) << "step " << step;
    }
  }
  EXPECT_GT(touching, 80);
  EXPECT_GT(scene.position().z, 100 * kStep * diagonal.z - 0.1f);
}

// A solid's outline on the ground: a box's footprint or a round prop's circle.
struct Footprint {
  Vec3 centre{0.0f};
  Vec3 half{0.0f};  // of a box; zero for a circle
  float radius = 0.0f;
  float yawDegrees = 0.0f;

  // From the avatar's axis at `at` to the outline, horizontally.
  float DistanceFrom(const Vec3& at) const {
    const Vec3 offset = glm::inverse(EulerDegrees({0.0f, yawDegrees, 0.0f})) * Vec3(at.x - centre.x, 0.0f, at.z - centre.z);
    const Vec3 outside = glm::max(glm::abs(offset) - half, Vec3(0.0f));
    return glm::length(Vec3(outside.x, 0.0f, outside.z)) - radius;
  }
};

// Pushed against a solid at an angle, the avatar keeps the share of each step along the surface:
// at faces, corners, round props, seams, low boxes and beside an inside corner it never stops
// dead and never gets into any of them.
TEST(WalkTest, PushingAtAnAngleIntoAnySolidSlidesAlongIt) {
  struct Case {
    const char* name;
    std::vector<Footprint> solids;  // boxes stand on the ground, `height` tall; circles are bushes
    float height;
    Vec3 start;
    Vec3 direction;
    Vec3 along;       // the way it should slide
    float clearance;  // least distance kept to every outline: the radius, less where only the feet meet
  };
  const auto box = [](Vec3 at, Vec3 size, float yaw = 0.0f) { return Footprint{at, size * 0.5f, 0.0f, yaw}; };
  const auto turned = [](float degrees) { return Vec3(std::sin(glm::radians(degrees)), 0.0f, std::cos(glm::radians(degrees))); };
  const Case cases[] = {
      {"box face, 30 degrees off head-on", {box(Vec3(0, 0, 2), Vec3(6, 1, 1))}, 1.0f, Vec3(-1, 0, 0), turned(30), Flat(1, 0),
       kRadius},
      {"box face, a shallow 10 degrees off head-on", {box(Vec3(0, 0, 2), Vec3(6, 1, 1))}, 1.0f, Vec3(-1, 0, 0), turned(10),
       Flat(1, 0), kRadius},
      {"box face, almost along it", {box(Vec3(0, 0, 2), Vec3(6, 1, 1))}, 1.0f, Vec3(-2, 0, 1.14f), turned(85), Flat(1, 0),
       kRadius},
      {"box corner, round it", {box(Vec3(1, 0, 2), Vec3(2, 1, 1))}, 1.0f, Vec3(-0.45f, 0, 0.5f), Flat(0.2f, 1), Flat(0, 1),
       kRadius - 0.01f},
      {"box turned 20 degrees", {box(Vec3(0, 0, 2), Vec3(6, 1, 1), 20.0f)}, 1.0f, Vec3(0, 0, 0), turned(50), turned(110),
       kRadius},
      {"round bush, 20 degrees off its centre", {Footprint{Vec3(0, 0, 1.5f), Vec3(0), 0.45f}}, 1.0f, Vec3(0, 0, 0), turned(20),
       Flat(1, 0), kRadius},
      {"seam of two boxes side by side",
       {box(Vec3(-0.5f, 0, 1.5f), Vec3(1, 1, 1)), box(Vec3(1.5f, 0, 1.5f), Vec3(3, 1, 1))}, 1.0f, Vec3(-1.2f, 0, 0.4f),
       turned(60), Flat(1, 0), kRadius},
      {"low box: only its top edge meets the feet", {box(Vec3(0, 0, 1.5f), Vec3(6, 0.14f, 0.8f))}, 0.14f, Vec3(-1, 0, 0),
       turned(30), Flat(1, 0), 0.2f},
      {"beside an inside corner, sliding out of it",
       {box(Vec3(0, 0, 1.6f), Vec3(6, 1, 0.2f)), box(Vec3(-1.1f, 0, 0), Vec3(0.2f, 1, 3))}, 1.0f, Vec3(-0.6f, 0, 1.0f),
       turned(30), Flat(1, 0), kRadius},
      {"two props a little more than the avatar apart",
       {box(Vec3(-0.9f, 0, 0), Vec3(1, 1, 4)), box(Vec3(0.9f, 0, 0), Vec3(1, 1, 4))}, 1.0f, Vec3(-0.02f, 0, -1.8f),
       turned(15), Flat(0, 1), kRadius},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkScene scene;
    for (const Footprint& solid : c.solids) {
      if (solid.radius > 0.0f) {
        Object& bush = scene.world.CreateObject("Bush");
        bush.transform().SetPosition(solid.centre);
        auto& capsule = bush.AddComponent<CapsuleCollider>();
        capsule.radius = solid.radius;
        capsule.height = 1.0f;
        capsule.center = Vec3(0.0f, 0.5f, 0.0f);
      } else {
        scene.AddWall("Box", solid.centre, Vec3(solid.half.x * 2.0f, c.height, solid.half.z * 2.0f), solid.yawDegrees);
      }
    }
    scene.avatar->transform().SetPosition(c.start);
    scene.Step();
    const float shareAlong = glm::dot(c.direction, c.along) * kStep;
    float travelled = 0.0f;
    for (int step = 0; step < 40; ++step) {
      const Vec3 move = scene.Walk(c.direction);
      travelled += glm::dot(move, c.along);
      ASSERT_GT(glm::dot(move, c.along), 0.5f * shareAlong) << "stopped dead at step " << step;
      for (const Footprint& solid : c.solids) {
        ASSERT_GE(solid.DistanceFrom(scene.position()), c.clearance - 1e-3f) << "inside a solid at step " << step;
      }
    }
    EXPECT_GT(travelled, 40 * 0.9f * shareAlong);
  }
}

// Into the corner of two walls: stuck there, inside neither.
TEST(WalkTest, ACornerHoldsItWithoutLettingItIntoEitherWall) {
  WalkScene scene;
  scene.AddWall("East", Vec3(1.1f, 0.0f, 0.0f), Vec3(0.2f, 1.0f, 6.0f));
  scene.AddWall("North", Vec3(0.0f, 0.0f, 1.6f), Vec3(6.0f, 1.0f, 0.2f));
  scene.Step();
  for (const Vec3& direction : {Flat(1, 1), Flat(1, 2), Flat(3, 1)}) {
    for (int step = 0; step < 60; ++step) {
      scene.Walk(direction);
      ASSERT_LE(scene.position().x, 1.0f - kRadius + 1e-4f);
      ASSERT_LE(scene.position().z, 1.5f - kRadius + 1e-4f);
    }
  }
  EXPECT_NEAR(scene.position().x, 1.0f - kRadius, 0.05f);
  EXPECT_NEAR(scene.position().z, 1.5f - kRadius, 0.05f);
}

// A solid that moves onto the avatar does not trap it: stepping away is free.
TEST(WalkTest, ASolidThatArrivesOnTopOfItLetsItWalkAway) {
  WalkScene scene;
  Object& wall = scene.AddWall("Truck", Vec3(0.0f, 0.0f, 3.0f), Vec3(4.0f, 1.0f, 2.0f));
  scene.Step();
  wall.transform().SetPosition(Vec3(0.0f, 0.5f, 1.1f));  // its near face now 0.25 into the capsule
  scene.Step();
  const Vec3 move = scene.Walk(Flat(0, -1));
  EXPECT_NEAR(move.z, -kStep, 1e-5f);
}

// One 2 m step at something half a metre ahead: only solids of other objects stop it.
TEST(WalkTest, OnlyStaticAndKinematicSolidsOfOtherObjectsStandInTheWay) {
  struct Case {
    const char* name;
    std::function<void(WalkScene&, const Vec3& at)> place;  // `at`: 0.5 m ahead of the capsule
    bool blocks;
  };
  const auto box = [](WalkScene& s, const Vec3& at, bool kinematic, bool dynamic) -> Object& {
    Object& object = s.world.CreateObject("Thing");
    object.transform().SetPosition(at);
    object.AddComponent<BoxCollider>().size = Vec3(0.4f);
    if (kinematic || dynamic) {
      auto& body = object.AddComponent<Rigidbody>();
      body.isKinematic = kinematic;
      body.useGravity = false;
    }
    return object;
  };
  const Case cases[] = {
      {"static box", [&](WalkScene& s, const Vec3& at) { box(s, at, false, false); }, true},
      {"kinematic box", [&](WalkScene& s, const Vec3& at) { box(s, at, true, false); }, true},
      {"dynamic box (a flying bottle)", [&](WalkScene& s, const Vec3& at) { box(s, at, false, true); }, false},
      {"dynamic sphere resting on the ground (a loose fruit)",
       [](WalkScene& s, const Vec3& at) { s.AddSphereBody("Fruit", Vec3(at.x, 0.15f, at.z), 0.15f); }, false},
      {"trigger box", [](WalkScene& s, const Vec3& at) { s.AddTriggerBox("Zone", at, Vec3(0.4f)); }, false},
      {"switched-off box",
       [&](WalkScene& s, const Vec3& at) { box(s, at, false, false).GetComponent<BoxCollider>()->SetEnabled(false); },
       false},
      {"kinematic box it carries",
       [&](WalkScene& s, const Vec3& at) { box(s, at, true, false).SetParent(s.avatar, true); }, false},
      {"static box under something it carries",
       [&](WalkScene& s, const Vec3& at) {
         Object& rack = s.world.CreateObject("Rack");
         rack.SetParent(s.avatar, false);
         box(s, at, false, false).SetParent(&rack, true);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkScene scene;
    c.place(scene, Vec3(0.0f, 0.8f, kRadius + 0.5f + 0.2f));
    scene.Step();
    const Vec3 asked(0.0f, 0.0f, 2.0f);
    const Vec3 move = scene.physics.AllowedMove(*scene.collider, asked);
    if (c.blocks) {
      EXPECT_NEAR(move.z, 0.5f, 0.02f);
    } else {
      EXPECT_EQ(move, asked);
    }
  }
}

// A collider switched off, or a trigger, is no wall; one switched back on is.
TEST(WalkTest, OnlyEnabledSolidCollidersBlock) {
  WalkScene scene;
  Object& wall = scene.AddWall("Gate", Vec3(0.0f, 0.0f, 1.0f), Vec3(4.0f, 1.0f, 0.2f));
  auto* gate = wall.GetComponent<BoxCollider>();
  scene.Step();
  EXPECT_LT(glm::length(scene.physics.AllowedMove(*scene.collider, Vec3(0, 0, 1))), 0.6f);
  gate->SetEnabled(false);
  scene.Step();
  EXPECT_EQ(scene.physics.AllowedMove(*scene.collider, Vec3(0, 0, 1)), Vec3(0, 0, 1));
  gate->SetEnabled(true);
  gate->isTrigger = true;
  scene.Step();
  EXPECT_EQ(scene.physics.AllowedMove(*scene.collider, Vec3(0, 0, 1)), Vec3(0, 0, 1));
  gate->isTrigger = false;
  scene.Step();
  EXPECT_LT(glm::length(scene.physics.AllowedMove(*scene.collider, Vec3(0, 0, 1))), 0.6f);
}

// The avatar walked by the query still reaches trigger volumes, and the trigger still hears it.
TEST(WalkTest, TriggerVolumesStillNoticeTheWalker) {
  WalkScene scene;
  Object& zone = scene.AddTriggerBox("Zone", Vec3(0.0f, 0.5f, 2.0f), Vec3(2.0f, 1.0f, 2.0f));
  scene.Step();
  for (int step = 0; step < 20; ++step) scene.Walk(Flat(0, 1));
  EXPECT_EQ(PhysicsScene::LogOf(zone), (Events{"enter Avatar"}));
}

}  // namespace
}  // namespace engine::test
