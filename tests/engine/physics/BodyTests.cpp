// Bodies: gravity, drag, forces, placements set directly, kinematic switches, leaving and
// rejoining the world, copies, and repeatable runs.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "PhysicsTestScene.hpp"

namespace engine::test {
namespace {

// Seconds in one physics step. Expected values here count on it, so 50 steps are one second; it
// has to match the step the scene really takes.
constexpr float kStep = 0.02f;

// Bullet integrates velocity, then position: after n steps a body has fallen g dt^2 n(n+1)/2.
float SymplecticDrop(float gravity, int steps) { return gravity * kStep * kStep * steps * (steps + 1) * 0.5f; }

TEST(BodyTest, FallsByGravityStepByStep) {
  struct Case {
    const char* name;
    Vec3 gravity;
    bool useGravity;
    int steps;
    float expectedDrop;
  };
  // For the first case the sum is 9.81 * 0.0004 * 50 * 51 / 2, about 5.003, where the smooth
  // formula g t^2 / 2 would give 4.905. The tolerance of 2e-3 is tight enough to tell the two
  // apart.
  const Case cases[] = {
      {"default gravity, one second", Vec3(0.0f, -9.81f, 0.0f), true, 50, SymplecticDrop(9.81f, 50)},
      {"default gravity, half a second", Vec3(0.0f, -9.81f, 0.0f), true, 25, SymplecticDrop(9.81f, 25)},
      {"weaker gravity set on the world", Vec3(0.0f, -2.0f, 0.0f), true, 50, SymplecticDrop(2.0f, 50)},
      {"body ignoring gravity", Vec3(0.0f, -9.81f, 0.0f), false, 50, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    // The default is checked before it is overwritten, so the cases that set the same value again
    // do not hide a wrong start value.
    EXPECT_EQ(scene.physics.gravity(), Vec3(0.0f, -9.81f, 0.0f));
    scene.physics.SetGravity(c.gravity);
    Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 100.0f, 0.0f));
    ball.GetComponent<Rigidbody>()->useGravity = c.useGravity;
    scene.Step(c.steps);
    EXPECT_NEAR(100.0f - ball.transform().position().y, c.expectedDrop, 2e-3f);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-6f);
  }
}

TEST(BodyTest, DragStopsARollingSphere) {
  struct Case {
    float drag;
    float minSpeed;
    float maxSpeed;
    float maxDistance;
  };
  // Without drag the ball ends up rolling at 5/7 of its start speed; drag 20 stops it.
  const Case cases[] = {{0.0f, 3.0f, 5.0f, 10.0f}, {20.0f, 0.0f, 0.05f, 0.6f}};
  // Sliding at 5 turns into rolling at 5 * 5/7, about 3.57, which lies between 3 and 5. With drag
  // 20 each step divides the speed by 1 + 20 * 0.02 = 1.4, so drag alone ends the motion after
  // about 0.25 units, well below the 0.6 allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag);
    PhysicsScene scene;
    scene.AddGround();
    Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
    auto& body = *ball.GetComponent<Rigidbody>();
    body.drag = c.drag;
    body.SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
    scene.Step(50);
    const float speed = glm::length(body.velocity());
    EXPECT_GE(speed, c.minSpeed);
    EXPECT_LE(speed, c.maxSpeed);
    EXPECT_LE(ball.transform().position().x, c.maxDistance);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  }
}

TEST(BodyTest, DragDampsLinearVelocityByTheStepFactor) {
  PhysicsScene scene;
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f));
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  body.drag = 5.0f;
  body.SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
  scene.Step(3);
  // Each step divides the speed by 1 + 5 * 0.02 = 1.1, so after three steps 2 / 1.331 is left,
  // about 1.503. There is no ground and no gravity, so nothing else changes the speed.
  EXPECT_NEAR(body.velocity().x, 2.0f / std::pow(1.0f + 5.0f * kStep, 3.0f), 1e-5f);
}

