#pragma once
// The yard seen from above as square cells that the avatar's centre may or may not occupy.
// Obstacles are blocked grown by the avatar's radius, so a free cell is one where the whole
// avatar fits: every part of a free cell keeps at least that radius from every obstacle.
#include <cstdint>
#include <optional>
#include <vector>

#include "GroundRect.hpp"

namespace juiceyard::bot {

struct GridCell {
  int x = 0;
  int z = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class NavigationGrid {
 public:
  static constexpr float kDefaultCellSize = 0.25f;
  // A side holds no more cells than this however far the scene reaches; beyond it is blocked.
  static constexpr int kMostCellsPerSide = 4096;

  // Covers `area` (grown to whole cells, at most kMostCellsPerSide a side); every cell starts free.
  explicit NavigationGrid(const GroundRect& area, float cellSize = kDefaultCellSize);

  // Building
  // Blocks every cell that overlaps the obstacle grown by `inflation`.
  void Block(const GroundRect& obstacle, float inflation);

  // Cells
  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cellSize_; }
  bool Contains(GridCell cell) const;
  // Outside the grid counts as blocked.
  bool IsFree(GridCell cell) const { return Contains(cell) && blocked_[IndexOf(cell)] == 0; }
  // The cell under a ground point, clamped to the grid.
  GridCell CellAt(engine::Vec2 point) const;
  engine::Vec2 CentreOf(GridCell cell) const;
  // The free cell nearest to `cell` (itself when free), searching outwards; none when the grid is
  // blocked everywhere.
  std::optional<GridCell> NearestFree(GridCell cell) const;
  // Whether the straight segment crosses only free cells.
  bool IsClearLine(engine::Vec2 from, engine::Vec2 to) const;

  // Cells by index, for searches: row by row over the grid and a blocked border one cell wide
  // round it, so that a step off the grid is looked up without a bounds check.
  std::size_t indexCount() const { return blocked_.size(); }
  int rowStride() const { return stride_; }
  // For a cell of the grid or of its border.
  std::size_t IndexOf(GridCell cell) const { return static_cast<std::size_t>(cell.z + 1) * stride_ + (cell.x + 1); }
  GridCell CellOf(std::size_t index) const {
    return {static_cast<int>(index % static_cast<std::size_t>(stride_)) - 1, static_cast<int>(index / static_cast<std::size_t>(stride_)) - 1};
  }
  bool IsFreeAt(std::size_t index) const { return blocked_[index] == 0; }

 private:
  // The cell column or row a local coordinate (in cells) falls in, kept from -1 to `count` so that
  // far or broken placements stay outside the grid instead of overflowing.
  static int CellCoordinate(float local, int count) {
    // Truncating a non-negative number floors it, and an integer count is reached by the number
    // exactly when by its floor.
    if (!(local >= 0.0f)) return -1;
    if (local >= static_cast<float>(count)) return count;
    return static_cast<int>(local);
  }
  GridCell CellUnder(engine::Vec2 point) const {
    const engine::Vec2 local = (point - origin_) / cellSize_;
    return {CellCoordinate(local.x, width_), CellCoordinate(local.y, depth_)};
  }
  bool IsFreeUnder(engine::Vec2 point) const { return blocked_[IndexOf(CellUnder(point))] == 0; }

  engine::Vec2 origin_;
  float cellSize_;
  int width_;
  int depth_;
  int stride_;
  std::vector<std::uint8_t> blocked_;
};

}  // namespace juiceyard::bot
