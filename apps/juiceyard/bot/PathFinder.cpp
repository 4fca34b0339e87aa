#include "PathFinder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <tuple>

namespace juiceyard::bot {

namespace {

constexpr float kDiagonal = 1.41421356f;

struct Step {
  int dx;
  int dz;
  float cost;
};

constexpr Step kSteps[] = {{1, 0, 1.0f},       {-1, 0, 1.0f},       {0, 1, 1.0f},        {0, -1, 1.0f},
                           {1, 1, kDiagonal},  {-1, 1, kDiagonal},  {1, -1, kDiagonal},  {-1, -1, kDiagonal}};

}  // namespace

std::optional<std::vector<engine::Vec2>> PathFinder::FindPath(engine::Vec2 start, const GoalArea& goal) const {
  // A goal without one free cell would make the search comb the whole grid for nothing.
  if (!HasFreeGoalCell(goal)) return std::nullopt;
  const GridCell startCell = grid_.CellAt(start);
  const std::optional<GridCell> freeStart = grid_.NearestFree(startCell);
  if (!freeStart) return std::nullopt;
  const std::optional<std::vector<GridCell>> cells = SearchCells(*freeStart, goal);
  if (!cells) return std::nullopt;
  // From a blocked start the walk begins at the free cell's centre, not at the start itself.
  const bool startIsFree = *freeStart == startCell;
  const engine::Vec2 from = startIsFree ? start : grid_.CentreOf(*freeStart);
  std::vector<engine::Vec2> path;
  if (!startIsFree) path.push_back(from);
  if (cells->size() == 1) {
    if (startIsFree) path.push_back(start);
    return path;
  }
  const std::vector<engine::Vec2> corners = Straighten(from, *cells);
  path.insert(path.end(), corners.begin(), corners.end());
  return path;
}

bool PathFinder::HasFreeGoalCell(const GoalArea& goal) const {
  const GridCell low = grid_.CellAt(goal.bounds.min);
  const GridCell high = grid_.CellAt(goal.bounds.max);
  for (int z = low.z; z <= high.z; ++z) {
    for (int x = low.x; x <= high.x; ++x) {
      const GridCell cell{x, z};
      if (grid_.IsFree(cell) && goal.Contains(grid_.CentreOf(cell))) return true;
    }
  }
  return false;
}

std::optional<std::vector<GridCell>> PathFinder::SearchCells(GridCell start, const GoalArea& goal) const {
  const int width = grid_.width();
  const std::size_t count = static_cast<std::size_t>(width) * grid_.depth();
  const float size = grid_.cellSize();
  auto index = [width](GridCell c) { return static_cast<std::size_t>(c.z) * width + c.x; };
  auto heuristic = [&](GridCell c) { return goal.bounds.DistanceTo(grid_.CentreOf(c)) / size; };
  auto isGoal = [&](GridCell c) { return goal.Contains(grid_.CentreOf(c)); };

  std::vector<float> cost(count, std::numeric_limits<float>::infinity());
  std::vector<std::int32_t> cameFrom(count, -1);
  std::vector<std::uint8_t> closed(count, 0);
  // (estimate, insertion order, cell): the order breaks ties, so equal runs give equal paths.
  using Entry = std::tuple<float, std::uint32_t, int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  std::uint32_t order = 0;
  cost[index(start)] = 0.0f;
  open.emplace(heuristic(start), order++, start.x, start.z);
  while (!open.empty()) {
    const auto [estimate, unused, x, z] = open.top();
    open.pop();
    const GridCell cell{x, z};
    const std::size_t at = index(cell);
    if (closed[at]) continue;
    closed[at] = 1;
    if (isGoal(cell)) {
      std::vector<GridCell> cells;
      for (std::int32_t i = static_cast<std::int32_t>(at); i >= 0; i = cameFrom[static_cast<std::size_t>(i)]) {
        cells.push_back({i % width, i / width});
      }
      std::reverse(cells.begin(), cells.end());
      return cells;
    }
    for (const Step& step : kSteps) {
      const GridCell next{x + step.dx, z + step.dz};
      if (!grid_.IsFree(next)) continue;
      // No squeezing diagonally between two blocked cells.
      if (step.dx != 0 && step.dz != 0 && (!grid_.IsFree({x + step.dx, z}) || !grid_.IsFree({x, z + step.dz}))) continue;
      const std::size_t to = index(next);
      const float through = cost[at] + step.cost;
      if (closed[to] || through >= cost[to]) continue;
      cost[to] = through;
      cameFrom[to] = static_cast<std::int32_t>(at);
      open.emplace(through + heuristic(next), order++, next.x, next.z);
    }
  }
  return std::nullopt;
}

std::vector<engine::Vec2> PathFinder::Straighten(engine::Vec2 start, const std::vector<GridCell>& cells) const {
  std::vector<engine::Vec2> corners;
  engine::Vec2 anchor = start;
  std::size_t reached = 0;
  while (reached + 1 < cells.size()) {
    // Walk on while the next cell is still in plain sight of the last corner.
    std::size_t next = reached + 1;
    while (next + 1 < cells.size() && grid_.IsClearLine(anchor, grid_.CentreOf(cells[next + 1]))) ++next;
    anchor = grid_.CentreOf(cells[next]);
    corners.push_back(anchor);
    reached = next;
  }
  return corners;
}

}  // namespace juiceyard::bot
