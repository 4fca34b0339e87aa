#pragma once
// A* over a navigation grid, from a ground point to the nearest free cell of a goal area, then
// straightened to the corners a walker has to turn at.
#include <functional>
#include <optional>
#include <vector>

#include "GroundRect.hpp"
#include "NavigationGrid.hpp"

namespace juiceyard::bot {

// Where a path may end: the free cells whose centres the area contains.
struct GoalArea {
  // Encloses every goal point; the search aims at it.
  GroundRect bounds;
  // Narrows the rectangle down (a round volume, a turned box); empty means all of `bounds`.
  std::function<bool(engine::Vec2)> contains;

  bool Contains(engine::Vec2 point) const { return bounds.Contains(point) && (!contains || contains(point)); }
};

class PathFinder {
 public:
  explicit PathFinder(const NavigationGrid& grid) : grid_(grid) {}

  // Waypoints to walk through in order, the last one inside the goal. A start in a blocked cell
  // (standing against a prop) first walks to the nearest free cell. A start already in a goal
  // cell gives that one point. None when no goal cell can be reached.
  std::optional<std::vector<engine::Vec2>> FindPath(engine::Vec2 start, const GoalArea& goal) const;

 private:
  bool HasFreeGoalCell(const GoalArea& goal) const;
  std::optional<std::vector<GridCell>> SearchCells(GridCell start, const GoalArea& goal) const;
  std::vector<engine::Vec2> Straighten(engine::Vec2 start, const std::vector<GridCell>& cells) const;

  const NavigationGrid& grid_;
};

}  // namespace juiceyard::bot
