#include "PathFinder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
  if (cells_.size() < cells) cells_.resize(cells, CellRecord{generation_});
  // A stamp from 2^32 searches ago must not pass for this search's.
  if (++generation_ == 0) {
    for (CellRecord& record : cells_) record.stamp = 0;
    generation_ = 1;
  }
}

void SearchMemory::Reach(std::size_t cell, float cost, std::int32_t from) {
  CellRecord& record = cells_[cell];
  if (record.stamp != generation_) {
    record.stamp = generation_;
    record.closed = false;
  }
  record.cost = cost;
  record.cameFrom = from;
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
  const std::ptrdiff_t stride = grid_.rowStride();
  const float size = grid_.cellSize();
  auto heuristic = [&](GridCell c) { return goal.bounds.DistanceTo(grid_.CentreOf(c)) / size; };
  auto isGoal = [&](GridCell c) { return goal.Contains(grid_.CentreOf(c)); };
  // Estimates first, then insertion order, for a heap whose top is the least; an estimate that is
  // not a number is later than none.
  auto later = [](const SearchMemory::Entry& a, const SearchMemory::Entry& b) {
    return a.estimate > b.estimate || (a.estimate == b.estimate && a.order > b.order);
  };

  SearchMemory& memory = memory_;
  memory.Begin(grid_.indexCount());
  std::vector<SearchMemory::Entry>& open = memory.open();
  std::uint32_t order = 0;
  const auto push = [&](float estimate, std::size_t cell) {
    open.push_back({estimate, order++, static_cast<std::uint32_t>(cell)});
    std::push_heap(open.begin(), open.end(), later);
  };
  const std::size_t first = grid_.IndexOf(start);
  memory.Reach(first, 0.0f, -1);
  push(heuristic(start), first);
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const std::size_t at = open.back().cell;
    open.pop_back();
    if (memory.IsClosed(at)) continue;
    memory.Close(at);
    const GridCell cell = grid_.CellOf(at);
    if (isGoal(cell)) {
      std::vector<GridCell> cells;
      for (std::int32_t i = static_cast<std::int32_t>(at); i >= 0; i = memory.CameFrom(static_cast<std::size_t>(i))) {
        cells.push_back(grid_.CellOf(static_cast<std::size_t>(i)));
      }
      std::reverse(cells.begin(), cells.end());
      return cells;
    }
    const float cost = memory.CostOf(at);
    for (const Step& step : kSteps) {
      // A free cell lies inside the grid, so its neighbours are at most on the border.
      const std::size_t to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + step.dz * stride + step.dx);
      if (!grid_.IsFreeAt(to)) continue;
      // No squeezing diagonally between two blocked cells.
      if (step.dx != 0 && step.dz != 0 &&
          (!grid_.IsFreeAt(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + step.dx)) ||
           !grid_.IsFreeAt(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + step.dz * stride)))) {
        continue;
      }
      const float through = cost + step.cost;
      if (memory.IsClosed(to) || through >= memory.CostOf(to)) continue;
      memory.Reach(to, through, static_cast<std::int32_t>(at));
      push(through + heuristic({cell.x + step.dx, cell.z + step.dz}), to);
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
