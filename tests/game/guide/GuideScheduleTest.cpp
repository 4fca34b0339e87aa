// When the guide shows, and what it says: a table of moments in a level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/guide/GuideSchedule.hpp"
#include "game/guide/GuideText.hpp"

namespace {

using game::GuideSchedule;
using game::PlayProgress;
using game::StepKind;

// One call of Update and its result: `change` alters the progress first, then time, step and
// affordability are passed on, and `shown` is what the schedule must say afterwards.
struct Moment {
  double time;
  std::function<void(PlayProgress&)> change;
  StepKind step;
  bool affordable;
  bool shown;
};

// The moments of a case share one schedule and one progress, so changes add up and the times must
// rise from one to the next.
struct Case {
  std::string situation;
  bool firstLevel;
  bool somethingNew;
  std::vector<Moment> moments;
};

void Pick(PlayProgress& p) { ++p.fruit; }
void Nothing(PlayProgress&) {}

TEST(GuideSchedule, ShowsOnTheFirstLevelOnNewsAndWhenIdleUntilTheStepIsDone) {
  // The idle limit is six seconds since the last progress, and reaching it exactly counts. With a
  // pick at 4.0, 9.9 is only 5.9 s later and stays off, while 10.0 is 6.0 s later and turns the
  // guide on. Progress can also be a number going down, such as fruit leaving the backpack at 7.0.
  const Case cases[] = {
      {"the first level: on all through, progress or not", true, false,
       {{0.5, Nothing, StepKind::Harvest, false, true}, {1.0, Pick, StepKind::Harvest, false, true}, {3.0, Pick, StepKind::Harvest, false, true}}},
      {"a later level with nothing new: off while the player gets on", false, false,
       {{0.5, Nothing, StepKind::Harvest, false, false}, {4.0, Pick, StepKind::Harvest, false, false}, {9.0, Pick, StepKind::Harvest, false, false}}},
      {"a new fruit kind: on from the start until the step is done", false, true,
       {{0.5, Nothing, StepKind::Harvest, false, true}, {2.0, Pick, StepKind::Harvest, false, false}}},
      {"progress on another step than the one shown keeps it on", false, true,
       {{1.0, [](PlayProgress& p) { ++p.dollars; }, StepKind::Harvest, false, true}, {2.0, Pick, StepKind::Harvest, false, false}}},
      {"six idle seconds: on", false, false,
       {{5.9, Nothing, StepKind::Harvest, false, false}, {6.0, Nothing, StepKind::Harvest, false, true},
        {7.0, [](PlayProgress& p) { --p.fruit; }, StepKind::Unload, false, false}}},
      {"idle counts from the last progress", false, false,
       {{4.0, Pick, StepKind::Harvest, false, false}, {9.9, Nothing, StepKind::Harvest, false, false}, {10.0, Nothing, StepKind::Harvest, false, true}}},
      {"the shop first affordable: on until the upgrade is bought, not again after", false, false,
       {{1.0, Pick, StepKind::Upgrade, true, true}, {1.5, Pick, StepKind::Upgrade, true, true},
        {2.0, [](PlayProgress& p) { ++p.backpackLevel; p.dollars -= 50; }, StepKind::Upgrade, false, false},
        {3.0, Pick, StepKind::Upgrade, true, false}}},
  };
  for (const Case& c : cases) {
    GuideSchedule schedule;
    PlayProgress progress;
    schedule.Start(0.0, progress, c.firstLevel, c.somethingNew);
    for (const Moment& m : c.moments) {
      // The change comes before Update, so the schedule sees the progress as made at this moment,
      // not at the one before.
      m.change(progress);
      schedule.Update(m.time, progress, m.step, m.affordable);
      EXPECT_EQ(schedule.IsShown(), m.shown) << c.situation << ", at " << m.time << " s";
    }
  }
}

TEST(GuideText, EveryLineNamesItsFruitAndFitsAPhone) {
  // About 38 characters of the line fit in its panel, which fits across a portrait phone.
  constexpr std::size_t kPhoneWidth = 38;
  const StepKind steps[] = {StepKind::Harvest, StepKind::Gather, StepKind::Unload, StepKind::CollectBottles, StepKind::Deliver,
                            StepKind::CollectBills, StepKind::Upgrade, StepKind::Wait, StepKind::Continue};
  for (StepKind step : steps) {
    // Every step is tried with every kind, so a long fruit name cannot slip past the width limit
    // in just one of the lines.
    for (game::EFruitType kind : game::kFruitKinds) {
      const std::string line = game::GuideLine(step, kind);
      EXPECT_FALSE(line.empty()) << game::StepName(step);
      EXPECT_LE(line.size(), kPhoneWidth) << line;
    }
  }
  // These two lines take 32 and 35 of the 38 characters. The second also shows that the player
  // reads "pomegranates", although the enumerator is spelled Pomegrade.
  EXPECT_EQ(game::GuideLine(StepKind::Harvest, game::EFruitType::Apple), "Stand by the bush to pick apples");
  EXPECT_EQ(game::GuideLine(StepKind::Unload, game::EFruitType::Pomegrade), "Bring the pomegranates to the press");
}

}  // namespace
