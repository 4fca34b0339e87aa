// The lines the bot prints: one every ten seconds of a level's time, and each level's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayReport.hpp"

namespace {

using juiceyard::bot::LevelResult;
using juiceyard::bot::PlayReport;

TEST(PlayReport, LinesReadAsTheRunnerPrintsThem) {
  EXPECT_EQ(PlayReport::ProgressLine(2, 3, 14, 40.0), "Level 2 \u00b7 orders left 3 \u00b7 $14 \u00b7 40 s");
  EXPECT_EQ(PlayReport::ResultLine(LevelResult{2, 152.7, 7, 28, true}),
            "Level 2 complete in 152 s \u00b7 bottles thrown 7 \u00b7 $28 \u00b7 truck drove off");
  EXPECT_EQ(PlayReport::ResultLine(LevelResult{1, 9.0, 0, 0, false}),
            "Level 1 complete in 9 s \u00b7 bottles thrown 0 \u00b7 $0 \u00b7 truck stayed");
}

TEST(PlayReport, ProgressComesEveryTenSecondsOfTheLevelsOwnTime) {
  std::vector<std::string> lines;
  PlayReport report([&](const std::string& line) { lines.push_back(line); }, true);
  report.LevelStarted(1, 100.0);  // the level began at game time 100
  for (double t = 100.0; t <= 125.0; t += 1.0 / 60.0) report.Update(t, 3, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], PlayReport::ProgressLine(1, 3, 0, 10.0));
  EXPECT_EQ(lines[1], PlayReport::ProgressLine(1, 3, 0, 20.0));

  // A jump over several periods gives one line, and the next level starts its own clock.
  report.Update(161.0, 1, 4);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], PlayReport::ProgressLine(1, 1, 4, 60.0));
  report.LevelStarted(2, 170.0);
  report.Update(175.0, 2, 4);
  EXPECT_EQ(lines.size(), 3u);
  report.Update(180.0, 2, 4);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], PlayReport::ProgressLine(2, 2, 4, 10.0));
}

TEST(PlayReport, InAWindowOnlyResultsAreTold) {
  std::vector<std::string> lines;
  PlayReport report([&](const std::string& line) { lines.push_back(line); }, false);
  report.LevelStarted(1, 0.0);
  report.Update(35.0, 3, 0);
  EXPECT_TRUE(lines.empty());
  report.LevelFinished(LevelResult{1, 35.0, 3, 6, true});
  ASSERT_EQ(lines.size(), 1u);
}

}  // namespace
