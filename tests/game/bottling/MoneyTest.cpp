// Money bills: the throw, the spin at rest, being drawn into the backpack and paid once.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayLoopScene.hpp"
#include "PlayerTestWorld.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bottling/BallisticVelocity.hpp"
#include "game/bottling/Money.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/util/Utils.hpp"

namespace {

using engine::Vec3;

// A bill lying where the scene put it, never thrown.
testing_support::SceneObjects BillAt(const Vec3& position) {
  // The body is kinematic so that gravity does not pull the bill away from its place before a test
  // looks at it. The zero position is overwritten below.
  engine::Json bill = engine::Json::parse(R"({"name": "Bill", "position": [0, 0, 0], "components": [
    {"type": "Money", "rigidbody": "Bill"}, {"type": "Rigidbody", "isKinematic": true}]})");
  bill["position"] = {position.x, position.y, position.z};
  return {bill};
}

class MoneyTest : public ::testing::Test {
 protected:
  // Starts the play loop scene with optional extra objects. The platform is a static that outlives
  // a test, so it is set again before each load.
  void Load(const testing_support::SceneObjects& extra = {}) {
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    t.CopyGameAssets({"audio"});
    testing_support::PlayLoop loop;
    loop.extraObjects = extra;
    ASSERT_TRUE(t.LoadScene("Test", testing_support::PlayLoopScene(loop)));
    // A frame of zero length lets the scene begin without time passing, so spins and steps are
    // counted from zero.
    t.Frames(1, 0.0f);
  }
  // Looks at root objects only and skips inactive ones. A bill that hangs under another object is
  // not found.
  std::vector<game::Money*> Bills() {
    std::vector<game::Money*> found;
    for (engine::Object* root : t.world().roots()) {
      if (auto* money = root->GetComponent<game::Money>(); money && root->activeSelf()) found.push_back(money);
    }
    return found;
  }
  game::Money& Throw() {
    game::GameManager::singleton->SpawnMoney();
    // Takes the last bill found as the newest, which relies on new objects joining the end of the
    // roots. The bill must exist as soon as SpawnMoney returns, since back() on an empty list is
    // undefined.
    return *Bills().back();
  }
  std::int32_t Dollars() { return game::Profile::instance().dollars; }
  engine::Transform& Avatar() { return game::Player::singleton->transform(); }

  testing_support::PlayerTestWorld t{"money"};
};

TEST(PositionAroundObject, StaysWithinTheRadiusHorizontallyAtTheSameHeight) {
  // A fixed seed keeps the 500 samples the same from run to run, so the check on the farthest one
  // cannot fail by chance now and then.
  engine::Random::Shared().Seed(11);
  const Vec3 centre{3, 2, -1};
  for (float radius : {1.0f, 2.5f}) {
    float farthest = 0.0f;
    for (int n = 0; n < 500; ++n) {
      const Vec3 spot = game::Utils::GetPositionAroundObject(centre, radius);
      EXPECT_EQ(spot.y, centre.y);
      const float away = std::hypot(spot.x - centre.x, spot.z - centre.z);
      // The small allowance covers float rounding in the sum and in hypot. The height above is
      // compared exactly, as it must come through unchanged.
      EXPECT_LE(away, radius + 1e-5f);
      farthest = std::max(farthest, away);
    }
    EXPECT_GT(farthest, 0.9f * radius) << "spread over the whole disc";
  }
}

TEST_F(MoneyTest, ABillIsThrownAt60DegreesFromTheSpawnPointToASpotNearTheDropPoint) {
  Load();
  const Vec3 spawn = t.Get("Truck/Skeleton/Money Spawn").transform().position();
  // Seeding twice with the same number makes the throw draw the same random spot that is worked
  // out here first. This holds only while the spot is the first thing SpawnMoney draws, so another
  // random call before it would break the test.
  engine::Random::Shared().Seed(5);
  const Vec3 target = game::Utils::GetPositionAroundObject(t.Get("Truck/Money Drop").transform().position(), 1.0f);
  engine::Random::Shared().Seed(5);
  game::Money& bill = Throw();
  EXPECT_EQ(bill.transform().position(), spawn);
  auto* body = bill.rigidbody.get();
  EXPECT_FALSE(body->isKinematic);
  // Compares the velocities as whole vectors, so a wrong direction fails as well as a wrong speed.
  EXPECT_NEAR(glm::distance(body->velocity(), game::BallisticVelocity(spawn, target, 60, 9.81f)), 0.0f, 1e-4f);
  EXPECT_EQ(Bills().size(), 1u) << "one bill per call";
}

TEST_F(MoneyTest, OutOfReachABillSpinsAt15DegreesASecondAndStaysWhereItLies) {
  Load(BillAt({3, 0.5f, 0}));
  engine::Transform& bill = t.Get("Bill").transform();
  // Sixty default frames add up to the one second in which 15 degrees are due.
  t.Frames(60);
  const Vec3 forward = bill.forward();
  // The heading comes from the x and z of the forward vector. abs() leaves open which way the bill
  // turns.
  EXPECT_NEAR(std::abs(std::atan2(forward.x, forward.z)) / engine::kDegToRad, 15.0f, 0.05f);
  EXPECT_EQ(bill.position(), Vec3(3, 0.5f, 0));
  EXPECT_EQ(Dollars(), 0);
}

