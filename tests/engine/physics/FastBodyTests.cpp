// Small fast bodies meeting thin solids: a thin box or small ball thrown at a thin ground comes to
// rest on top of it, never under it, whatever its shape, spin or kind switches before the throw.
#include <algorithm>
#include <string>

#include "PhysicsTestScene.hpp"

namespace engine::test {
namespace {

enum class Build {
  Plain,         // one collider at the body's origin
  Offset,        // one collider off the origin: a compound body
  TwoParts,      // two colliders side by side: a compound body
  Rekinematised  // plain, kinematic first and dynamic again just before the throw
};

struct Throw {
  const char* name;
  float height;  // of the body's origin above the ground
  Vec3 size;  // of each box; x is the radius for a ball
  bool ball;
  float groundThickness;
  Vec3 velocity;
  Vec3 spin;
  Build build;
};

// The world positions of the thrown body's colliders.
std::vector<Vec3> PartCentres(const Object& body) {
  std::vector<Vec3> centres;
  for (const Collider* collider : body.GetComponentsInChildren<Collider>()) centres.push_back(collider->bounds().center);
  return centres;
}

Object& AddThrownBody(PhysicsScene& scene, const Throw& t) {
  Object& body = scene.world.CreateObject("Thrown");
  body.transform().SetPosition(Vec3(0.0f, t.height, 0.0f));
  const auto addPart = [&](const Vec3& center) {
    if (t.ball) {
      auto& ball = body.AddComponent<SphereCollider>();
      ball.radius = t.size.x;
      ball.center = center;
    } else {
      auto& box = body.AddComponent<BoxCollider>();
      box.size = t.size;
      box.center = center;
    }
  };
  switch (t.build) {
    case Build::Offset: addPart(Vec3(0.0f, 0.1f, 0.05f)); break;
    case Build::TwoParts:
      addPart(Vec3(-t.size.x * 0.5f, 0.0f, 0.0f));
      addPart(Vec3(t.size.x * 0.5f, 0.0f, 0.0f));
      break;
    default: addPart(Vec3(0.0f)); break;
  }
  auto& rigidbody = body.AddComponent<Rigidbody>();
  rigidbody.mass = 0.1f;
  rigidbody.drag = 0.2f;
  rigidbody.angularDrag = 3.0f;
  if (t.build == Build::Rekinematised) {
    rigidbody.isKinematic = true;
    scene.Step(3);
    rigidbody.SetKinematic(false);
  }
  rigidbody.SetVelocity(t.velocity);
  rigidbody.SetAngularVelocity(t.spin);
  return body;
}

TEST(FastBodyTest, AThinFastBodyNeverEndsUpUnderAThinGround) {
  const Vec3 bill(0.5f, 0.04f, 0.26f);
  const Throw throws[] = {
      {"bill straight down at 8", 0.6f, bill, false, 0.2f, Vec3(0.0f, -8.0f, 0.0f), Vec3(0.0f), Build::Plain},
      {"bill straight down at 20", 0.6f, bill, false, 0.2f, Vec3(0.0f, -20.0f, 0.0f), Vec3(0.0f), Build::Plain},
      {"bill thrown on a slant", 0.6f, bill, false, 0.2f, Vec3(3.0f, -7.5f, 1.0f), Vec3(0.0f), Build::Plain},
      {"tumbling bill", 0.6f, bill, false, 0.2f, Vec3(2.0f, -8.0f, 0.0f), Vec3(6.0f, 0.0f, 9.0f), Build::Plain},
      // Closing on the ground by less than a step's usual slack, still more than half the foil.
      {"foil landing softly", 0.05f, Vec3(0.3f, 0.01f, 0.3f), false, 0.2f, Vec3(0.0f, -1.5f, 0.0f), Vec3(0.0f), Build::Plain},
      {"foil onto a sheet", 0.6f, Vec3(0.3f, 0.01f, 0.3f), false, 0.02f, Vec3(0.0f, -15.0f, 0.0f), Vec3(0.0f), Build::Plain},
      {"bill onto a sheet at 40", 0.6f, bill, false, 0.05f, Vec3(0.0f, -40.0f, 0.0f), Vec3(0.0f), Build::Plain},
      {"pellet onto a sheet", 0.6f, Vec3(0.03f), true, 0.02f, Vec3(0.0f, -25.0f, 0.0f), Vec3(0.0f), Build::Plain},
      {"bill off its body's origin", 0.6f, bill, false, 0.2f, Vec3(0.0f, -12.0f, 0.0f), Vec3(0.0f), Build::Offset},
      {"bill of two halves", 0.6f, Vec3(0.25f, 0.04f, 0.26f), false, 0.05f, Vec3(1.0f, -15.0f, 0.0f), Vec3(0.0f, 0.0f, 4.0f),
       Build::TwoParts},
      {"bill made dynamic again", 0.6f, bill, false, 0.2f, Vec3(0.0f, -12.0f, 0.0f), Vec3(0.0f), Build::Rekinematised},
  };
  for (const Throw& t : throws) {
    SCOPED_TRACE(t.name);
    PhysicsScene scene;
    scene.AddGround(Vec3(40.0f, t.groundThickness, 40.0f));
    Object& body = AddThrownBody(scene, t);
    const float thickness = t.ball ? 2.0f * t.size.x : std::min({t.size.x, t.size.y, t.size.z});
    float lowest = 1e9f;
    for (int step = 0; step < 150; ++step) {
      scene.Step();
      for (const Vec3& centre : PartCentres(body)) lowest = std::min(lowest, centre.y);
    }
    // Sinking into the surface a little is contact; a centre below it is on the way through.
    EXPECT_GT(lowest, -0.5f * thickness);
    for (const Vec3& centre : PartCentres(body)) {
      EXPECT_GT(centre.y, 0.0f);
      EXPECT_LT(centre.y, 0.6f);
    }
    EXPECT_LT(glm::length(body.GetComponent<Rigidbody>()->velocity()), 0.1f);
  }
}

// A thin box landing tilted is stopped by the end that touches first, not by its middle: stopped
// by its middle, its low end would already lie deep in the ground and it would settle into it.
TEST(FastBodyTest, AThinBoxLandingTiltedComesToRestOnTopOfTheGround) {
  for (const float tilt : {10.0f, 20.0f, 40.0f, 70.0f}) {
    SCOPED_TRACE("tilted " + std::to_string(tilt) + " degrees");
    PhysicsScene scene;
    scene.AddGround(Vec3(40.0f, 0.2f, 40.0f));
    const Throw t{"tilted bill", 0.3f, Vec3(0.5f, 0.04f, 0.26f), false, 0.2f, Vec3(-2.0f, -7.0f, 0.0f), Vec3(0.0f),
                  Build::Plain};
    Object& body = AddThrownBody(scene, t);
    body.transform().SetRotation(EulerDegrees({0.0f, 20.0f, tilt}));
    float lowest = 1e9f;
    for (int step = 0; step < 150; ++step) {
      scene.Step();
      lowest = std::min(lowest, body.transform().position().y);
    }
    EXPECT_GT(lowest, 0.0f) << "the centre went below the ground's top";
    EXPECT_NEAR(body.transform().position().y, 0.02f, 0.01f) << "lying flat on the ground";
  }
}

// A bill sliding flat along the ground, edge first, into a thin wall stops on its own side of it,
// whether its step is long against its thinnest extent or against the extent it leads with.
TEST(FastBodyTest, AThinBoxSlidingIntoAThinWallStaysOnItsSide) {
  struct Slide {
    float speed;
    float yaw;  // degrees; 0: the long side leads
    float wallThickness;
  };
  for (const Slide slide : {Slide{4.0f, 0.0f, 0.05f}, Slide{9.0f, 0.0f, 0.02f}, Slide{13.0f, 0.0f, 0.02f},
                            Slide{9.0f, 90.0f, 0.02f}, Slide{11.0f, 35.0f, 0.02f}, Slide{25.0f, 0.0f, 0.02f}}) {
    SCOPED_TRACE("at " + std::to_string(slide.speed) + " turned " + std::to_string(slide.yaw) + " degrees");
    PhysicsScene scene;
    scene.AddGround(Vec3(40.0f, 0.2f, 40.0f));
    Object& wall = scene.world.CreateObject("Wall");
    wall.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    wall.AddComponent<BoxCollider>().size = Vec3(slide.wallThickness, 1.0f, 4.0f);
    const Throw t{"sliding bill", 0.021f, Vec3(0.5f, 0.04f, 0.26f), false, 0.2f, Vec3(slide.speed, 0.0f, 0.0f),
                  Vec3(0.0f), Build::Plain};
    Object& body = AddThrownBody(scene, t);
    body.transform().SetPosition(Vec3(-1.5f, 0.021f, 0.0f));
    body.transform().SetRotation(EulerDegrees({0.0f, slide.yaw, 0.0f}));
    float farthest = -1e9f;
    for (int step = 0; step < 120; ++step) {
      scene.Step();
      farthest = std::max(farthest, body.transform().position().x);
    }
    EXPECT_LT(farthest, -0.5f * slide.wallThickness) << "the centre went into or past the wall";
  }
}

}  // namespace
}  // namespace engine::test
