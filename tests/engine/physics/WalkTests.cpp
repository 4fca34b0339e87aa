// Walking against solids: a kinematic capsule avatar asks how much of each step it may make, and
// is stopped by walls, slides along them, and is never held back by the ground, triggers, loose
// bodies or what it carries.
#include <cmath>
#include <functional>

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
