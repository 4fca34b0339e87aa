#include "RouteFollower.hpp"

namespace juiceyard::bot {

bool RouteFollower::Plan(const SceneObstacles& obstacles, engine::Vec2 avatar, const std::vector<GoalArea>& goals,
                         const GroundRect& cover) {
  Clear();
  // A better goal beats more room: the room is only a comfort. The tight grid is built only
  // when the roomy one finds no way.
  const float inflations[] = {SceneObstacles::kAvatarRadius + kComfortMargin, SceneObstacles::kAvatarRadius};
  std::vector<NavigationGrid> grids;
  for (const GoalArea& goal : goals) {
    for (std::size_t i = 0; i < std::size(inflations); ++i) {
      if (grids.size() <= i) grids.push_back(obstacles.BuildGrid(avatar, cover, inflations[i]));
      if (auto path = PathFinder(grids[i], searchMemory_).FindPath(avatar, goal)) {
        waypoints_ = std::move(*path);
        grid_.emplace(std::move(grids[i]));
        return true;
      }
    }
  }
  return false;
}

void RouteFollower::Clear() {
  grid_.reset();
  waypoints_.clear();
  next_ = 0;
  stuck_ = false;
  watchSince_.reset();
}

engine::Vec3 RouteFollower::Steer(engine::Vec2 avatar, double time) {
  if (!grid_) return engine::Vec3(0.0f);
  auto reached = [&](std::size_t i) {
    const float reach = i + 1 == waypoints_.size() ? kEndReach : kCornerReach;
    return glm::length(waypoints_[i] - avatar) <= reach;
  };
  while (next_ < waypoints_.size() && reached(next_)) ++next_;
  // A later corner already in plain sight makes the one before it a detour.
  while (next_ + 1 < waypoints_.size() && grid_->IsClearLine(avatar, waypoints_[next_ + 1])) ++next_;
  if (next_ >= waypoints_.size()) {
    watchSince_.reset();
    return engine::Vec3(0.0f);
  }
  WatchHeadway(avatar, time);
  const engine::Vec2 towards = waypoints_[next_] - avatar;
  return engine::Normalized(engine::Vec3(towards.x, 0.0f, towards.y));
}

void RouteFollower::WatchHeadway(engine::Vec2 avatar, double time) {
  if (!watchSince_) {
    watchSince_ = time;
    watchFrom_ = avatar;
    return;
  }
  if (time - *watchSince_ < kStuckSeconds) return;
  if (glm::length(avatar - watchFrom_) < kStuckDistance) stuck_ = true;
  watchSince_ = time;
  watchFrom_ = avatar;
}

}  // namespace juiceyard::bot