// Frames of different lengths spin a bill by their own angles, not by the last one's.
TEST_F(MoneyTest, ABillSpinsByEachFramesOwnLength) {
  Load(BillAt({3, 0.5f, 0}));
  engine::Transform& bill = t.Get("Bill").transform();
  t.Frames(20, 1.0f / 60.0f);
  t.Frames(10, 1.0f / 30.0f);
  t.Frames(20, 1.0f / 20.0f);
  const Vec3 forward = bill.forward();
  // The frames last 20/60 + 10/30 + 20/20 = 1.667 seconds, which makes 25 degrees. A spin that
  // took all 50 frames as 1/60 long would reach only 12.5.
  EXPECT_NEAR(std::abs(std::atan2(forward.x, forward.z)) / engine::kDegToRad, 15.0f * (20 / 60.0f + 10 / 30.0f + 1.0f),
              0.05f);
}

TEST(MoneyReach, ABillIsDrawnFromWithinOneUnitOfTheAvatar) {
  struct Case {
    float distance;
    bool drawn;
  };
  // The two distances sit on either side of the limit: exactly 1 is still within reach, 1.0001 is
  // not.
  for (const Case& c : {Case{1.0f, true}, Case{1.0001f, false}}) {
    testing_support::PlayerTestWorld world("money-reach");
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    world.CopyGameAssets({"audio"});
    testing_support::PlayLoop loop;
    loop.extraObjects = BillAt({c.distance, 0, 0});
    ASSERT_TRUE(world.LoadScene("Test", testing_support::PlayLoopScene(loop)));
    world.Frames(1, 0.0f);
    world.Step();
    const float moved = glm::distance(world.Get("Bill").transform().position(), Vec3(c.distance, 0, 0));
    // A drawn bill moves 0.1 in the step, so 0.05 lies halfway between that and not moving at all.
    EXPECT_EQ(moved > 0.05f, c.drawn) << c.distance;
  }
}

TEST_F(MoneyTest, ADrawnBillPaysTwoDollarsOnceInTheStepItComesWithinReachOfTheBackpack) {
  Load(BillAt({0.55f, 0.1f, 0}));  // 0.55 from the backpack, drawn 0.1 a step
  // A handle turns false once its object is destroyed, where a plain pointer would dangle.
  engine::Handle<engine::Object> bill(&t.Get("Bill"));
  // Three steps of 0.1 bring the bill from 0.55 to 0.25 away, still unpaid. The fourth pays it.
  t.Step(3);
  EXPECT_TRUE(bill);
  EXPECT_EQ(Dollars(), 0);
  t.Step();
  EXPECT_FALSE(bill) << "gone after the step that credits it";
  EXPECT_EQ(Dollars(), 2);
  t.Step(10);
  // The end of the scene is the other moment at which bills are paid, so it is run here to show
  // that nothing is credited a second time.
  t.world().DestroySceneObjects();
  EXPECT_EQ(Dollars(), 2) << "credited once";
}

TEST_F(MoneyTest, AThrownBillGlidesWhileDrawnAndFallsAgainOutOfReach) {
  Load();
  game::Money& bill = Throw();
  t.game.Seconds(3.0);  // landed near the drop point
  const Vec3 lying = bill.transform().position();
  EXPECT_NEAR(lying.y, 0.02f, 0.05f) << "on the ground";
  EXPECT_TRUE(bill.rigidbody->isKinematic) << "at rest it leaves the simulation and only spins";
  // 0.9 away is within the reach of one unit, but too far for the bill to arrive and be paid in a
  // single step.
  Avatar().SetPosition(lying + Vec3(0.9f, 0, 0));
  t.Step();
  EXPECT_TRUE(bill.rigidbody->isKinematic) << "drawn: a glide the avatar's body does not push back";
  Avatar().SetPosition(lying + Vec3(4, 0, 0));
  t.Step();
  EXPECT_FALSE(bill.rigidbody->isKinematic) << "let go: physics again";
  EXPECT_EQ(Dollars(), 0);
}

// The head is 1.6 above the feet the reach is measured from: a bill resting there was never drawn.
TEST_F(MoneyTest, ABillThatLandsOnTheAvatarsHeadIsDrawnInAndPaid) {
  Load();
  game::Money& bill = Throw();
  engine::Handle<engine::Object> handle(&bill.object());
  // Puts the bill above the head and stops its throw, so that it drops straight down instead of
  // flying on to the drop point.
  bill.transform().SetPosition({0, 2, 0});
  bill.rigidbody->SetVelocity(Vec3(0.0f));
  // Fifty steps of 0.02 make one second, enough for the fall and the draw.
  t.Step(50);
  EXPECT_FALSE(handle) << "still lying on the avatar after a second";
  EXPECT_EQ(Dollars(), 2);
}

TEST_F(MoneyTest, OnceTheLevelIsCompleteEveryBillIsDrawnInHoweverFar) {
  Load();
  Throw();
  Throw();
  t.game.Seconds(3.0);
  EXPECT_EQ(Dollars(), 0) << "the drop point lies out of reach";
  game::Level::singleton->isCompleted = true;
  // Both bills must cover the whole way to the backpack in this time. Two bills at two dollars
  // each make the 4 below.
  t.game.Seconds(3.0);
  EXPECT_TRUE(Bills().empty());
  EXPECT_EQ(Dollars(), 4);
}

TEST_F(MoneyTest, BillsThrownButNotYetPaidWhenTheSceneEndsArePaidThenOnce) {
  Load(BillAt({3, 0.5f, 0}));
  Throw();
  Throw();
  // Five steps are a tenth of a second, so the thrown bills are still on their way when the scene
  // ends. Had the placed bill counted as well, the sum would be 6.
  t.Step(5);
  t.world().DestroySceneObjects();
  EXPECT_EQ(Dollars(), 4) << "the two thrown bills; the one the scene placed was never earned";
}

}  // namespace
