#pragma once
// What the bot tells the person running it: a progress line every ten seconds of a level's game
// time (level, bottles still ordered, dollars, time), and the result of each level. Lines go to
// the runner's narrator, which prefixes them like every other line of the run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace juiceyard::bot {

struct LevelResult {
  int level = 0;
  double seconds = 0.0;
  int bottlesThrown = 0;
  std::int32_t dollars = 0;
  bool truckDroveOff = false;
};

class PlayReport {
 public:
  using Say = std::function<void(const std::string&)>;
  static constexpr double kProgressPeriod = 10.0;

  PlayReport(Say say, bool progressLines) : say_(std::move(say)), progressLines_(progressLines) {}

  // Lines
  static std::string ProgressLine(int level, int ordersLeft, std::int32_t dollars, double seconds);
  static std::string ResultLine(const LevelResult& result);
  static std::string UpgradeLine(std::int32_t backpackLevel, std::int32_t price);

  // Events
  void LevelStarted(int level, double time);
  // Every frame of play; prints when another period of the level's time has passed.
  void Update(double time, int ordersLeft, std::int32_t dollars);
  void LevelFinished(const LevelResult& result);
  void Upgraded(std::int32_t backpackLevel, std::int32_t price);

  // The level's own clock.
  double LevelSeconds(double time) const { return time - levelStart_; }

 private:
  Say say_;
  bool progressLines_;
  int level_ = 0;
  double levelStart_ = 0.0;
  double nextProgress_ = kProgressPeriod;
};

}  // namespace juiceyard::bot