TEST(BodyTest, ForcesAndImpulsesChangeVelocityByMass) {
  struct Case {
    ForceMode mode;
    bool beforeFirstStep;
    float expectedSpeed;  // after one step, mass 2, push 4
  };
  // A force of 4 on mass 2 accelerates by 2 for one step of 0.02 and gives 0.04. An impulse
  // changes the speed at once by 4 / 2 = 2, whatever the step length.
  const Case cases[] = {
      {ForceMode::Force, true, 4.0f / 2.0f * kStep},
      {ForceMode::Force, false, 4.0f / 2.0f * kStep},
      {ForceMode::Impulse, true, 4.0f / 2.0f},
      {ForceMode::Impulse, false, 4.0f / 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "impulse " << (c.mode == ForceMode::Impulse) << ", before first step "
                                    << c.beforeFirstStep);
    PhysicsScene scene;
    Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f));
    auto& body = *ball.GetComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 2.0f;
    // A push must count the same whether the body has already been through a step or was only just
    // made, with its mass still waiting to be taken over by the simulation.
    if (!c.beforeFirstStep) scene.Step();
    body.AddForce(Vec3(4.0f, 0.0f, 0.0f), c.mode);
    scene.Step();
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f);
    // A force lasts one step only.
    scene.Step();
    // A force that stayed on would have doubled the speed to 0.08 by now. With no drag and no
    // gravity the speed must stay exactly where the first step left it.
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f);
  }
}

