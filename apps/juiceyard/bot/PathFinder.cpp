#include "PathFinder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

void SearchMemory::Begin(std::size_t cells) {
  open_.clear();
  if (stamp_.size() < cells) {
    stamp_.resize(cells, generation_);
    cost_.resize(cells);
    cameFrom_.resize(cells);
    closed_.resize(cells);
  }
  // A stamp from 2^32 searches ago must not pass for this search's.
  if (++generation_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    generation_ = 1;
  }
}

void SearchMemory::Reach(std::size_t cell, float cost, std::int32_t from) {
  if (!IsSeen(cell)) {
    stamp_[cell] = generation_;
    closed_[cell] = 0;
  }
  cost_[cell] = cost;
  cameFrom_[cell] = from;
}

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

  SearchMemory& memory = memory_;
  memory.Begin(count);
  std::vector<SearchMemory::Entry>& open = memory.open();
  const auto push = [&open](float estimate, std::uint32_t order, GridCell c) {
    open.emplace_back(estimate, order, c.x, c.z);
    std::push_heap(open.begin(), open.end(), std::greater<>());
  };
  std::uint32_t order = 0;
  memory.Reach(index(start), 0.0f, -1);
  push(heuristic(start), order++, start);
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<>());
    const auto [estimate, unused, x, z] = open.back();
    open.pop_back();
    const GridCell cell{x, z};
    const std::size_t at = index(cell);
    if (memory.IsClosed(at)) continue;
    memory.Close(at);
    if (isGoal(cell)) {
      std::vector<GridCell> cells;
      for (std::int32_t i = static_cast<std::int32_t>(at); i >= 0; i = memory.CameFrom(static_cast<std::size_t>(i))) {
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
      const float through = memory.CostOf(at) + step.cost;
      if (memory.IsClosed(to) || through >= memory.CostOf(to)) continue;
      memory.Reach(to, through, static_cast<std::int32_t>(at));
      push(through + heuristic(next), order++, next);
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
