// Trigger volumes: what they notice, once per overlap, when things leave by other means than
// moving, who hears about it, and in which order.
#include <functional>
#include <stdexcept>

#include "PhysicsTestScene.hpp"

namespace engine::test {
namespace {

// Walks `mover` along x through a 2 m trigger box at the origin by setting its transform each
// step; returns the trigger's events with the step they came in ("12 enter Mover"). Overlap
// boundaries fall between steps, never on one.
Events WalkThrough(PhysicsScene& scene, Object& mover, Object& trigger) {
  // The trigger must carry an EventLog. Anything already in it is not cleared first and would come
  // out stamped with step 0.
  Events stamped;
  for (int step = 0; step <= 32; ++step) {
    // x goes from -4.1 to 3.9, so the mover starts and ends well outside. The move comes before
    // the step, so an event is stamped with the step whose move caused it.
    mover.transform().SetPosition(Vec3(-4.1f + 0.25f * static_cast<float>(step), 0.0f, 0.0f));
    scene.Step();
    for (auto& event : PhysicsScene::LogOf(trigger)) stamped.push_back(std::to_string(step) + " " + event);
    // Without clearing, the events of earlier steps would be stamped again in each later one.
    PhysicsScene::LogOf(trigger).clear();
  }
  return stamped;
}

// Runs the same walk with kinematic, dynamic and static movers. All have a half width of 0.5 along
// x, so one expected pair of step numbers fits them all.
TEST(TriggerTest, NoticesWhatMovesThroughItOnceInOnceOut) {
  struct Case {
    const char* name;
    std::function<Object&(PhysicsScene&)> makeMover;
  };
  const Case cases[] = {
      {"kinematic sphere", [](PhysicsScene& s) -> Object& { return s.AddKinematic<SphereCollider>("Mover", Vec3(-4.0f, 0.0f, 0.0f)); }},
      {"kinematic capsule avatar",
       [](PhysicsScene& s) -> Object& { return s.AddKinematic<CapsuleCollider>("Mover", Vec3(-4.0f, 0.0f, 0.0f)); }},
      {"kinematic box", [](PhysicsScene& s) -> Object& { return s.AddKinematic<BoxCollider>("Mover", Vec3(-4.0f, 0.0f, 0.0f)); }},
      {"dynamic sphere without gravity",
       [](PhysicsScene& s) -> Object& {
         Object& mover = s.AddSphereBody("Mover", Vec3(-4.0f, 0.0f, 0.0f));
         // With gravity the body would drop between moves instead of keeping to y = 0.
         mover.GetComponent<Rigidbody>()->useGravity = false;
         return mover;
       }},
      {"static collider moved by its transform",
       [](PhysicsScene& s) -> Object& {
         // No Rigidbody is added, so this is a static collider, and the trigger must still notice
         // it when its transform is moved.
         Object& mover = s.world.CreateObject("Mover");
         mover.transform().SetPosition(Vec3(-4.0f, 0.0f, 0.0f));
         mover.AddComponent<SphereCollider>();
         return mover;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
    Object& mover = c.makeMover(scene);
    mover.AddComponent<EventLog>();
    // Radius 0.5 against a half size of 1: overlapping from x = -1.35 (step 11) to x = 1.4
    // (step 22), each noticed in the step whose move made it so.
    EXPECT_EQ(WalkThrough(scene, mover, trigger), (Events{"11 enter Mover", "23 exit Mover"}));
    EXPECT_TRUE(PhysicsScene::LogOf(mover).empty()) << "only the trigger's object hears";
  }
}

// The exit must arrive during the call that removes the collider, not in a later step, and must
// come once. Where the collider can return, it enters anew without having moved.
TEST(TriggerTest, ColliderLeavingWhileInsideIsReportedAtOnce) {
  struct Case {
    const char* name;
    std::function<void(Object&)> leave;
    std::function<void(Object&)> comeBack;  // empty when it cannot
  };
  const Case cases[] = {
      {"collider switched off", [](Object& o) { o.GetComponent<Collider>()->SetEnabled(false); },
       [](Object& o) { o.GetComponent<Collider>()->SetEnabled(true); }},
      {"object deactivated", [](Object& o) { o.SetActive(false); }, [](Object& o) { o.SetActive(true); }},
      {"parent deactivated", [](Object& o) { o.parent()->SetActive(false); },
       [](Object& o) { o.parent()->SetActive(true); }},
      {"object destroyed", [](Object& o) { o.world().Destroy(o); }, nullptr},
      {"parent destroyed", [](Object& o) { o.world().Destroy(*o.parent()); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
    Object& holder = scene.world.CreateObject("Holder");
    // The avatar hangs under a holder so that the parent cases can take it away without touching
    // it directly.
    Object& avatar = scene.world.CreateObject("Avatar", &holder);
    avatar.AddComponent<CapsuleCollider>();
    avatar.AddComponent<Rigidbody>().isKinematic = true;
    scene.Step();
    // An assertion that stops the test, since an exit means nothing if no enter was heard first.
    ASSERT_EQ(PhysicsScene::LogOf(trigger), Events{"enter Avatar"});
    PhysicsScene::LogOf(trigger).clear();

    c.leave(avatar);
    // No step has run since the leave call, so this sees an event delivered from within it.
    EXPECT_EQ(PhysicsScene::LogOf(trigger), Events{"exit Avatar"});
    scene.Step(3);
    EXPECT_EQ(PhysicsScene::LogOf(trigger), Events{"exit Avatar"});
    // An empty function marks the destroyed cases; the avatar must not be used after this point in
    // them.
    if (!c.comeBack) continue;
    c.comeBack(avatar);
    scene.Step(3);
    EXPECT_EQ(PhysicsScene::LogOf(trigger), (Events{"exit Avatar", "enter Avatar"}));
  }
}

// When the trigger itself goes, its object hears the exit if it is still active, and nothing if it
// was deactivated or destroyed. The avatar inside hears nothing in any case.
TEST(TriggerTest, TriggerSwitchedOffTellsOnlyItsOwnActiveObject) {
  struct Case {
    const char* name;
    std::function<void(Object&)> leave;
    Events expected;
    std::function<void(Object&)> comeBack;
  };
  const Case cases[] = {
      {"trigger collider switched off", [](Object& o) { o.GetComponent<Collider>()->SetEnabled(false); },
       Events{"exit Avatar"}, [](Object& o) { o.GetComponent<Collider>()->SetEnabled(true); }},
      {"trigger object deactivated", [](Object& o) { o.SetActive(false); }, Events{},
       [](Object& o) { o.SetActive(true); }},
      {"trigger object destroyed", [](Object& o) { o.world().Destroy(o); }, Events{}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
    Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", Vec3(0.0f));
    avatar.AddComponent<EventLog>();
    scene.Step();
    // Drops the first enter, so the expected lists hold just what follows the switch.
    PhysicsScene::LogOf(trigger).clear();

    c.leave(trigger);
    // A destroyed trigger is asked for nothing but this flag; its log is left alone.
    if (!trigger.IsDestroyed()) {
      EXPECT_EQ(PhysicsScene::LogOf(trigger), c.expected);
    }
    scene.Step(3);
    EXPECT_TRUE(PhysicsScene::LogOf(avatar).empty());
    if (!c.comeBack) continue;
    EXPECT_EQ(PhysicsScene::LogOf(trigger), c.expected);
    c.comeBack(trigger);
    scene.Step();
    // Coming back gives a fresh enter whether or not an exit was heard: with the collider switched
    // off the log is exit then enter, with the object deactivated it is enter alone.
    Events again = c.expected;
    again.push_back("enter Avatar");
    EXPECT_EQ(PhysicsScene::LogOf(trigger), again);
  }
}

// The log can still be read on the inactive object, so an event that reached it would show.
TEST(TriggerTest, DeactivatedTriggerHearsNothing) {
  PhysicsScene scene;
  Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
  trigger.SetActive(false);
  Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", Vec3(-4.0f, 0.0f, 0.0f));
  EXPECT_TRUE(WalkThrough(scene, avatar, trigger).empty());
  // The avatar is the one counted; a deactivated trigger keeps no collision object in the physics
  // world.
  EXPECT_EQ(scene.physics.collisionObjectCount(), 1u);
}

TEST(TriggerTest, TriggersDoNotNoticeEachOther) {
  PhysicsScene scene;
  Object& first = scene.AddTriggerBox("First", Vec3(0.0f));
  Object& second = scene.AddTriggerBox("Second", Vec3(0.5f, 0.0f, 0.0f));
  // A trigger carried by a kinematic body passes through a static one unnoticed too.
  Object& carried = scene.AddKinematic<SphereCollider>("Carried", Vec3(-4.0f, 0.0f, 0.0f));
  carried.GetComponent<Collider>()->isTrigger = true;
  carried.AddComponent<EventLog>();
  // First and Second overlap from the start. If this step made them notice each other, First's
  // event would come out of WalkThrough stamped 0 and Second's would stay in its log.
  scene.Step();
  EXPECT_TRUE(WalkThrough(scene, carried, first).empty());
  EXPECT_TRUE(PhysicsScene::LogOf(second).empty());
  EXPECT_TRUE(PhysicsScene::LogOf(carried).empty());
}

// The avatar carries a solid capsule and a trigger sphere of radius 2 on one object. The capsule
// lies inside the sphere all the time, yet "enter Avatar" must not appear.
TEST(TriggerTest, TriggerOnABodyNoticesStaticCollidersButNotItsOwnObject) {
  PhysicsScene scene;
  scene.AddGround();
  Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", Vec3(0.0f, 1.0f, 0.0f));
  auto& reach = avatar.AddComponent<SphereCollider>();
  reach.isTrigger = true;
  reach.radius = 2.0f;
  avatar.AddComponent<EventLog>();
  Object& bush = scene.world.CreateObject("Bush");
  bush.transform().SetPosition(Vec3(5.0f, 0.5f, 0.0f));
  bush.AddComponent<BoxCollider>();
  scene.Step();
  EXPECT_EQ(PhysicsScene::LogOf(avatar), Events{"enter Ground"});
  // The bush's near face is at x = 4.5. From x = 0 that is far outside the reach of 2, from x = 3
  // it is 1.5 away.
  avatar.transform().SetPosition(Vec3(3.0f, 1.0f, 0.0f));
  scene.Step();
  EXPECT_EQ(PhysicsScene::LogOf(avatar), (Events{"enter Ground", "enter Bush"}));
}

TEST(TriggerTest, ATriggerThatIgnoresStaticCollidersStillNoticesBodies) {
  PhysicsScene scene;
  scene.AddGround();
  Object& zone = scene.AddTriggerBox("Zone", Vec3(0.0f));
  // The ground and the post are both static and both overlap the zone, so with this flag left on
  // each would be reported.
  zone.GetComponent<Collider>()->noticesStatic = false;
  Object& post = scene.world.CreateObject("Post");
  post.transform().SetPosition(Vec3(0.5f, 0.0f, 0.0f));
  post.AddComponent<BoxCollider>();
  scene.Step();
  EXPECT_TRUE(PhysicsScene::LogOf(zone).empty()) << "neither the ground nor the post";
  Object& mover = scene.AddKinematic<CapsuleCollider>("Mover", Vec3(-4.0f, 0.0f, 0.0f));
  // The same step numbers as for an ordinary trigger: ignoring static colliders must not delay or
  // lose a body's events.
  EXPECT_EQ(WalkThrough(scene, mover, zone), (Events{"11 enter Mover", "23 exit Mover"}));
}

// Records "<trigger>: enter <other>" into one list shared by all triggers.
class SharedLog : public Component {
 public:
  // The list belongs to the caller. Several triggers append to the same one, which shows the order
  // of events between triggers, something a log for each object cannot.
  explicit SharedLog(Events* log = nullptr) : log_(log) {}
  void onVolumeEntered(Collider& other) override { log_->push_back(object().name() + ": enter " + other.object().name()); }
  void onVolumeExited(Collider& other) override { log_->push_back(object().name() + ": exit " + other.object().name()); }

 private:
  Events* log_;
};

// The names are out of alphabetical order on purpose of the check: sorting by name would give
// another result than sorting by creation.
TEST(TriggerTest, EventsOfOneStepComeInCreationOrder) {
  PhysicsScene scene;
  Events log;
  for (const char* name : {"Zone B", "Zone A"}) {
    Object& zone = scene.AddTriggerBox(name, Vec3(0.0f));
    zone.AddComponent<SharedLog>(&log);
  }
  std::vector<Object*> movers;
  // All three start at x = -5, outside the zones, and are then moved together so that their enters
  // fall into one step.
  for (const char* name : {"Charlie", "Alpha", "Bravo"}) movers.push_back(&scene.AddKinematic<SphereCollider>(name, Vec3(-5.0f, 0.0f, 0.0f)));
  scene.Step();
  for (Object* mover : movers) mover->transform().SetPosition(Vec3(0.0f));
  scene.Step();
  // Leaving into a neighbouring zone: exits come before enters.
  Object& zoneC = scene.AddTriggerBox("Zone C", Vec3(10.0f, 0.0f, 0.0f));
  zoneC.AddComponent<SharedLog>(&log);
  // One move takes the movers out of Zone A and Zone B and into Zone C, so that single step has
  // both exits and enters to put in order.
  for (Object* mover : movers) mover->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  scene.Step();
  // Within a step all exits come first, then all enters. Each of the two groups goes by trigger in
  // creation order, and for one trigger by mover in creation order.
  EXPECT_EQ(log, (Events{"Zone B: enter Charlie", "Zone B: enter Alpha", "Zone B: enter Bravo",
                         "Zone A: enter Charlie", "Zone A: enter Alpha", "Zone A: enter Bravo",
                         "Zone B: exit Charlie", "Zone B: exit Alpha", "Zone B: exit Bravo",
                         "Zone A: exit Charlie", "Zone A: exit Alpha", "Zone A: exit Bravo",
                         "Zone C: enter Charlie", "Zone C: enter Alpha", "Zone C: enter Bravo"}));
}

// Destroys whatever enters, as a pickup does.
class DestroyOnEnter : public Component {
 public:
  // Runs while the step's events are still being delivered, so the queue has to cope with a
  // collider that disappears in the middle.
  void onVolumeEntered(Collider& other) override { world().Destroy(other.object()); }
};

// Both spheres are inside from the first step, so Second's enter is already waiting when First is
// destroyed. The two further steps would show any event that came late.
TEST(TriggerTest, HandlerDestroyingWhatEnteredGetsItsExitAndNothingLater) {
  PhysicsScene scene;
  Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
  trigger.AddComponent<DestroyOnEnter>();
  scene.AddKinematic<SphereCollider>("First", Vec3(0.0f));
  scene.AddKinematic<SphereCollider>("Second", Vec3(0.5f, 0.0f, 0.0f));
  scene.Step(3);
  // Destroying First in its enter queues its exit behind the step's other events.
  EXPECT_EQ(PhysicsScene::LogOf(trigger), (Events{"enter First", "enter Second", "exit First", "exit Second"}));
  // Both spheres are gone, which leaves the trigger's own collision object.
  EXPECT_EQ(scene.physics.collisionObjectCount(), 1u);
}

// Throws at every enter, as a handler with a bad scene value might.
class ThrowOnEnter : public Component {
 public:
  int enters = 0;
  void onVolumeEntered(Collider&) override {
    // Counted before the throw, so the count tells how often the handler was called, not how often
    // it finished.
    ++enters;
    throw std::runtime_error("no room");
  }
};

TEST(TriggerTest, AHandlerThatThrowsIsDisabledAndTheOthersStillHear) {
  PhysicsScene scene;
  Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
  ThrowOnEnter& thrower = trigger.AddComponent<ThrowOnEnter>();
  trigger.AddComponent<EventLog>();
  scene.AddKinematic<SphereCollider>("First", Vec3(0.0f));
  scene.AddKinematic<SphereCollider>("Second", Vec3(0.5f, 0.0f, 0.0f));
  // The exception must be caught during delivery and not come out of the step.
  ASSERT_NO_THROW(scene.Step(3));
  EXPECT_TRUE(thrower.IsFaulted());
  // Both spheres enter in the same step, so a handler that stayed enabled would have counted 2.
  EXPECT_EQ(thrower.enters, 1) << "disabled at its first throw";
  EXPECT_EQ(PhysicsScene::LogOf(trigger), (Events{"enter First", "enter Second"})) << "the trigger's other component hears on";
}

// Switches the other collider off when it enters; the enter still queued for it is dropped.
class SwitchOffOthers : public Component {
 public:
  explicit SwitchOffOthers(Collider* target = nullptr) : target_(target) {}
  void onVolumeEntered(Collider& other) override {
    // Acts on the collider given at construction, whichever one entered; with none given it does
    // nothing.
    if (target_) target_->SetEnabled(false);
  }

 private:
  Collider* target_;
};

// Zone A was created first and hears first. Its SharedLog writes the enter, then SwitchOffOthers
// disables the avatar's collider while Zone B's enter is still waiting. Zone A gets an exit to
// match its enter; Zone B heard no enter, so it must hear no exit either.
TEST(TriggerTest, EnterNotYetDeliveredIsWithdrawnWhenItsColliderLeaves) {
  PhysicsScene scene;
  Events log;
  Object& first = scene.AddTriggerBox("Zone A", Vec3(0.0f));
  Object& avatar = scene.AddKinematic<SphereCollider>("Avatar", Vec3(-5.0f, 0.0f, 0.0f));
  first.AddComponent<SharedLog>(&log);
  first.AddComponent<SwitchOffOthers>(avatar.GetComponent<Collider>());
  Object& second = scene.AddTriggerBox("Zone B", Vec3(0.0f));
  second.AddComponent<SharedLog>(&log);
  // Settles the avatar outside both zones first, so both enters arise from the one move below.
  scene.Step();
  avatar.transform().SetPosition(Vec3(0.0f));
  scene.Step();
  EXPECT_EQ(log, (Events{"Zone A: enter Avatar", "Zone A: exit Avatar"}));
}

TEST(TriggerTest, OverlapWithABodyAtRestHoldsUntilEitherIsMovedAway) {
  struct Case {
    const char* name;
    bool moveTrigger;  // else the body moves
  };
  const Case cases[] = {{"trigger moved", true}, {"body moved", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Object& trigger = scene.AddTriggerBox("Zone", Vec3(6.0f, 0.0f, 0.0f));
    // An avatar's capsule stands off its object's origin, as the player's does.
    Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", Vec3(0.0f, -0.8f, 0.0f));
    // Raises the capsule by as much as the object is lowered, so its middle lies at y = 0, level
    // with the trigger.
    avatar.GetComponent<CapsuleCollider>()->center = Vec3(0.0f, 0.8f, 0.0f);
    scene.Step(3);
    ASSERT_TRUE(PhysicsScene::LogOf(trigger).empty());
    Object& mover = c.moveTrigger ? trigger : avatar;
    const Vec3 start = mover.transform().position();
    // Corner to corner: their bounding boxes still meet, the box and the round capsule do not.
    const Vec3 aside(1.4f, 0.0f, 1.4f);
    const Vec3 onto = c.moveTrigger ? Vec3(0.0f) : Vec3(6.0f, -0.8f, 0.0f);

    mover.transform().SetPosition(onto);
    scene.Step();
    EXPECT_EQ(PhysicsScene::LogOf(trigger), Events{"enter Avatar"});
    // Long enough for a body left alone to come to rest in the simulation; resting must not be
    // mistaken for leaving.
    scene.Step(30);
    EXPECT_EQ(PhysicsScene::LogOf(trigger), Events{"enter Avatar"}) << "both at rest: still inside";
    // The offset is added for the trigger and subtracted for the avatar, so both cases end with
    // the same position of one relative to the other.
    mover.transform().SetPosition(c.moveTrigger ? onto + aside : onto - aside);
    scene.Step();
    EXPECT_EQ(PhysicsScene::LogOf(trigger), (Events{"enter Avatar", "exit Avatar"}));
    // Going from the near miss to far away crosses no boundary and must add nothing.
    mover.transform().SetPosition(start);
    scene.Step();
    EXPECT_EQ(PhysicsScene::LogOf(trigger), (Events{"enter Avatar", "exit Avatar"}));
  }
}

TEST(TriggerTest, ATriggerBoxHasSharpEdgesAndFacesThatOnlyTouchAreOutside) {
  PhysicsScene scene;
  // A 4 x 2 x 2 box turned a third of a right angle: its placement and scale both count.
  Object& trigger = scene.AddTriggerBox("Zone", Vec3(3.0f, 0.0f, -2.0f), Vec3(1.0f));
  trigger.transform().SetRotation(glm::angleAxis(30.0f * kDegToRad, kUp));
  // The size of 1 is scaled to half extents of 2, 1 and 1, which is where the corner (2, 0, 1)
  // below comes from.
  trigger.transform().SetLocalScale(Vec3(4.0f, 2.0f, 2.0f));
  const glm::mat3 turn = glm::mat3_cast(trigger.transform().rotation());
  const Vec3 edge = Vec3(3.0f, 0.0f, -2.0f) + turn * Vec3(2.0f, 0.0f, 1.0f);
  // Points away from the vertical edge, halfway between its two faces, so that the edge itself is
  // the nearest part of the box and the distance given is the true one.
  const Vec3 outward = turn * glm::normalize(Vec3(1.0f, 0.0f, 1.0f));
  Object& avatar = scene.AddKinematic<CapsuleCollider>("Avatar", edge + outward * 0.51f);  // radius 0.5
  scene.Step();
  EXPECT_TRUE(PhysicsScene::LogOf(trigger).empty()) << "off the vertical edge by more than its radius";
  // Only 0.02 nearer than before. A box with rounded edges would still be missed from here.
  avatar.transform().SetPosition(edge + outward * 0.49f);
  scene.Step();
  EXPECT_EQ(PhysicsScene::LogOf(trigger), Events{"enter Avatar"}) << "the edge is not rounded off";
  avatar.transform().SetPosition(edge + outward * 0.51f);
  scene.Step();
  EXPECT_EQ(PhysicsScene::LogOf(trigger), (Events{"enter Avatar", "exit Avatar"}));

  PhysicsScene faces;
  Object& zone = faces.AddTriggerBox("Zone", Vec3(0.0f));  // faces at x = 1
  // The crate's half size is 0.5, so at x = 1.5 its face lies exactly on the zone's face at x = 1.
  Object& crate = faces.AddKinematic<BoxCollider>("Crate", Vec3(1.5f, 0.3f, 0.0f));
  faces.Step();
  EXPECT_TRUE(PhysicsScene::LogOf(zone).empty()) << "face on face";
  crate.transform().SetPosition(Vec3(1.49f, 0.3f, 0.0f));
  faces.Step();
  // Going back from 0.01 deep to bare touching already counts as leaving.
  crate.transform().SetPosition(Vec3(1.5f, 0.3f, 0.0f));
  faces.Step();
  EXPECT_EQ(PhysicsScene::LogOf(zone), (Events{"enter Crate", "exit Crate"}));
}

// Records which shape of what entered or left: "enter Box", "exit Sphere".
class ShapeLog : public Component {
 public:
  // Both parts of the cart belong to one object and share its name, so the shape is what tells
  // them apart.
  void onVolumeEntered(Collider& other) override { events.push_back("enter " + Name(other)); }
  void onVolumeExited(Collider& other) override { events.push_back("exit " + Name(other)); }
  Events events;

 private:
  static std::string Name(const Collider& collider) {
    return collider.shape().kind == ColliderShape::Kind::Box ? "Box" : "Sphere";
  }
};

// Overlap is kept for each collider and not for the whole body: the sphere starts inside while the
// box, 3 m to the side, is outside and goes unreported.
TEST(TriggerTest, OfABodyOfSeveralCollidersOnlyThePartsInsideAreNoticed) {
  PhysicsScene scene;
  Object& trigger = scene.AddTriggerBox("Zone", Vec3(0.0f));
  ShapeLog& log = trigger.AddComponent<ShapeLog>();
  Object& cart = scene.AddKinematic<SphereCollider>("Cart", Vec3(0.0f));
  cart.AddComponent<BoxCollider>().center = Vec3(-3.0f, 0.0f, 0.0f);
  scene.Step();
  EXPECT_EQ(log.events, Events{"enter Sphere"});
  // Turned half round, the box's offset swings with it onto the trigger.
  cart.transform().SetPositionAndRotation(Vec3(-3.0f, 0.0f, 0.0f), glm::angleAxis(180.0f * kDegToRad, kUp));
  scene.Step();
  // The cart now stands at x = -3 with its sphere, and the box's offset of -3 has turned into +3,
  // which puts the box at x = 0. Both changes come from one move, the exit ahead of the enter.
  EXPECT_EQ(log.events, (Events{"enter Sphere", "exit Sphere", "enter Box"}));
}

}  // namespace
}  // namespace engine::test