TEST(BodyTest, PlacementSetDirectlyOnADynamicBodyTakesEffectNextStep) {
  PhysicsScene scene;
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f));
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
  scene.Step();
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-5f);

  const Quat turned = EulerDegrees(Vec3(0.0f, 90.0f, 0.0f));
  // The body has already been simulated, so the simulation holds a placement of its own. The one
  // written here must win over it, or the step would put the ball back near x = 0.04.
  ball.transform().SetPositionAndRotation(Vec3(10.0f, 3.0f, 0.0f), turned);
  scene.Step();
  // Moved from where it was put, keeping its velocity.
  EXPECT_NEAR(ball.transform().position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 3.0f, 1e-5f);
  EXPECT_LT(Angle(ball.transform().rotation(), turned), 0.01f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST(BodyTest, SleepingBodyWakesWhenMovedDirectly) {
  PhysicsScene scene;
  scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  // Four seconds of simulated rest, enough for the ball to fall asleep. The assert below stops the
  // test if it has not, since the wake-up would then prove nothing.
  scene.Step(200);
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
  // The new place is in the air beside the old one. A body that was moved but not woken would hang
  // at y = 2 instead of dropping back to its rest height of 0.5.
  ball.transform().SetPosition(Vec3(3.0f, 2.0f, 0.0f));
  scene.Step(100);
  EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(BodyTest, SleepingBodyFallsWhenItsGroundGoes) {
  struct Case {
    const char* name;
    // Takes the ground away in one of three ways. The loop must not touch the ground afterwards,
    // as one of the cases destroys it.
    std::function<void(Object&)> removeGround;
  };
  const Case cases[] = {
      {"ground deactivated", [](Object& ground) { ground.SetActive(false); }},
      {"ground collider switched off", [](Object& ground) { ground.GetComponent<Collider>()->SetEnabled(false); }},
      {"ground destroyed", [](Object& ground) { ground.world().Destroy(ground); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& ground = scene.AddGround();
    Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
    scene.Step(200);
    ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    c.removeGround(ground);
    scene.Step(30);
    // A free fall of 30 steps covers 9.81 * 0.0004 * 465, about 1.82, which takes the ball from
    // 0.5 to about -1.32. The limit of -1 leaves room for a delay of only a step or two in waking.
    EXPECT_LT(ball.transform().position().y, -1.0f);
  }
}

TEST(BodyTest, StaticColliderMovedByItsTransformMovesInTheWorld) {
  PhysicsScene scene;
  Object& ground = scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  scene.Step(10);
  ground.transform().SetPosition(Vec3(0.0f, -10.0f, 0.0f));
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));  // wakes it
  scene.Step(100);
  // With its centre at -10 the ground has its top at -9.5, and the ball of radius 0.5 rests at -9.
  // The fall of 9.5 takes about 1.4 seconds of the 2 simulated.
  EXPECT_NEAR(ball.transform().position().y, -9.0f, 0.02f);
}

TEST(BodyTest, KinematicBodyFollowsItsTransformAndSwitchesToDynamicInPlace) {
  PhysicsScene scene;
  Object& crate = scene.AddKinematic<BoxCollider>("Crate", Vec3(0.0f, 5.0f, 0.0f));
  auto& body = *crate.GetComponent<Rigidbody>();
  // A velocity given to a kinematic body does not move it, but it is kept and comes into use when
  // the body is switched to dynamic below.
  body.SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
  scene.Step(3);
  EXPECT_EQ(crate.transform().position(), Vec3(0.0f, 5.0f, 0.0f));

  // A jump of 1 in a single step amounts to a speed of 50. The check after the switch shows that
  // this speed is not handed on: only the 2 set above moves the body.
  crate.transform().SetPosition(Vec3(1.0f, 5.0f, 0.0f));
  scene.Step();
  EXPECT_EQ(crate.transform().position(), Vec3(1.0f, 5.0f, 0.0f));

  body.SetKinematic(false);
  scene.Step();
  // One dynamic step adds 2 * 0.02 = 0.04 in x and drops the crate by 9.81 * 0.0004, about 0.004,
  // starting from the place it held as a kinematic body.
  EXPECT_NEAR(crate.transform().position().x, 1.0f + 2.0f * kStep, 1e-5f);
  EXPECT_NEAR(crate.transform().position().y, 5.0f - SymplecticDrop(9.81f, 1), 1e-5f);

  body.SetKinematic(true);
  // Going back to kinematic clears the velocity at once, without waiting for a step, so the crate
  // stays put in the steps that follow.
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
  const Vec3 held = crate.transform().position();
  scene.Step(5);
  EXPECT_EQ(crate.transform().position(), held);
}

TEST(BodyTest, KinematicBodyPushesDynamicBodies) {
  PhysicsScene scene;
  scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  Object& pusher = scene.AddKinematic<CapsuleCollider>("Pusher", Vec3(-3.0f, 1.0f, 0.0f));
  // The pusher moves 0.05 a step, which is 2.5 units a second, and ends at -3 + 0.05 * 99 = 1.95.
  // A ball pushed ahead of it must be past that, while one passed through would be left near 0.
  for (int i = 0; i < 100; ++i) {
    pusher.transform().SetPosition(Vec3(-3.0f + 0.05f * i, 1.0f, 0.0f));
    scene.Step();
  }
  EXPECT_GT(ball.transform().position().x, 2.0f);
}

// A kinematic body that stood still long enough to be left out of the step (and whatever rests
// on it asleep) must wake and carry what rests on it as soon as it is moved again.
TEST(BodyTest, AKinematicBodyMovedAfterStandingStillCarriesWhatSleepsOnIt) {
  PhysicsScene scene;
  Object& platform = scene.AddKinematic<BoxCollider>("Platform", Vec3(0.0f));
  // The platform reaches 2 units out from its centre and its top lies at 0.5, so the ball of
  // radius 0.5 starts at y = 1 already at rest on it.
  platform.GetComponent<BoxCollider>()->size = Vec3(4.0f, 1.0f, 4.0f);
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 1.0f, 0.0f));
  scene.Step(200);
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
  for (int i = 1; i <= 20; ++i) {
    // Raised by 0.02 a step to 0.4 in the end, slowly enough for the ball to be carried. Its rest
    // height goes from 1.0 to 1.4, so 1.3 is missed only if the ball lags or sinks in.
    platform.transform().SetPosition(Vec3(0.0f, 0.02f * static_cast<float>(i), 0.0f));
    scene.Step();
  }
  EXPECT_GT(ball.transform().position().y, 1.3f) << "lifted with the platform, not left to sink into it";
  // The platform now covers x from 1 to 5, clear of the ball near x = 0. The ball has lost its
  // support and must notice it rather than stay in the air.
  platform.transform().SetPosition(Vec3(3.0f, 0.4f, 0.0f));
  scene.Step(60);
  EXPECT_LT(ball.transform().position().y, 0.0f) << "the platform slid away from under it";
}

TEST(BodyTest, FrozenRotationKeepsTheBodyUpright) {
  PhysicsScene scene;
  Object& box = scene.AddKinematic<BoxCollider>("Box", Vec3(0.0f, 5.0f, 0.0f));
  auto& body = *box.GetComponent<Rigidbody>();
  // AddKinematic serves only as a short way to a box with a body. The field is written directly,
  // before the first step, so the body enters the simulation as a dynamic one.
  body.isKinematic = false;
  body.freezeRotation = true;
  // The spin would tip the box over at once, and the landing could turn it as well. Frozen
  // rotation has to hold against both.
  body.SetAngularVelocity(Vec3(0.0f, 0.0f, 5.0f));
  scene.AddGround();
  scene.Step(100);
  EXPECT_LT(Angle(box.transform().rotation(), IdentityRotation()), 0.01f);
}

