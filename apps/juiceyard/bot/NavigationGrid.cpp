#include "NavigationGrid.hpp"

#include <algorithm>
#include <cmath>

namespace juiceyard::bot {

namespace {

int CellsAcross(float extent, float cellSize) {
  const float cells = std::ceil(extent / cellSize);
  if (!(cells >= 1.0f)) return 1;
  return cells >= NavigationGrid::kMostCellsPerSide ? NavigationGrid::kMostCellsPerSide : static_cast<int>(cells);
}

}  // namespace

NavigationGrid::NavigationGrid(const GroundRect& area, float cellSize)
    : origin_(area.min),
      cellSize_(cellSize),
      width_(CellsAcross(area.max.x - area.min.x, cellSize)),
      depth_(CellsAcross(area.max.y - area.min.y, cellSize)),
      stride_(width_ + 2),
      blocked_(static_cast<std::size_t>(stride_) * (depth_ + 2), 1) {
  for (int z = 0; z < depth_; ++z) std::fill_n(blocked_.begin() + static_cast<std::ptrdiff_t>(IndexOf({0, z})), width_, 0);
}

void NavigationGrid::Block(const GroundRect& obstacle, float inflation) {
  const GroundRect grown = obstacle.Inflated(inflation);
  // A cell [x0, x0 + size) overlaps the grown box when their open intervals meet on both axes.
  const auto firstCell = [&](float low, float origin, int count) {
    return CellCoordinate((low - origin) / cellSize_, count);
  };
  const auto lastCell = [&](float high, float origin, int count) {
    return CellCoordinate(std::ceil((high - origin) / cellSize_), count) - 1;
  };
  const int x0 = std::max(0, firstCell(grown.min.x, origin_.x, width_));
  const int x1 = std::min(width_ - 1, lastCell(grown.max.x, origin_.x, width_));
  const int z0 = std::max(0, firstCell(grown.min.y, origin_.y, depth_));
  const int z1 = std::min(depth_ - 1, lastCell(grown.max.y, origin_.y, depth_));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) blocked_[IndexOf({x, z})] = 1;
  }
}

bool NavigationGrid::Contains(GridCell cell) const {
  return cell.x >= 0 && cell.z >= 0 && cell.x < width_ && cell.z < depth_;
}

GridCell NavigationGrid::CellAt(engine::Vec2 point) const {
  const GridCell cell = CellUnder(point);
  return {std::clamp(cell.x, 0, width_ - 1), std::clamp(cell.z, 0, depth_ - 1)};
}

engine::Vec2 NavigationGrid::CentreOf(GridCell cell) const {
  return origin_ + (engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.z)) + 0.5f) * cellSize_;
}

std::optional<GridCell> NavigationGrid::NearestFree(GridCell cell) const {
  if (IsFree(cell)) return cell;
  // Rings of growing Chebyshev radius until no later ring can hold a nearer cell; ties keep the
  // first in scan order, so the answer depends on nothing but the grid.
  std::optional<GridCell> best;
  int bestDistance = 0;
  const int reach = std::max(width_, depth_);
  for (int radius = 1; radius <= reach; ++radius) {
    if (best && radius * radius > bestDistance) break;
    for (int dz = -radius; dz <= radius; ++dz) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != radius) continue;
        const GridCell candidate{cell.x + dx, cell.z + dz};
        const int distance = dx * dx + dz * dz;
        if (IsFree(candidate) && (!best || distance < bestDistance)) {
          best = candidate;
          bestDistance = distance;
        }
      }
    }
  }
  return best;
}

bool NavigationGrid::IsClearLine(engine::Vec2 from, engine::Vec2 to) const {
  // Both ends inside keeps the segment, and so the samples, within the grid's span.
  if (!IsFreeUnder(from) || !IsFreeUnder(to)) return false;
  const engine::Vec2 span = to - from;
  const float length = glm::length(span);
  // Quarter-cell samples: a segment cannot cross a cell's corner region unseen by more than that.
  const int samples = std::max(1, static_cast<int>(std::ceil(length / (cellSize_ * 0.25f))));
  const float sampleCount = static_cast<float>(samples);
  for (int i = 0; i <= samples; ++i) {
    if (!IsFreeUnder(from + span * (static_cast<float>(i) / sampleCount))) return false;
  }
  return true;
}

}  // namespace juiceyard::bot
