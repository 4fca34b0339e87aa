// Flying bottle placeholders: the straight glide, the ballistic launch, arrival, liquid colour.
#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/bottling/BallisticVelocity.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/foundation/GameManager.hpp"

namespace {

using engine::Vec3;
using game::BottlePlaceholder;
using game::EFruitType;

class Placeholder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
      {"name": "Game", "components": [{"type": "GameManager", "colorOrange": [1, 0.5, 0, 1],
                                       "colorPomegrade": [0.8, 0, 0.2, 1], "colorApple": [0.5, 0.9, 0.2, 1]}]},
      {"name": "Target", "position": [3, 0, 0]},
      {"name": "Bottle", "scale": [0.5, 0.5, 0.5], "components": [
        {"type": "BottlePlaceholder", "liquidRenderer": "Bottle/Liquid", "rigidbody": "Bottle"},
        {"type": "SphereCollider", "radius": 0.1}, {"type": "Rigidbody", "isKinematic": true}],
       "children": [{"name": "Liquid", "components": [{"type": "MeshRenderer", "mesh": "Cylinder"}]}]}]})")));
    bottle = t.Get("Bottle").GetComponent<BottlePlaceholder>();
    ASSERT_NE(bottle, nullptr);
    // A zero-length frame lets the components begin without time passing, so each test starts with
    // the bottle at the origin, 3 units from the target.
    t.Frames(1, 0.0f);
  }

  testing_support::PlayerTestWorld t{"placeholder"};
  BottlePlaceholder* bottle = nullptr;
};

TEST_F(Placeholder, WithoutADestinationItStaysPut) {
  EXPECT_FALSE(bottle->HasDestination());
  t.Step(20);
  EXPECT_EQ(bottle->transform().position(), Vec3(0, 0, 0));
  EXPECT_TRUE(bottle->IsAlive());
}

TEST_F(Placeholder, AGlideFollowsAMovingDestinationAndArrivesOnce) {
  // The handle turns false once the object is destroyed, which the raw bottle pointer cannot show.
  // The callback reads through it, so the bottle must still be alive when the callback runs.
  engine::Handle<engine::Object> flying(&t.Get("Bottle"));
  engine::Transform& target = t.Get("Target").transform();
  int arrivals = 0;
  float distanceAtArrival = -1.0f;
  bottle->destination = &target;
  bottle->isSimpleDestination = true;
  bottle->callback = [&] {
    ++arrivals;
    distanceAtArrival = glm::distance(flying->transform().position(), target.position());
  };
  float previous = glm::distance(bottle->transform().position(), target.position());
  int steps = 0;
  while (flying && steps < 200) {
    target.SetPosition(target.position() + Vec3(0, 0, 0.02f));  // the carry box walks on
    t.Step();
    ++steps;
    if (!flying) break;
    const float now = glm::distance(flying->transform().position(), target.position());
    // At 0.02 seconds a step the glide covers 5 * 0.02 = 0.1. The target's own 0.02 changes the
    // distance by at most that much, which the tolerance of 0.03 takes in.
    ASSERT_NEAR(previous - now, 0.1f, 0.03f) << "5 units per second, step " << steps;
    previous = now;
  }
  EXPECT_FALSE(flying) << "destroyed on arrival";
  EXPECT_EQ(arrivals, 1);
  // Reach is 0.5 and a step closes about 0.1, so the first distance within reach lies between 0.4
  // and 0.5.
  EXPECT_LE(distanceAtArrival, 0.5f);
  EXPECT_GT(distanceAtArrival, 0.4f) << "in the first step that ends within reach";
  t.Step(5);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(Placeholder, ADestinationThatDiesMidFlightStopsTheFlight) {
  bottle->destination = &t.Get("Target").transform();
  bottle->isSimpleDestination = true;
  bool arrived = false;
  bottle->callback = [&] { arrived = true; };
  t.Step(3);
  // After three steps the bottle has gone about 0.3 of the 3 units. The flight must notice that
  // its target is gone, and neither move on nor report an arrival.
  t.world().Destroy(t.Get("Target"));
  const Vec3 stopped = bottle->transform().position();
  t.Step(50);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(bottle->transform().position(), stopped);
}

TEST_F(Placeholder, FireAtPointHandsTheBodyToPhysicsOnA70DegreeArc) {
  t.Get("Target").transform().SetPosition({6, 0, 0});
  bottle->destination = &t.Get("Target").transform();
  bottle->FireAtPoint();
  auto* body = t.Get("Bottle").GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(body->isKinematic);
  // The scene loads the bottle at half size; the launch sets it to full size.
  EXPECT_EQ(bottle->transform().localScale(), Vec3(1, 1, 1));
  // Compared before the first step, so no gravity has come off the velocity yet. Over level ground
  // the arc takes about 1.83 seconds, some 92 steps, well under the limit of 200 below.
  const Vec3 expected = game::BallisticVelocity({0, 0, 0}, {6, 0, 0}, 70, 9.81f);
  EXPECT_NEAR(glm::distance(body->velocity(), expected), 0.0f, 1e-4f);
  bool arrived = false;
  bottle->callback = [&] { arrived = true; };
  engine::Handle<engine::Object> flying(&t.Get("Bottle"));
  for (int step = 0; step < 200 && flying; ++step) t.Step();
  EXPECT_TRUE(arrived) << "the arc comes down within reach of the target";
  EXPECT_FALSE(flying);
}

TEST_F(Placeholder, TheLiquidTakesTheJuiceColourAndEmptyKeepsTheLast) {
  auto* liquid = t.Get("Bottle/Liquid").GetComponent<engine::MeshRenderer>();
  const engine::Color original = liquid->sharedMaterial().color;
  t.Frames(1);
  EXPECT_EQ(liquid->drawnMaterial().color, original) << "Empty from the start";
  struct Case {
    EFruitType type;
    engine::Color expected;
  };
  // The order matters: Empty comes after Apple and expects Apple's colour again, since it leaves
  // the last one in place. The other values match the GameManager's colours in the scene.
  const Case cases[] = {{EFruitType::Orange, {1, 0.5f, 0, 1}},
                        {EFruitType::Pomegrade, {0.8f, 0, 0.2f, 1}},
                        {EFruitType::Apple, {0.5f, 0.9f, 0.2f, 1}},
                        {EFruitType::Empty, {0.5f, 0.9f, 0.2f, 1}}};
  for (const Case& c : cases) {
    bottle->type = c.type;
    t.Frames(1);
    EXPECT_EQ(liquid->drawnMaterial().color, c.expected) << engine::EnumName(c.type);
  }
  // The juice colour may go to the drawn material alone; written to the shared one, it would
  // recolour whatever else uses that material.
  EXPECT_EQ(liquid->sharedMaterial().color, original) << "the shared material stays as loaded";
}

}  // namespace