TEST(BodyTest, DeactivatedAndDestroyedObjectsLeaveTheBulletWorld) {
  PhysicsScene scene;
  Object& ground = scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  scene.AddTriggerBox("Zone", Vec3(5.0f, 0.0f, 0.0f));
  scene.Step();
  // One collision object each for the ground, the ball and the zone: the ball's collider and its
  // body share a single one.
  EXPECT_EQ(scene.physics.collisionObjectCount(), 3u);

  ground.SetActive(false);
  // The count falls as soon as the object is deactivated, with no step in between. The ball is
  // then free to drop about 5 units in the next 50 steps.
  EXPECT_EQ(scene.physics.collisionObjectCount(), 2u);
  scene.Step(50);
  EXPECT_LT(ball.transform().position().y, -3.0f);

  ground.SetActive(true);
  ball.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
  // The ball has gained a speed of almost 10 in its fall. Placing it anew keeps the velocity, so
  // it has to be cleared here or the ball would hit the ground hard.
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
  scene.Step(50);
  EXPECT_EQ(scene.physics.collisionObjectCount(), 3u);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

  scene.world.Destroy(ball);
  scene.world.Destroy(*scene.world.Find("Zone"));
  EXPECT_EQ(scene.physics.collisionObjectCount(), 1u);
  // A further step must not bring the destroyed objects back into the physics world.
  scene.Step(5);
  EXPECT_EQ(scene.physics.collisionObjectCount(), 1u);
}

TEST(BodyTest, DeactivatedBodyComesBackAtRest) {
  PhysicsScene scene;
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f));
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  body.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  scene.Step();
  // Off and on again without a step between must still drop the velocity. With gravity off nothing
  // could give the ball new speed, so the check can ask for exactly zero.
  ball.SetActive(false);
  ball.SetActive(true);
  scene.Step(5);
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
}

TEST(BodyTest, SpawnedCopiesAreBodiesOfTheirOwn) {
  PhysicsScene scene;
  Object& original = scene.AddSphereBody("Ball", Vec3(0.0f, 0.0f, 0.0f));
  // Set before the copy is made, so the copy has no gravity either. It rises at 1 for 10 steps of
  // 0.02 and ends at 0.2, which it could not do if it fell as well.
  original.GetComponent<Rigidbody>()->useGravity = false;
  scene.Step();
  Object& copy = scene.world.Spawn(original, Vec3(5.0f, 0.0f, 0.0f), IdentityRotation());
  copy.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f, 1.0f, 0.0f));
  scene.Step(10);
  EXPECT_EQ(scene.physics.collisionObjectCount(), 2u);
  // Exactly zero, not nearly: the copy's velocity must not reach the original at all.
  EXPECT_EQ(original.transform().position(), Vec3(0.0f));
  EXPECT_NEAR(copy.transform().position().y, 0.2f, 1e-4f);
  EXPECT_NEAR(copy.transform().position().x, 5.0f, 1e-5f);
}

TEST(BodyTest, PhysicsWorldMadeLaterPicksUpEnabledComponents) {
  World world;
  Object& ball = world.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>().useGravity = false;
  // No physics world exists yet, so the velocity has to be kept with the component until there is
  // one to simulate it.
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
  // Made last on purpose: it has to find the components that are already enabled, as it was not
  // there to see them being added.
  PhysicsWorld physics(world);
  world.StepPhysics();
  EXPECT_EQ(physics.collisionObjectCount(), 1u);
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-5f);
}

TEST(BodyTest, PhysicsWorldGoneBeforeItsObjectsLeavesThemWorking) {
  World world;
  auto physics = std::make_unique<PhysicsWorld>(world);
  Object& ball = world.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  world.StepPhysics();
  // From here on stepping, deactivating and destroying must work without reaching for the physics
  // world that is gone. Apart from the lookup there are no checks; the test passes by getting to
  // its end.
  physics.reset();
  EXPECT_EQ(world.Find<PhysicsWorld>(), nullptr);
  world.StepPhysics();
  ball.SetActive(false);
  world.Destroy(ball);
  world.StepPhysics();
}

