#pragma once
// A* over a navigation grid, from a ground point to the nearest free cell of a goal area, then
// straightened to the corners a walker has to turn at.
#include <cstdint>
#include <functional>
#include <limits>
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

// The per-cell bookkeeping of a search, kept between searches so that one costs what it visits
// rather than the whole grid: a cell's record counts only when its stamp is this search's.
class SearchMemory {
 public:
  // A cell waiting to be visited; the insertion order breaks ties, so equal runs give equal paths.
  struct Entry {
    float estimate;
    std::uint32_t order;
    std::uint32_t cell;
  };

  // Forgets the last search and makes room for `cells` cells.
  void Begin(std::size_t cells);
  bool IsSeen(std::size_t cell) const { return cells_[cell].stamp == generation_; }
  float CostOf(std::size_t cell) const { return IsSeen(cell) ? cells_[cell].cost : kUnreached; }
  bool IsClosed(std::size_t cell) const { return IsSeen(cell) && cells_[cell].closed; }
  std::int32_t CameFrom(std::size_t cell) const { return cells_[cell].cameFrom; }
  void Reach(std::size_t cell, float cost, std::int32_t from);
  void Close(std::size_t cell) { cells_[cell].closed = true; }
  std::vector<Entry>& open() { return open_; }

 private:
  static constexpr float kUnreached = std::numeric_limits<float>::infinity();

  struct CellRecord {
    std::uint32_t stamp = 0;
    float cost = 0.0f;
    std::int32_t cameFrom = -1;
    bool closed = false;
  };

  std::uint32_t generation_ = 0;
  std::vector<CellRecord> cells_;
  std::vector<Entry> open_;
};

class PathFinder {
 public:
  // Searches with a memory of its own; a caller that searches often lends one to keep.
  explicit PathFinder(const NavigationGrid& grid) : grid_(grid), memory_(ownMemory_) {}
  PathFinder(const NavigationGrid& grid, SearchMemory& memory) : grid_(grid), memory_(memory) {}

  // Waypoints to walk through in order, the last one inside the goal. A start in a blocked cell
  // (standing against a prop) first walks to the nearest free cell. A start already in a goal
  // cell gives that one point. None when no goal cell can be reached.
  std::optional<std::vector<engine::Vec2>> FindPath(engine::Vec2 start, const GoalArea& goal) const;

 private:
  bool HasFreeGoalCell(const GoalArea& goal) const;
  std::optional<std::vector<GridCell>> SearchCells(GridCell start, const GoalArea& goal) const;
  std::vector<engine::Vec2> Straighten(engine::Vec2 start, const std::vector<GridCell>& cells) const;

  const NavigationGrid& grid_;
  SearchMemory ownMemory_;
  SearchMemory& memory_;
};

}  // namespace juiceyard::bot
