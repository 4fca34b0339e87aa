// Contact begins: once per touching pair, to both objects, with the other collider's tag.
#include <functional>

#include "PhysicsTestScene.hpp"

namespace engine::test {
namespace {

// Each shape lands in a scene of its own, and whole logs are compared, so a begin that is
// repeated, missing or sent to one side only fails the case.
TEST(ContactTest, BodyLandingOnTheGroundReportsOneBeginToBoth) {
  struct Case {
    const char* name;
    std::function<void(Object&)> addCollider;
  };
  const Case cases[] = {
      {"sphere", [](Object& o) { o.AddComponent<SphereCollider>(); }},
      {"box", [](Object& o) { o.AddComponent<BoxCollider>(); }},
      {"capsule", [](Object& o) { o.AddComponent<CapsuleCollider>(); }},
      {"box off centre", [](Object& o) { o.AddComponent<BoxCollider>().center = Vec3(0.0f, -0.5f, 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& ground = scene.AddGround();
    // LogOf dereferences the object's EventLog and AddGround attaches none, so the ground needs
    // one here before its log can be read.
    ground.AddComponent<EventLog>();
    Object& fruit = scene.world.CreateObject("Fruit");
    fruit.SetTag("Fruit");
    fruit.transform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    c.addCollider(fruit);
    fruit.AddComponent<Rigidbody>();
    fruit.AddComponent<EventLog>();
    scene.Step(30);
    EXPECT_TRUE(PhysicsScene::LogOf(fruit).empty()) << "still falling";
    // The log is not cleared in between, so the comparison below covers all 200 steps, including
    // those spent lying on the ground.
    scene.Step(170);
    EXPECT_EQ(PhysicsScene::LogOf(fruit), Events{"contact Ground Ground"});
    EXPECT_EQ(PhysicsScene::LogOf(ground), Events{"contact Fruit Fruit"});
  }
}

// The ball starts with its lowest point at y = 0, touching the ground. As it rolls the touching
// point keeps moving, but the pair of colliders stays the same, so one begin is expected.
TEST(ContactTest, RollingAlongTheGroundIsOneContact) {
  PhysicsScene scene;
  scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  ball.AddComponent<EventLog>();
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(4.0f, 0.0f, 1.0f));
  scene.Step(150);
  EXPECT_EQ(PhysicsScene::LogOf(ball), Events{"contact Ground Ground"});
}

TEST(ContactTest, TouchingAgainAfterLeavingIsANewContact) {
  PhysicsScene scene;
  scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  ball.AddComponent<EventLog>();
  scene.Step(10);
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f, 4.0f, 0.0f));
  scene.Step(100);
  EXPECT_EQ(PhysicsScene::LogOf(ball), (Events{"contact Ground Ground", "contact Ground Ground"}));

  // So is a collider switched off and on while resting.
  ball.GetComponent<Collider>()->SetEnabled(false);
  // No step runs between the two calls, so no step can see the ball gone. Switching the collider
  // off must itself end the contact for the next steps to report a third begin.
  ball.GetComponent<Collider>()->SetEnabled(true);
  scene.Step(5);
  EXPECT_EQ(PhysicsScene::LogOf(ball).size(), 3u);
}

TEST(ContactTest, TwoBodiesHearOfEachOther) {
  PhysicsScene scene;
  Object& left = scene.AddSphereBody("Left", Vec3(-2.0f, 0.0f, 0.0f));
  Object& right = scene.AddSphereBody("Right", Vec3(2.0f, 0.0f, 0.0f));
  right.SetTag("Fruit");
  for (Object* body : {&left, &right}) {
    body->AddComponent<EventLog>();
    body->GetComponent<Rigidbody>()->useGravity = false;
  }
  // The centres start 4 apart and the radii are 0.5 each, so the balls touch once Left has closed
  // 3 of that.
  left.GetComponent<Rigidbody>()->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  scene.Step(100);
  EXPECT_EQ(PhysicsScene::LogOf(left), Events{"contact Right Fruit"});
  // Left was never given a tag, and such an object reports "Untagged".
  EXPECT_EQ(PhysicsScene::LogOf(right), Events{"contact Left Untagged"});
}

TEST(ContactTest, KinematicAvatarBumpingABodyIsAContact) {
  PhysicsScene scene;
  scene.AddGround();
  Object& ball = scene.AddSphereBody("Ball", Vec3(0.0f, 0.5f, 0.0f));
  Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", Vec3(-3.0f, 1.0f, 0.0f));
  avatar.SetTag("Player");
  ball.AddComponent<EventLog>();
  avatar.AddComponent<EventLog>();
  for (int i = 0; i < 40; ++i) {
    // x runs from -3.0 to 0.9, through the ball's place at x = 0. With radii of 0.5 they meet near
    // x = -1, about i = 20, long after the ball's ground contact, which fixes the order below.
    avatar.transform().SetPosition(Vec3(-3.0f + 0.1f * i, 1.0f, 0.0f));
    scene.Step();
  }
  EXPECT_EQ(PhysicsScene::LogOf(ball), (Events{"contact Ground Ground", "contact Avatar Player"}));
  EXPECT_EQ(PhysicsScene::LogOf(avatar), Events{"contact Ball Untagged"});
}

TEST(ContactTest, TriggersAndStaticPairsMakeNoContacts) {
  PhysicsScene scene;
  Object& ground = scene.AddGround();
  ground.AddComponent<EventLog>();
  Object& wall = scene.world.CreateObject("Wall");
  wall.AddComponent<BoxCollider>();
  wall.AddComponent<EventLog>();
  // The zone spans y -0.5 to 1.5 and so overlaps both the ground and the wall, while the ball at x
  // = 3 stays clear of its side at x = 1.
  Object& zone = scene.AddTriggerBox("Zone", Vec3(0.0f, 0.5f, 0.0f));
  Object& ball = scene.AddSphereBody("Ball", Vec3(3.0f, 1.0f, 0.0f));
  ball.AddComponent<EventLog>();
  scene.Step(100);
  EXPECT_EQ(PhysicsScene::LogOf(zone), (Events{"enter Ground", "enter Wall"}));
  EXPECT_EQ(PhysicsScene::LogOf(ground), Events{"contact Ball Untagged"});
  EXPECT_EQ(PhysicsScene::LogOf(ball), Events{"contact Ground Ground"});
  EXPECT_TRUE(PhysicsScene::LogOf(wall).empty());
}

}  // namespace
}  // namespace engine::test
