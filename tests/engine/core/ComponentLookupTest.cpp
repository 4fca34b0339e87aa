/*
 * Checks how an object finds its components by type and how a world finds its services by type.
 * Component lookup accepts a base class and returns the first match in component order, while
 * service lookup goes by the exact type alone. Each test builds its own world, so no component or
 * service carries over from one test to the next.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace {

class Shape : public engine::Component {
 public:
  float size = 1.0f;
};

class Box : public Shape {};
class Ball : public Shape {};

// A second base in front of the component part, so the component sits at an offset inside.
struct Tally {
  virtual ~Tally() = default;
  int count = 3;
};
class CountedBox : public Tally, public Box {};

class Unrelated : public engine::Component {};

TEST(ComponentLookup, FindsAComponentByItsOwnTypeOrABase) {
  engine::World world;
  auto& object = world.CreateObject("Thing");
  object.AddComponent<Unrelated>();
  auto& ball = object.AddComponent<Ball>();
  auto& box = object.AddComponent<Box>();
  EXPECT_EQ(object.GetComponent<Box>(), &box);
  EXPECT_EQ(object.GetComponent<Ball>(), &ball);
  EXPECT_EQ(object.GetComponent<Shape>(), &ball) << "the first match in component order";
  // A Box is not a CountedBox, so asking for the derived type finds nothing even though its base
  // is present.
  EXPECT_EQ(object.GetComponent<CountedBox>(), nullptr);
  // Asked again, from the kept answers.
  EXPECT_EQ(object.GetComponent<Box>(), &box);
  EXPECT_EQ(object.GetComponent<CountedBox>(), nullptr);
}

TEST(ComponentLookup, KeepsThePlaceOfTheComponentInsideItsObject) {
  engine::World world;
  auto& first = world.CreateObject("First");
  auto& counted = first.AddComponent<CountedBox>();
  counted.count = 9;
  // The second pass repeats both lookups, so an answer kept from the first must still lead to the
  // right address. Reading count through the pointer would give a wrong number if the offset were
  // lost.
  for (int pass = 0; pass < 2; ++pass) {
    Shape* shape = first.GetComponent<Shape>();
    ASSERT_EQ(shape, static_cast<Shape*>(&counted));
    CountedBox* back = first.GetComponent<CountedBox>();
    ASSERT_EQ(back, &counted);
    EXPECT_EQ(back->count, 9);
  }
  // The same type on another object: the offset must be applied to this component, not to the
  // address found before.
  auto& second = world.CreateObject("Second");
  auto& other = second.AddComponent<CountedBox>();
  EXPECT_EQ(second.GetComponent<Box>(), static_cast<Box*>(&other));
  // Tally is not a Component, so this goes sideways from one base of CountedBox to the other.
  EXPECT_EQ(engine::ComponentAs<Tally>(static_cast<engine::Component*>(&other)), static_cast<Tally*>(&other));
}

TEST(ComponentLookup, CopiesAnswerLikeTheirOriginals) {
  engine::World world;
  auto& original = world.CreateObject("Original");
  original.AddComponent<Ball>().size = 2.5f;
  auto& copy = world.Spawn(original);
  ASSERT_NE(copy.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Shape>()->size, 2.5f);
  EXPECT_EQ(copy.GetComponent<Box>(), nullptr);
  EXPECT_EQ(copy.GetComponentsInChildren<Shape>().size(), 1u);
}

// Services are found by their exact type: a base or a look-alike is another service.
TEST(WorldServices, EachTypeFindsWhatWasLastProvidedForItUntilWithdrawn) {
  struct Clock {
    int id = 0;
  };
  struct Dial : Clock {};
  struct Bell {
    int id = 0;
  };
  engine::World world;
  Clock first{1};
  Clock second{2};
  Dial dial;
  Bell bell{3};
  EXPECT_EQ(world.Find<Clock>(), nullptr);
  world.Provide(first);
  world.Provide(bell);
  world.Provide(dial);
  // The dial was provided later and is a Clock by inheritance, yet the entry for Clock still holds
  // the first clock.
  EXPECT_EQ(world.Find<Clock>(), &first);
  EXPECT_EQ(world.Find<Dial>(), &dial);
  EXPECT_EQ(world.Find<Bell>(), &bell);
  world.Provide(second);
  EXPECT_EQ(world.Find<Clock>(), &second) << "a later provide replaces";
  world.Withdraw<Clock>();
  EXPECT_EQ(world.Find<Clock>(), nullptr);
  EXPECT_EQ(world.Find<Dial>(), &dial) << "others stay";
  EXPECT_EQ(&world.Get<Bell>(), &bell);
  EXPECT_THROW(world.Get<Clock>(), std::runtime_error);
}

}  // namespace

