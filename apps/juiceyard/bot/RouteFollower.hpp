#pragma once
// Walks the avatar along a planned route: plans over the navigation grid (keeping a little
// room from the props first, only the avatar's radius when that finds nothing), hands out the
// stick direction towards the next corner, cuts corners that are already in plain sight, and
// notices when the avatar makes no headway although it is steered.
#include <optional>
#include <vector>

#include "NavigationGrid.hpp"
#include "PathFinder.hpp"
#include "SceneObstacles.hpp"

namespace juiceyard::bot {

class RouteFollower {
 public:
  // Extra room kept from props when there is space for it, against the avatar's swing on turns.
  static constexpr float kComfortMargin = 0.1f;
  // A corner counts as reached this close; the end of the route closer, about one step.
  static constexpr float kCornerReach = 0.3f;
  static constexpr float kEndReach = 0.1f;
  // Steered this long while moving less than kStuckDistance: stuck.
  static constexpr double kStuckSeconds = 1.0;
  static constexpr float kStuckDistance = 0.2f;

  // Planning
  // A route to the first goal area (in order of preference) that can be reached; false when
  // none can. `cover` is what the grid must span besides the obstacles.
  bool Plan(const SceneObstacles& obstacles, engine::Vec2 avatar, const std::vector<GoalArea>& goals,
            const GroundRect& cover);
  void Clear();
  bool HasRoute() const { return grid_.has_value(); }
  const std::vector<engine::Vec2>& waypoints() const { return waypoints_; }

  // Walking
  // The ground direction (x, 0, z) to steer this frame; zero once the last corner is reached.
  engine::Vec3 Steer(engine::Vec2 avatar, double time);
  bool IsFinished() const { return next_ >= waypoints_.size(); }
  // Set once the avatar has made no headway for kStuckSeconds of steering; cleared by Plan.
  bool IsStuck() const { return stuck_; }

 private:
  void WatchHeadway(engine::Vec2 avatar, double time);

  std::optional<NavigationGrid> grid_;
  SearchMemory searchMemory_;
  std::vector<engine::Vec2> waypoints_;
  std::size_t next_ = 0;
  bool stuck_ = false;
  std::optional<double> watchSince_;
  engine::Vec2 watchFrom_{0.0f};
};

}  // namespace juiceyard::bot
