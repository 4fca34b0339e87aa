// The bot plays Levels 1 to 6 in-process from a fresh profile, once per seed. At every game
// second no money bill lies under the ground or beyond its edge, and the dollars earned are
// exactly 2 for every bill that has gone into the backpack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BotPlaythrough.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "game/bottling/Money.hpp"
#include "game/foundation/Profile.hpp"
#include "game/ui/UIShop.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerSecond = testing_support::kPlayFramesPerSecond;
// A resting bill's centre is half its thickness above the ground; one this far under the top
// has sunk into it.
constexpr float kSunkDepth = 0.02f;
constexpr float kEdgeSlack = 0.05f;

// The walkable ground: the union of the colliders tagged "Ground".
struct Ground {
  engine::Vec3 min{1e9f};
  engine::Vec3 max{-1e9f};
  bool found = false;
};

Ground GroundOf(const engine::World& world) {
  Ground ground;
  for (const engine::Object* root : world.roots()) {
    for (const engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
      if (collider->object().tag() != "Ground" || collider->isTrigger) continue;
      ground.min = glm::min(ground.min, collider->bounds().min());
      ground.max = glm::max(ground.max, collider->bounds().max());
      ground.found = true;
    }
  }
  return ground;
}

// Every bill ever thrown, told apart by its object's life.
class BillWatch {
 public:
  // Once a frame: notes new bills and those that have gone.
  void Update(const engine::World& world) {
    std::erase_if(live_, [this](const Bill& bill) {
      if (bill.token->alive) return false;
      ++gone_;
      return true;
    });
    for (engine::Object* root : world.roots()) {
      if (!root->GetComponent<game::Money>()) continue;
      const bool known = std::any_of(live_.begin(), live_.end(), [root](const Bill& bill) { return bill.object == root; });
      if (!known) live_.push_back(Bill{root, root->lifeToken(), ++thrown_});
    }
  }

  // Once a second: what is wrong with where the bills are, or empty.
  std::string Misplaced(const Ground& ground) {
    std::ostringstream wrong;
    for (const Bill& bill : live_) {
      const engine::Vec3 at = bill.object->transform().position();
      const bool under = at.y < ground.max.y - kSunkDepth;
      const bool beyond = at.x < ground.min.x - kEdgeSlack || at.x > ground.max.x + kEdgeSlack ||
                          at.z < ground.min.z - kEdgeSlack || at.z > ground.max.z + kEdgeSlack;
      if (under) sunk_.insert(bill.number);
      if (under || beyond) {
        wrong << " bill " << bill.number << (under ? " under the ground" : " beyond its edge") << " at (" << at.x
              << ", " << at.y << ", " << at.z << ");";
      }
    }
    return wrong.str();
  }

  int gone() const { return gone_; }
  int thrown() const { return thrown_; }
  int sunk() const { return static_cast<int>(sunk_.size()); }

 private:
  struct Bill {
    engine::Object* object;
    engine::LifeTokenPtr token;
    int number;
  };
  std::vector<Bill> live_;
  std::set<int> sunk_;
  int thrown_ = 0;
  int gone_ = 0;
};

// Dollars ever earned: what the profile holds and what the backpack upgrades cost.
std::int64_t DollarsEarned() {
  const game::Profile& profile = game::Profile::instance();
  const std::int64_t base = game::UIShop::singleton ? game::UIShop::singleton->backpackUpgradeBaseCost : 50;
  const std::int64_t bought = profile.backpackLevel - 1;
  return profile.dollars + base * bought * (bought + 1) / 2;
}

struct Watched {
  std::vector<std::string> faults;
  testing_support::Played played;
  int billsThrown = 0;
  int billsSunk = 0;
};

Watched PlaySixLevels(const fs::path& data, int seed) {
  Watched watched;
  BillWatch bills;
  watched.played = testing_support::PlayShippedLevels(data, {seed}, [&](juiceyard::GameServices& services, int frame) {
    bills.Update(services.world);
    if (frame % kFramesPerSecond != 0 || !game::Profile::HasInstance()) return;
    const std::string second = "second " + std::to_string(frame / kFramesPerSecond) + ":";
    const Ground ground = GroundOf(services.world);
    if (ground.found) {
      const std::string misplaced = bills.Misplaced(ground);
      if (!misplaced.empty()) watched.faults.push_back(second + misplaced);
    }
    const std::int64_t earned = DollarsEarned();
    if (earned != game::Money::kValue * bills.gone()) {
      watched.faults.push_back(second + " earned $" + std::to_string(earned) + " for " + std::to_string(bills.gone()) +
                               " bills collected");
    }
  });
  if (!watched.played.started) watched.faults.push_back("the start scene did not load");
  watched.billsThrown = bills.thrown();
  watched.billsSunk = bills.sunk();
  return watched;
}

class BillsOnTheGround : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { juiceyard::RegisterAllTypes(); }
};

TEST_P(BillsOnTheGround, EveryBillLandsInTheYardAndIsPaidWhenCollected) {
  const fs::path data = fs::temp_directory_path() / ("juiceyard-bills-" + std::to_string(::getpid()));
  const Watched played = PlaySixLevels(data, GetParam());
  EXPECT_EQ(played.played.levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  std::string faults;
  for (std::size_t i = 0; i < played.faults.size() && i < 10; ++i) faults += "\n" + played.faults[i];
  EXPECT_TRUE(played.faults.empty()) << played.billsSunk << " of " << played.billsThrown
                                     << " bills went under the ground; " << played.faults.size()
                                     << " seconds went wrong, the first:" << faults;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BillsOnTheGround, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
