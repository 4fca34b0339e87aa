/*
 * Turns the events of a run into lines of text for the callback given at construction.
 * LevelStarted sets the zero point that Update measures from, so it has to come before a level's
 * first Update. The line builders use no state of the object.
 */
#include "PlayReport.hpp"

#include <cmath>

namespace juiceyard::bot {

namespace {
// A middle dot between the figures, as on the heads-up display.
constexpr const char* kSeparator = " \u00b7 ";

// Rounds down to whole seconds. The small addend keeps a sum of frame steps that ends just short,
// such as 9.9999999, at 10 instead of 9.
std::string Seconds(double seconds) { return std::to_string(static_cast<long long>(std::floor(seconds + 1e-6))) + " s"; }
}  // namespace

std::string PlayReport::ProgressLine(int level, int ordersLeft, std::int32_t dollars, double seconds) {
  return "Level " + std::to_string(level) + kSeparator + "orders left " + std::to_string(ordersLeft) + kSeparator + "$" +
         std::to_string(dollars) + kSeparator + Seconds(seconds);
}

std::string PlayReport::ResultLine(const LevelResult& result) {
  return "Level " + std::to_string(result.level) + " complete in " + Seconds(result.seconds) + kSeparator +
         "bottles thrown " + std::to_string(result.bottlesThrown) + kSeparator + "$" + std::to_string(result.dollars) +
         kSeparator + (result.truckDroveOff ? "truck drove off" : "truck stayed");
}

std::string PlayReport::UpgradeLine(std::int32_t backpackLevel, std::int32_t price) {
  return "bought backpack level " + std::to_string(backpackLevel) + " for $" + std::to_string(price);
}

void PlayReport::LevelStarted(int level, double time) {
  level_ = level;
  levelStart_ = time;
  nextProgress_ = kProgressPeriod;
}

void PlayReport::Update(double time, int ordersLeft, std::int32_t dollars) {
  const double seconds = LevelSeconds(time);
  if (seconds + 1e-6 < nextProgress_) return;
  // After a long frame, one line for the latest period passed.
  const double mark = std::floor((seconds + 1e-6) / kProgressPeriod) * kProgressPeriod;
  if (progressLines_) say_(ProgressLine(level_, ordersLeft, dollars, mark));
  // Counted from the mark, not from the current time, so late frames do not add up: an update at
  // 37.2 reports 30 and waits for 40. This moves on even with progress lines off.
  nextProgress_ = mark + kProgressPeriod;
}

void PlayReport::LevelFinished(const LevelResult& result) { say_(ResultLine(result)); }

void PlayReport::Upgraded(std::int32_t backpackLevel, std::int32_t price) { say_(UpgradeLine(backpackLevel, price)); }

}  // namespace juiceyard::bot
