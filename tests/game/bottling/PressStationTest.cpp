// Every press as the levels place it: the avatar unloads N fruits and exactly N bottles come out,
// one stroke each, with the panel and the fruit models telling the truth all along.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/orchard/FruitPlaceholder.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"

namespace {

using testing_support::PlayerTestWorld;

// A file that cannot be opened gives an empty string and no error here, so a missing level shows
// up later in the test.
std::string ReadLevel(int level) {
  std::ifstream file(std::string(JY_ASSETS_DIR) + "/scenes/Level " + std::to_string(level) + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Collects the components under the active roots, so templates kept below an inactive root are
// passed over. The pointers are good only until their objects are destroyed, which is why callers
// search anew.
template <typename T>
std::vector<T*> AllOf(engine::World& world) {
  std::vector<T*> found;
  for (engine::Object* root : world.roots()) {
    if (!root->activeInHierarchy()) continue;
    for (T* component : root->GetComponentsInChildren<T>()) found.push_back(component);
  }
  return found;
}

// What one press did with the fruit it was given.
struct Outcome {
  int fruitsSent = 0;
  int bottlesLanded = 0;
  int strokes = 0;
  // Describes the first step at which panel, count and models did not agree. Empty means they
  // agreed throughout.
  std::string firstDisagreement;
};

// Drives one press in a running world: Unload places the avatar with its fruit, then Run steps the
// game and tallies what happens. It keeps references only, so the world and the press must outlive
// it.
class PressAtWork {
 public:
  PressAtWork(PlayerTestWorld& t, game::Press& press) : t_(t), press_(press) {}

  // The avatar stands in front of the press, clear of its pickup box, with `fruits` of its kind.
  void Unload(int fruits) {
    game::Player& avatar = *game::Player::singleton;
    avatar.transform().SetPosition(press_.transform().position() + engine::Vec3(-0.9f, 0.0f, -1.5f));
    for (int n = 0; n < fruits; ++n) avatar.backpack->Add(press_.type);
  }

  // Runs the game, taking landed bottles out of the pickup box at once as a player would.
  Outcome Run(float seconds) {
    Outcome outcome;
    // A step is 0.02 seconds, so 9 seconds come to about 450 steps.
    const int steps = static_cast<int>(seconds / 0.02f);
    bool wasAtBottom = false;
    for (int step = 0; step < steps; ++step) {
      const int carriedBefore = Carried();
      t_.Step();
      // Counts drops in what the avatar carries. A rise counts as 0, so it cannot cancel fruit
      // already sent.
      outcome.fruitsSent += std::max(0, carriedBefore - Carried());
      // Emptying the box after each step keeps its slots from filling up, which would make the
      // press wait.
      outcome.bottlesLanded += TakeLandedBottles();
      const bool atBottom = HandleAtBottom();
      // Counts the moment the handle reaches the bottom, not the steps it spends there, so a
      // handle resting low for several steps is still one stroke.
      if (atBottom && !wasAtBottom) ++outcome.strokes;
      wasAtBottom = atBottom;
      if (outcome.firstDisagreement.empty()) outcome.firstDisagreement = Disagreement(step);
    }
    return outcome;
  }

  // Liquid height of the bottle standing under the press (the one not launched).
  float WaitingBottleFill() const {
    for (game::Bottle* bottle : AllOf<game::Bottle>(t_.world())) {
      // A launched bottle has a destination, so the one without is still being filled. With none
      // waiting the result is -1, which the test can tell from an empty bottle at 0.
      if (bottle->press.get() == &press_ && !bottle->destination) return bottle->liquid->localScale().y;
    }
    return -1.0f;
  }

 private:
  int FlyingToPress() const {
    int count = 0;
    for (game::FruitPlaceholder* fruit : AllOf<game::FruitPlaceholder>(t_.world())) {
      // A fruit on its way to this press is known by its destination, which also leaves out fruit
      // flying to the other presses.
      if (fruit->destination.get() == press_.dropBoxDestination.get()) ++count;
    }
    return count;
  }
  int Carried() const { return game::Player::singleton->backpack->GetFruitCountByType(press_.type); }

  int TakeLandedBottles() {
    game::PickupBox& box = *press_.pickupBox;
    int taken = 0;
    // Ends because each pass takes its bottle out of the list. The slot is hidden first, since
    // that needs the bottle's destination, and the object is destroyed last, when the box no
    // longer holds it.
    while (game::Bottle* bottle = box.GetPickupBottle()) {
      bottle->destination->SetActive(false);
      std::erase_if(box.bottles, [bottle](const auto& held) { return held.get() == bottle; });
      t_.world().Destroy(bottle->object());
      ++taken;
    }
    return taken;
  }

  bool HandleAtBottom() const {
    // Compared with a small tolerance, as the two positions are floats.
    return glm::distance(press_.handle->position(), press_.handleMinLocation->position()) < 1e-5f;
  }

  int ShownModels() const {
    int shown = 0;
    for (engine::Object* model : press_.GetDropOffBox()->object().children()) shown += model->activeSelf() ? 1 : 0;
    return shown;
  }

  // Checks the panel's text first and then the models, and returns a message or an empty string.
  // It changes nothing, so it can run after each step.
  std::string Disagreement(int step) const {
    const std::string panel = press_.textAmount->text;
    const std::string expected = std::to_string(press_.currentAmount) + "/" + std::to_string(press_.maxAmount);
    if (panel != expected) return "step " + std::to_string(step) + ": panel " + panel + ", holds " + expected;
    const int models = static_cast<int>(press_.GetDropOffBox()->object().children().size());
    // The press counts a fruit from its launch, so those in the air are taken off. With 5 counted
    // and 2 flying, 3 lie in the press and 3 models should show. Beyond the number of models the
    // rest have none, hence the min below.
    const int arrived = press_.currentAmount - FlyingToPress();
    const int shown = ShownModels();
    if (shown != std::min(arrived, models)) {
      return "step " + std::to_string(step) + ": " + std::to_string(shown) + " models shown, " + std::to_string(arrived) +
             " fruits lie in the press";
    }
    return "";
  }

  PlayerTestWorld& t_;
  game::Press& press_;
};

class PressStation : public ::testing::TestWithParam<int> {};

TEST_P(PressStation, EveryFruitUnloadedIntoAShippedPressBecomesOneFinishedBottle) {
  const int level = GetParam();
  // Each amount gets a fresh world, so no fruit or bottle is left over from the one before.
  for (int fruits : {1, 3, 10}) {
    PlayerTestWorld t("press-station");
    t.CopyGameAssets({"prefabs", "materials.json", "animations", "audio", "sprites"});
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(ReadLevel(level))));
    t.Frames(1, 0.0f);
    // Two upgrades give the backpack the room for the largest load of ten.
    game::Player::singleton->backpack->Upgrade();
    game::Player::singleton->backpack->Upgrade();
    // The presses of a level take turns in the same world, so each has to be done with its fruit
    // before the avatar moves on to the next.
    for (game::Press* press : AllOf<game::Press>(t.world())) {
      const std::string station = press->object().parent()->name();
      SCOPED_TRACE("Level " + std::to_string(level) + ", " + station + ", " + std::to_string(fruits) + " fruits");
      PressAtWork work(t, *press);
      work.Unload(fruits);
      // At an interval of 0.8, ten fruits get 8 + 8 = 16 seconds. The idle time lets the last
      // bottle land and would also reveal a stroke or bottle too many.
      const Outcome outcome = work.Run(fruits * press->fruitAddInterval + 8.0f);  // and some seconds idle
      EXPECT_EQ(outcome.fruitsSent, fruits) << "the avatar unloads all it carries and nothing else";
      EXPECT_EQ(outcome.bottlesLanded, fruits);
      EXPECT_EQ(outcome.strokes, fruits) << "one stroke a fruit";
      EXPECT_EQ(press->currentAmount, 0);
      // Exactly 0 also fails when no bottle waits at all, since that gives -1.
      EXPECT_EQ(work.WaitingBottleFill(), 0.0f) << "nothing is left half full under the press";
      EXPECT_EQ(outcome.firstDisagreement, "");
    }
  }
}

// The end of Range is left out, so this runs levels 1 to 6. The names have no space because test
// names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, PressStation, ::testing::Range(1, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
