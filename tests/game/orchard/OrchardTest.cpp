// Bushes and their fruit: the strike, the shake, the aggro areas, the flight into the backpack and
// the respawn; and the flying fruit that carries a fruit into a press.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayLoopScene.hpp"
#include "PlayerTestWorld.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/orchard/Bush.hpp"
#include "game/orchard/Fruit.hpp"
#include "game/orchard/FruitPlaceholder.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"

namespace {

using engine::Vec3;
using game::EFruitType;

// A bush at x = 6 (out of the backpack's reach) with `count` oranges hanging 1.5 up, and an aggro
// area around it. Its leaves effect would play from the start by itself.
testing_support::SceneObjects BushWith(int count, double x = 6) {
  // The objects refer to each other by path, so the names here must match those used in the
  // component fields. The area is a root of its own, not a child of the bush.
  testing_support::SceneObjects objects = testing_support::ParseObjects(R"([
    {"name": "Bush", "position": [0, 0, 0], "components": [
      {"type": "ParticleSystem"},
      {"type": "Bush", "animator": "Bush#Animator", "fruits": "Bush/Fruits#Transform", "leaves": "Bush#ParticleSystem"},
      {"type": "Animator"}],
     "children": [{"name": "Fruits", "children": []}]},
    {"name": "Aggro", "position": [0, 0.5, 0], "components": [
      {"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true}, {"type": "BushAggroArea", "bush": "Bush"}]}])");
  // Since the area doesn't follow the bush, both have to be moved to the same x.
  objects[0]["position"][0] = x;
  objects[1]["position"][0] = x;
  // Numbers start at 1 and follow the order of the children, which lets the tests read the order
  // of dropping from the names.
  for (int n = 1; n <= count; ++n) {
    const std::string path = "Bush/Fruits/Fruit " + std::to_string(n);
    engine::Json fruit = engine::Json::parse(R"({"name": "", "position": [0, 1.5, 0], "components": [
      {"type": "Fruit", "rigidbody": "", "collider": "", "renderer": "", "fields": {"type": "Orange"}},
      {"type": "SphereCollider", "radius": 0.1}, {"type": "Rigidbody", "isKinematic": true, "mass": 0.2, "drag": 0.5}],
      "children": [{"name": "Model"}]})");
    fruit["name"] = "Fruit " + std::to_string(n);
    // Fruits hang 0.3 apart, from -0.6 for the first through 0 for the third to 0.9 for the sixth.
    // With a radius of 0.1 each, neighbours don't touch. Dividing by 10.0 keeps the fraction that
    // whole-number division would cut off.
    fruit["position"][0] = (3 * n - 9) / 10.0;
    // A reference into `fruit`, so the paths set below land in it. They must be filled in before
    // push_back, which stores a copy.
    engine::Json& component = fruit["components"][0];
    component["rigidbody"] = path;
    component["collider"] = path;
    component["renderer"] = path + "/Model";
    objects[0]["children"][0]["children"].push_back(fruit);
  }
  return objects;
}

class Orchard : public ::testing::Test {
 protected:
  // Must run before a test uses `player`, `backpack` or the bush helpers. Extra objects go into
  // the same scene as the play loop, and fewer backpack slots let a test reach a full backpack
  // with one fruit.
  void Load(const testing_support::SceneObjects& extra, int backpackSlots = 6) {
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    t.CopyGameAssets({"audio"});
    testing_support::PlayLoop loop;
    loop.backpackSlots = backpackSlots;
    loop.extraObjects = extra;
    ASSERT_TRUE(t.LoadScene("Test", testing_support::PlayLoopScene(loop)));
    player = game::Player::singleton.get();
    backpack = player->backpack.get();
    // A frame of zero length gives the new scene its first update without moving the clock, so
    // tests that measure time begin at zero.
    t.Frames(1, 0.0f);
  }
  game::Bush& TheBush() { return *t.Get("Bush").GetComponent<game::Bush>(); }
  // Lists the children in order, which is also the order in which a strike takes them.
  std::vector<std::string> Hanging() {
    std::vector<std::string> names;
    for (engine::Object* child : t.Get("Bush/Fruits").children()) names.push_back(child->name());
    return names;
  }
  // The path depends on the fruit's state: "Bush/Fruits/Fruit 1" while it hangs, plain "Fruit 1"
  // once a drop has taken it off its parent.
  game::Fruit& FruitAt(const std::string& path) { return *t.Get(path).GetComponent<game::Fruit>(); }
  bool Shaking() { return t.Get("Bush").GetComponent<engine::Animator>()->GetBool("Shake"); }
  bool Leaves() { return t.Get("Bush").GetComponent<engine::ParticleSystem>()->isPlaying(); }

  testing_support::PlayerTestWorld t{"orchard"};
  // Null until Load has run; both then point into the scene held by `t`.
  game::Player* player = nullptr;
  game::PlayerBackpack* backpack = nullptr;
};

// ---- Bushes ---------------------------------------------------------------------------------

TEST_F(Orchard, AStrikeDropsUpToFourFruitsInChildOrder) {
  struct Case {
    int hanging;
    std::vector<std::string> afterFirst, afterSecond;
  };
  // From six fruits the first strike takes four and leaves 5 and 6, and the second takes those
  // two. With three, one strike clears the bush, and with none a strike drops nothing but still
  // shakes.
  const Case cases[] = {
      {6, {"Fruit 5", "Fruit 6"}, {}},
      {3, {}, {}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    // Each row needs an untouched bush, so it builds a world of its own; the fixture's Load is not
    // used here.
    testing_support::PlayerTestWorld world("bush-strike");
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    world.CopyGameAssets({"audio"});
    testing_support::PlayLoop loop;
    loop.extraObjects = BushWith(c.hanging);
    ASSERT_TRUE(world.LoadScene("Test", testing_support::PlayLoopScene(loop)));
    world.Frames(1, 0.0f);
    auto& bush = *world.Get("Bush").GetComponent<game::Bush>();
    // Does the same as Hanging, but for this row's world instead of the fixture's.
    auto hanging = [&] {
      std::vector<std::string> names;
      for (engine::Object* child : world.Get("Bush/Fruits").children()) names.push_back(child->name());
      return names;
    };
    bush.DropFruit();
    EXPECT_EQ(hanging(), c.afterFirst) << c.hanging;
    EXPECT_TRUE(world.Get("Bush").GetComponent<engine::Animator>()->GetBool("Shake")) << "every strike shakes";
    // No frame passes between the two strikes, so the fruits must leave the bush within the call
    // itself.
    bush.DropFruit();
    EXPECT_EQ(hanging(), c.afterSecond) << c.hanging;
    EXPECT_FALSE(bush.HasFruits());
  }
}

TEST_F(Orchard, ADroppedFruitLeavesTheBushFallsAndMayFlyToTheBackpack) {
  Load(BushWith(2));
  // Looked up before the strike, because the path changes when the fruit comes loose. The
  // reference stays good, since the object is moved out of the bush and not replaced.
  game::Fruit& fruit = FruitAt("Bush/Fruits/Fruit 1");
  const Vec3 hungAt = fruit.transform().position();
  TheBush().DropFruit();
  EXPECT_EQ(fruit.object().parent(), nullptr);
  EXPECT_EQ(fruit.transform().position(), hungAt) << "detached where it hung";
  EXPECT_TRUE(fruit.canMoveToPlayer);
  EXPECT_FALSE(fruit.rigidbody->isKinematic);
  // Sixty steps of 0.02 s make 1.2 s. At rest the centre of a fruit lies about its radius of 0.1
  // above the ground, so the limit of 0.2 leaves some room.
  t.Step(60);
  EXPECT_LT(fruit.transform().position().y, 0.2f) << "fell to the ground";
  EXPECT_TRUE(fruit.hasHitGround);
  // The scene gives the fruit a drag of 0.5, so the 20 can only have been set on landing.
  EXPECT_EQ(fruit.rigidbody->drag, 20.0f) << "stops rolling";
  EXPECT_TRUE(backpack->IsEmpty()) << "too far from the backpack to fly";
}

TEST_F(Orchard, TwoStrikesShakeUntil0Point7SecondsAfterEachAndTheFirstEndStopsBoth) {
  // Eight fruits give both strikes a full four to drop. The first shake ends at 0.7 s and the
  // second, started at 0.3 s, at 1.0 s. The checks fall at 0.65 s, 0.75 s and 1.05 s, on either
  // side of those ends.
  Load(BushWith(8));
  EXPECT_FALSE(Leaves()) << "a bush starts without falling leaves";
  TheBush().DropFruit();
  EXPECT_TRUE(Shaking());
  EXPECT_TRUE(Leaves());
  t.game.Seconds(0.3);
  TheBush().DropFruit();
  t.game.Seconds(0.35);
  EXPECT_TRUE(Shaking());
  t.game.Seconds(0.1);  // 0.75 after the first
  EXPECT_FALSE(Shaking()) << "the first sequence ends the shake";
  EXPECT_FALSE(Leaves());
  // The first end has already cleared the flag, so a second clearing would go unseen. Setting it
  // by hand makes it visible.
  TheBush().animator->SetBool("Shake", true);
  t.game.Seconds(0.3);  // 1.05 after the first, 0.75 after the second
  EXPECT_FALSE(Shaking()) << "and the second sets it false again";
}

// A second bush at x = 8 with `count` oranges and its own area, overlapping the first's at x = 7.
testing_support::SceneObjects NeighbourWith(int count) {
  // Each area is 3 wide, so the first bush's reaches from 4.5 to 7.5 and this one from 6.5 to 9.5.
  // At x = 7 the avatar stands in both, at 5.5 only in the first and at 8.5 only in the second.
  testing_support::SceneObjects objects = testing_support::ParseObjects(R"([
    {"name": "Neighbour", "position": [8, 0, 0], "components": [
      {"type": "Bush", "animator": "Neighbour#Animator", "fruits": "Neighbour/Fruits#Transform"}, {"type": "Animator"}],
     "children": [{"name": "Fruits", "children": []}]},
    {"name": "Neighbour Aggro", "position": [8, 0.5, 0], "components": [
      {"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true}, {"type": "BushAggroArea", "bush": "Neighbour"}]}])");
  for (int n = 1; n <= count; ++n) {
    // These fruits are bare objects without a Fruit component, which is enough to make the bush a
    // target for the avatar.
    const engine::Json fruit = {{"name", "Fruit " + std::to_string(n)}, {"position", {0, 1.5, 0}}};
    objects[0]["children"][0]["children"].push_back(fruit);
  }
  return objects;
}

TEST_F(Orchard, EnteringAnAreaTargetsItsBushAndLeavingOneLeavesTheBushOfAnAreaStillStoodIn) {
  // The ball starts at z = -6, outside both areas, so that it can later enter and leave one of
  // them.
  Load(testing_support::Concat({BushWith(2), NeighbourWith(2), testing_support::ParseObjects(R"([
    {"name": "Ball", "position": [0, 0.5, -6], "components": [{"type": "SphereCollider", "radius": 0.2},
                                                               {"type": "Rigidbody", "isKinematic": true}]}])")}));
  game::PlayerController& controller = *player->controller;
  game::Bush* neighbour = t.Get("Neighbour").GetComponent<game::Bush>();
  // The step after each move is needed for physics to notice which areas were entered or left
  // before the target is checked.
  auto moveTo = [&](float x) {
    player->transform().SetPosition({x, 0, 0});
    t.Step();
  };
  moveTo(6);
  EXPECT_EQ(controller.targetBush.get(), &TheBush());
  moveTo(7);
  EXPECT_EQ(controller.targetBush.get(), neighbour) << "the area entered last";
  moveTo(5.5f);
  EXPECT_EQ(controller.targetBush.get(), &TheBush()) << "still in the first bush's area";
  EXPECT_EQ(controller.state, game::EPlayerState::Hit);
  moveTo(7);
  moveTo(8.5f);
  EXPECT_EQ(controller.targetBush.get(), neighbour) << "leaving the first area keeps the neighbour";
  moveTo(0);
  EXPECT_EQ(controller.targetBush.get(), nullptr) << "out of every area";
  moveTo(6);
  // The ball goes in and out again, so both the entering and the leaving of a collider that isn't
  // the avatar's are covered.
  t.Get("Ball").transform().SetPosition({6, 0.5f, 0});
  t.Step();
  t.Get("Ball").transform().SetPosition({0, 0.5f, -6});
  t.Step();
  EXPECT_EQ(controller.targetBush.get(), &TheBush()) << "other colliders change nothing";
}

TEST_F(Orchard, StandingInTwoAreasTheAvatarStrikesTheBushWithFruitWhicheverItEnteredLast) {
  // The neighbour has no fruit, so the rule that the area entered last wins gives way here, and
  // the avatar goes on striking the first bush.
  Load(testing_support::Concat({BushWith(2), NeighbourWith(0)}));
  game::PlayerController& controller = *player->controller;
  player->transform().SetPosition({6, 0, 0});
  t.Step();
  player->transform().SetPosition({7, 0, 0});  // into the bare neighbour's area as well
  t.Step(2);
  EXPECT_EQ(controller.targetBush.get(), &TheBush());
  EXPECT_EQ(controller.state, game::EPlayerState::Hit);
}

// ---- Fruit ----------------------------------------------------------------------------------

TEST_F(Orchard, LooseFruitWithinReachFliesAtTwoUnitsASecondOrTenWhileTheAvatarSteers) {
  struct Case {
    bool steering;
    float speed;
  };
  for (const Case& c : {Case{false, 2.0f}, Case{true, 10.0f}}) {
    testing_support::PlayerTestWorld world("fruit-speed");
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    world.CopyGameAssets({"audio"});
    testing_support::PlayLoop loop;
    // The bush stands at 0.9 and its first fruit hangs 0.6 to the left of it, so at x = 0.3.
    loop.extraObjects = BushWith(1, 0.9);  // the fruit hangs 1.5 above the avatar's feet, 1.4 from the backpack
    ASSERT_TRUE(world.LoadScene("Test", testing_support::PlayLoopScene(loop)));
    world.Frames(1, 0.0f);
    // Steering then changes the fruit's speed without moving the avatar, so the target of the
    // flight stays where it is.
    game::Player::singleton->controller->movementSpeed = 0.0f;  // steering in place
    if (c.steering) world.input->QueueKey(engine::Key::W, true);
    // One step before the drop lets the key take effect, so the fruit is already measured at the
    // steering speed.
    world.Step();
    auto& fruit = *world.Get("Bush/Fruits/Fruit 1").GetComponent<game::Fruit>();
    world.Get("Bush").GetComponent<game::Bush>()->DropFruit();
    const Vec3 before = fruit.transform().position();
    world.Step();
    // A step lasts 0.02 s, so the fruit must have moved 0.04 at the lower speed and 0.2 at the
    // higher one.
    EXPECT_NEAR(glm::distance(fruit.transform().position(), before), c.speed * 0.02f, 1e-4f) << c.speed;
    EXPECT_TRUE(fruit.rigidbody->isKinematic) << "a glide while it flies";
  }
}

TEST_F(Orchard, ACollectedFruitIsStoredListedOnceAndHangsAgainLastTwentySecondsLater) {
  Load(BushWith(3, 0.9));
  game::Fruit& fruit = FruitAt("Bush/Fruits/Fruit 1");
  const Vec3 hungAt = fruit.transform().position();
  const int hapticsBefore = t.game.haptics.LightImpactCount();
  TheBush().DropFruit();
  // Watches for the moment this fruit's model is hidden, which marks its collection. The limit of
  // 200 steps, 4 s, keeps a fruit that never arrives from hanging the test.
  for (int step = 0; step < 200 && fruit.renderer->activeSelf(); ++step) t.Step();
  const double collectedAt = t.world().time().time;
  // Two more seconds let the other two fruits arrive as well, before the counts are checked.
  t.Step(100);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 3);
  // The level lists kinds, not single fruits: three oranges give one entry, while the backpack
  // counts three and the device gives three light impacts.
  EXPECT_EQ(game::Level::singleton->pickedFruits, std::vector<EFruitType>{EFruitType::Orange}) << "listed once";
  EXPECT_EQ(t.game.haptics.LightImpactCount() - hapticsBefore, 3);
  EXPECT_FALSE(fruit.renderer->activeSelf());
  EXPECT_FALSE(fruit.collider->IsEnabled());
  EXPECT_FALSE(fruit.canMoveToPlayer);
  EXPECT_TRUE(Hanging().empty());
  // The time already spent is taken off, so this stops 19.9 s after the collection. The next wait
  // reaches 20.05 s, and the two checks enclose the 20 s mark.
  t.game.Seconds(19.9 - (t.world().time().time - collectedAt));
  EXPECT_TRUE(Hanging().empty()) << "waiting";
  t.game.Seconds(0.15);
  ASSERT_FALSE(Hanging().empty()) << "back 20 s after it was collected";
  EXPECT_EQ(t.Get("Bush/Fruits").children().front(), &fruit.object());
  EXPECT_EQ(fruit.transform().position(), hungAt);
  EXPECT_TRUE(fruit.renderer->activeSelf());
  EXPECT_FALSE(fruit.collider->IsEnabled()) << "a hanging fruit touches nothing";
  EXPECT_TRUE(fruit.rigidbody->isKinematic) << "hangs until struck again";
  TheBush().DropFruit();
  EXPECT_TRUE(fruit.collider->IsEnabled()) << "loose, it lands on the ground";
}

TEST_F(Orchard, ARespawnedFruitHangsLastAndIsDroppedAfterTheFruitsThatNeverLeft) {
  Load(BushWith(6, 0.9), 1);
  game::Bush& bush = TheBush();
  // Fruit 1 alone is collected (the backpack has one slot); the other five stay loose.
  game::Fruit& first = FruitAt("Bush/Fruits/Fruit 1");
  // Dropped directly instead of by a strike, which would have loosened the first four fruits.
  first.Drop();
  t.Step(100);
  ASSERT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 1);
  // Emptied so that the backpack no longer holds the fruit that is about to hang again.
  backpack->Clear();
  t.game.Seconds(20.5);
  EXPECT_EQ(Hanging(), (std::vector<std::string>{"Fruit 2", "Fruit 3", "Fruit 4", "Fruit 5", "Fruit 6", "Fruit 1"}));
  // The strike takes fruits 2 to 5, the first four children now. Fruit 1 is left over although its
  // number is lowest, because the order is that of the children and not of the names.
  bush.DropFruit();
  EXPECT_EQ(Hanging(), (std::vector<std::string>{"Fruit 6", "Fruit 1"}));
}

TEST_F(Orchard, WithOneFreeSlotOneFruitIsStoredAndTheRestStayLooseUntilThereIsRoom) {
  Load(BushWith(3, 0.9), 1);
  TheBush().DropFruit();
  t.Step(100);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 1);
  int loose = 0;
  // All three were dropped, so they are found without the bush in their path. The flag is still
  // set on a loose fruit and cleared on the stored one.
  for (int n = 1; n <= 3; ++n) loose += FruitAt("Fruit " + std::to_string(n)).canMoveToPlayer ? 1 : 0;
  EXPECT_EQ(loose, 2) << "a full backpack stores no more";
  EXPECT_TRUE(backpack->IsFull());
  // Frees the single slot. One of the two loose fruits takes it, so the count comes back to 1 and
  // no further.
  backpack->Remove(EFruitType::Orange);
  t.Step(100);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 1) << "the room is taken again from where they lay";
}

TEST_F(Orchard, HittingTheGroundIsRememberedAcrossARespawn) {
  // At x = 4 the fruit hangs at 3.4, too far for the backpack, so it can fall to the ground before
  // it is collected.
  Load(BushWith(1, 4.0));
  game::Fruit& fruit = FruitAt("Bush/Fruits/Fruit 1");
  TheBush().DropFruit();
  t.Step(60);
  ASSERT_TRUE(fruit.hasHitGround);
  // Brings the avatar within 0.4 of where the fruit hung, so that it now flies in from the ground.
  player->transform().SetPosition({3.0f, 0, 0});
  t.Step(100);
  ASSERT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 1);
  t.game.Seconds(21);
  // More than 20 s have passed, so the fruit is on the bush again. The ground flag keeps its value
  // through collection and respawn, while the drag went back to 0, not to the 0.5 of the scene.
  EXPECT_TRUE(fruit.hasHitGround);
  EXPECT_EQ(fruit.rigidbody->drag, 0.0f) << "the drag was reset when it was collected";
}

// ---- Flying fruit ---------------------------------------------------------------------------

TEST_F(Orchard, AFlyingFruitOneUnitAwayArrivesOnceAfterAboutAThirdOfASecond) {
  Load(testing_support::ParseObjects(R"([{"name": "Mouth", "position": [1, 2, 0]},
    {"name": "Flyer", "position": [0, 2, 0], "components": [{"type": "FruitPlaceholder"}]}])"));
  auto* flyer = t.Get("Flyer").GetComponent<game::FruitPlaceholder>();
  // The handle tests false once the flyer is destroyed, which ends the loop below; the raw `flyer`
  // pointer must not be used after that.
  engine::Handle<engine::Object> alive(&t.Get("Flyer"));
  // A count and not a flag, so a callback that ran twice would be noticed.
  int arrivals = 0;
  flyer->destination = &t.Get("Mouth").transform();
  flyer->callback = [&] { ++arrivals; };
  while (alive && t.world().time().time < 2.0) t.Step();
  EXPECT_FALSE(alive);
  EXPECT_EQ(arrivals, 1);
  // From 1 unit away down to 0.1 is a flight of 0.9, which takes 0.3 s at 3 units per second, or
  // 15 steps of 0.06. The upper limit leaves three more steps for the arrival.
  EXPECT_GE(t.world().time().time, 0.3) << "3 units per second until within 0.1, then the arrival";
  EXPECT_LE(t.world().time().time, 0.36);
}

// Covers two ways of having no destination: one never set, and one destroyed before the flyer
// moved towards it. In both the flyer waits in place and doesn't call back.
TEST_F(Orchard, AFlyingFruitWithoutADestinationStaysAndNeverArrives) {
  Load(testing_support::ParseObjects(R"([{"name": "Mouth", "position": [1, 2, 0]},
    {"name": "Flyer", "position": [0, 2, 0], "components": [{"type": "FruitPlaceholder"}]}])"));
  auto* flyer = t.Get("Flyer").GetComponent<game::FruitPlaceholder>();
  bool arrived = false;
  flyer->callback = [&] { arrived = true; };
  t.Step(20);
  flyer->destination = &t.Get("Mouth").transform();
  // Destroyed before the next step, so the flyer never gets to move towards a live target and its
  // position can be compared exactly.
  t.world().Destroy(t.Get("Mouth"));
  t.Step(20);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(t.Get("Flyer").transform().position(), Vec3(0, 2, 0));
}

}  // namespace