TEST(BodyTest, WorldGoneBeforeItsPhysicsWorldIsNoticed) {
  auto world = std::make_unique<World>();
  auto physics = std::make_unique<PhysicsWorld>(*world);
  Object& ball = world->CreateObject("Ball");
  ball.AddComponent<SphereCollider>().isTrigger = true;
  ball.AddComponent<Rigidbody>();
  world->StepPhysics();
  // The order is the reverse of the usual one. The physics world outlives the world it was built
  // on and must not touch that world or its objects when it is destroyed next.
  world.reset();
  physics.reset();
}

// The same scene stepped twice gives bit-identical placements and the same events.
struct RunRecord {
  // Seven numbers for each body, in the order the bodies were made: position x, y, z, then
  // rotation x, y, z, w. Forty bodies give 280.
  std::vector<float> numbers;
  Events events;
};

RunRecord RunBusyScene() {
  PhysicsScene scene;
  scene.AddGround();
  std::vector<Object*> bodies;
  for (int i = 0; i < 40; ++i) {
    // Spreads the bodies over seven columns, rows 0.6 apart in height and five depths. For i = 10
    // that is column 3 and row 1, which puts the body at (0, 1.6, -2).
    const Vec3 position(static_cast<float>(i % 7) - 3.0f, 1.0f + 0.6f * static_cast<float>(i / 7),
                        static_cast<float>((i * 3) % 5) - 2.0f);
    Object& body = i % 2 ? scene.AddSphereBody("Body " + std::to_string(i), position, 0.25f)
                         : scene.AddKinematic<BoxCollider>("Body " + std::to_string(i), position);
    // Even bodies come from AddKinematic and are made dynamic before the first step. Their boxes
    // of size 0.5 are as wide as the spheres of radius 0.25, so the pile is an even mix.
    body.GetComponent<Rigidbody>()->isKinematic = false;
    if (auto* box = body.GetComponent<BoxCollider>()) box->size = Vec3(0.5f);
    body.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.3f * static_cast<float>(i % 3), 0.0f, -0.2f));
    body.AddComponent<EventLog>();
    bodies.push_back(&body);
  }
  for (int i = 0; i < 4; ++i) scene.AddTriggerBox("Zone " + std::to_string(i), Vec3(-3.0f + 2.0f * i, 0.5f, 0.0f));
  Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", Vec3(-6.0f, 1.0f, 0.0f));
  for (int step = 0; step < 150; ++step) {
    // The avatar goes from x = -6 to about 5.92 and so ploughs through the whole pile and the four
    // zones, which brings about many contacts and events.
    avatar.transform().SetPosition(Vec3(-6.0f + 0.08f * step, 1.0f, 0.0f));
    scene.Step();
  }
  RunRecord record;
  for (Object* body : bodies) {
    const Vec3 p = body->transform().position();
    const Quat q = body->transform().rotation();
    record.numbers.insert(record.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    // The name is put in front because the logs of many objects end up in one list; both the order
    // of the objects and the order within each log count in the comparison.
    for (auto& event : PhysicsScene::LogOf(*body)) record.events.push_back(body->name() + ": " + event);
  }
  for (int i = 0; i < 4; ++i) {
    Object& zone = *scene.world.Find("Zone " + std::to_string(i));
    for (auto& event : PhysicsScene::LogOf(zone)) record.events.push_back(zone.name() + ": " + event);
  }
  return record;
}

TEST(BodyTest, SameSceneGivesTheSameRun) {
  const RunRecord first = RunBusyScene();
  const RunRecord second = RunBusyScene();
  // Must stop the test on a mismatch, as the comparison below reads as many bytes from the second
  // run as the first one has.
  ASSERT_EQ(first.numbers.size(), second.numbers.size());
  // Compares bits, not values: plain float comparison would let 0.0 and -0.0 pass as equal.
  EXPECT_EQ(0, std::memcmp(first.numbers.data(), second.numbers.data(), first.numbers.size() * sizeof(float)));
  EXPECT_EQ(first.events, second.events);
  // Two empty lists would be equal as well, so this makes sure that the event comparison had
  // something to compare.
  EXPECT_FALSE(first.events.empty());
}

}  // namespace
}  // namespace engine::test
