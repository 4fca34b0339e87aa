/*
 * Checks what a spawned copy takes over from its original: field values, children, references and
 * placement. Holder describes its handles as fields, and the first test follows them into the
 * copy. A handle to something inside the copied tree must point to its counterpart there, while
 * one to an outside object stays as it is.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace {

class Holder : public engine::Component {
 public:
  engine::Handle<engine::Object> inside;
  engine::Handle<engine::Object> outside;
  engine::Handle<Holder> self;
  std::vector<engine::Handle<engine::Transform>> slots;
  float speed = 4.0f;
  static void Describe(engine::TypeBuilder<Holder>& t) {
    t.Name("Holder");
    t.Field("inside", &Holder::inside);
    t.Field("outside", &Holder::outside);
    t.Field("self", &Holder::self);
    t.Field("slots", &Holder::slots);
    t.Field("speed", &Holder::speed);
  }
};

TEST(Spawn, CopiesTreeAndPointsInnerReferencesIntoTheCopy) {
  engine::World world;
  auto& elsewhere = world.CreateObject("Elsewhere");
  auto& original = world.CreateObject("Template");
  auto& child = world.CreateObject("Child", &original);
  child.transform().SetLocalPosition({0, 1, 0});
  auto& holder = original.AddComponent<Holder>();
  holder.inside = child;
  holder.outside = elsewhere;
  holder.self = holder;
  // A handle inside a list, and to a transform instead of an object, has to be redirected as well.
  holder.slots = {engine::Handle<engine::Transform>(child.transform())};
  // Differs from the default of 4, so a copy that merely kept its default would be noticed.
  holder.speed = 7.0f;

  auto& copy = world.Spawn(original, {3, 0, 0}, engine::IdentityRotation());
  auto* copied = copy.GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->speed, 7.0f);
  EXPECT_EQ(copied->inside.get(), copy.FindChild("Child"));
  EXPECT_EQ(copied->outside.get(), &elsewhere);
  EXPECT_EQ(copied->self.get(), copied);
  EXPECT_EQ(copied->slots[0].get(), &copy.FindChild("Child")->transform());
  // The given position is that of the copy's root: (3, 0, 0) plus the child's local (0, 1, 0)
  // makes (3, 1, 0).
  EXPECT_TRUE(engine::ApproximatelyEqual(copy.FindChild("Child")->transform().position(), {3, 1, 0}));
}

TEST(Spawn, CopyOfTemplateInInactiveStoreRuns) {
  engine::World world;
  auto& store = world.CreateObject("[Templates]");
  store.SetActive(false);
  auto& original = world.CreateObject("Money", &store);
  original.AddComponent<Holder>();
  // Spawned without a parent, the copy does not end up under the inactive store, so it is active
  // while its original stays off.
  auto& copy = world.Spawn(original);
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_FALSE(original.activeInHierarchy());
}

TEST(Spawn, ParentKeepsCopyLocalPlacement) {
  engine::World world;
  auto& parent = world.CreateObject("Canvas");
  parent.transform().SetPosition({100, 0, 0});
  auto& original = world.CreateObject("Stick");
  original.transform().SetLocalPosition({1, 2, 0});
  auto& copy = world.Spawn(original, &parent);
  EXPECT_EQ(copy.parent(), &parent);
  EXPECT_TRUE(engine::ApproximatelyEqual(copy.transform().localPosition(), {1, 2, 0}));
}

}  // namespace
