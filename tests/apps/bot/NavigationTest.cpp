// The bot's map of the yard: cells blocked round the props by the avatar's radius, and paths
// that go round them, end inside the goal, or do not exist.
#include <gtest/gtest.h>

#include <limits>

#include "NavigationGrid.hpp"
#include "PathFinder.hpp"

namespace {

using engine::Vec2;
using juiceyard::bot::GoalArea;
using juiceyard::bot::GridCell;
using juiceyard::bot::GroundRect;
using juiceyard::bot::NavigationGrid;
using juiceyard::bot::PathFinder;

constexpr float kRadius = 0.35f;

GoalArea Around(Vec2 centre, float half) { return GoalArea{GroundRect{centre, centre}.Inflated(half), {}}; }

// Every leg of the path keeps to free cells, and it ends in the goal.
void ExpectWalkable(const NavigationGrid& grid, Vec2 start, const std::vector<Vec2>& path, const GoalArea& goal) {
  ASSERT_FALSE(path.empty());
  Vec2 from = start;
  for (const Vec2& corner : path) {
    EXPECT_TRUE(grid.IsClearLine(from, corner)) << "leg to (" << corner.x << ", " << corner.y << ")";
    from = corner;
  }
  EXPECT_TRUE(goal.Contains(path.back()));
}

TEST(NavigationGrid, BlocksWhatTheAvatarWouldTouch) {
  NavigationGrid grid(GroundRect{{-5, -5}, {5, 5}}, 0.25f);
  grid.Block(GroundRect{{-0.5f, -0.5f}, {0.5f, 0.5f}}, kRadius);
  struct Case {
    Vec2 point;
    bool free;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, false},    // inside the prop
      {{0.8f, 0.0f}, false},    // 0.3 from its side: the avatar would touch it
      {{-0.8f, 0.8f}, false},   // near a corner
      {{1.0f, 0.0f}, true},     // a whole cell clear of radius + side
      {{0.0f, -1.2f}, true},    // well away
      {{-6.0f, 0.0f}, false},   // off the grid counts as blocked
  };
  for (const Case& c : cases) {
    const GridCell cell{static_cast<int>(std::floor((c.point.x + 5) / 0.25f)), static_cast<int>(std::floor((c.point.y + 5) / 0.25f))};
    EXPECT_EQ(grid.IsFree(cell), c.free) << c.point.x << ", " << c.point.y;
  }
  EXPECT_FALSE(grid.IsClearLine({-2, 0}, {2, 0}));
  EXPECT_TRUE(grid.IsClearLine({-2, -1.5f}, {2, -1.5f}));
}

TEST(PathFinder, GoesRoundAWallBetweenStartAndGoal) {
  NavigationGrid grid(GroundRect{{-6, -6}, {6, 6}});
  grid.Block(GroundRect{{-0.25f, -3.0f}, {0.25f, 3.0f}}, kRadius);
  const Vec2 start{-3, 0};
  const GoalArea goal = Around({3, 0}, 0.3f);
  const auto path = PathFinder(grid).FindPath(start, goal);
  ASSERT_TRUE(path.has_value());
  ExpectWalkable(grid, start, *path, goal);
  float length = glm::length(path->front() - start);
  for (std::size_t i = 1; i < path->size(); ++i) length += glm::length((*path)[i] - (*path)[i - 1]);
  EXPECT_GT(length, 7.0f) << "round the wall's end, not through it";
  EXPECT_LT(length, 10.0f) << "straightened, not a staircase of cells";
  EXPECT_LE(path->size(), 4u);
}

TEST(PathFinder, FindsNoPathIntoAClosedPen) {
  NavigationGrid grid(GroundRect{{-6, -6}, {6, 6}});
  // Four fences round the goal, touching at the corners.
  grid.Block(GroundRect{{1, 1}, {4, 1.2f}}, kRadius);
  grid.Block(GroundRect{{1, 3.8f}, {4, 4}}, kRadius);
  grid.Block(GroundRect{{1, 1}, {1.2f, 4}}, kRadius);
  grid.Block(GroundRect{{3.8f, 1}, {4, 4}}, kRadius);
  EXPECT_FALSE(PathFinder(grid).FindPath({-3, -3}, Around({2.5f, 2.5f}, 0.2f)).has_value());
  // A goal with no free cell at all, inside a prop, has no path either.
  grid.Block(GroundRect{{-5, -5}, {-4, -4}}, kRadius);
  EXPECT_FALSE(PathFinder(grid).FindPath({0, -3}, Around({-4.5f, -4.5f}, 0.2f)).has_value());
}

TEST(PathFinder, AStartAgainstAPropFirstStepsToTheNearestFreeCell) {
  NavigationGrid grid(GroundRect{{-6, -6}, {6, 6}});
  grid.Block(GroundRect{{-1, -1}, {1, 1}}, kRadius);
  const Vec2 start{1.2f, 0.0f};  // 0.2 from the prop's side: inside its grown cells
  ASSERT_FALSE(grid.IsFree(grid.CellAt(start)));
  const GoalArea goal = Around({4, 0}, 0.3f);
  const auto path = PathFinder(grid).FindPath(start, goal);
  ASSERT_TRUE(path.has_value());
  const Vec2 first = path->front();
  EXPECT_TRUE(grid.IsFree(grid.CellAt(first)));
  EXPECT_GT(first.x, 1.35f) << "out to the side away from the prop";
  EXPECT_LT(glm::length(first - start), 0.5f) << "the nearest free cell, not a far one";
  ExpectWalkable(grid, first, std::vector<Vec2>(path->begin() + 1, path->end()), goal);
}

TEST(PathFinder, AStartInsideTheGoalIsAlreadyThere) {
  NavigationGrid grid(GroundRect{{-6, -6}, {6, 6}});
  const auto path = PathFinder(grid).FindPath({0.1f, 0.1f}, Around({0, 0}, 1.0f));
  ASSERT_TRUE(path.has_value());
  ASSERT_EQ(path->size(), 1u);
  EXPECT_EQ(path->front(), Vec2(0.1f, 0.1f));
}

TEST(PathFinder, NeverSqueezesDiagonallyBetweenTwoCorners) {
  NavigationGrid grid(GroundRect{{0, 0}, {2, 2}}, 1.0f);
  // Cells (1,0) and (0,1) blocked: from (0,0) to (1,1) only the diagonal gap remains.
  grid.Block(GroundRect{{1.1f, 0.1f}, {1.9f, 0.9f}}, 0.0f);
  grid.Block(GroundRect{{0.1f, 1.1f}, {0.9f, 1.9f}}, 0.0f);
  EXPECT_FALSE(PathFinder(grid).FindPath({0.5f, 0.5f}, Around({1.5f, 1.5f}, 0.2f)).has_value());
}

// A memory kept across searches (of other grids, other sizes, failed ones) must not leak one
// search's cells into the next: each finds what a fresh search finds.
TEST(PathFinder, AKeptMemoryGivesEachSearchTheFreshPath) {
  NavigationGrid walled(GroundRect{{-6, -6}, {6, 6}});
  walled.Block(GroundRect{{-0.25f, -3.0f}, {0.25f, 3.0f}}, kRadius);
  NavigationGrid narrow(GroundRect{{0, 0}, {3, 9}});
  narrow.Block(GroundRect{{0, 4}, {2, 4.5f}}, kRadius);
  NavigationGrid pen(GroundRect{{-6, -6}, {6, 6}});
  pen.Block(GroundRect{{1, 1}, {4, 1.2f}}, kRadius);
  pen.Block(GroundRect{{1, 3.8f}, {4, 4}}, kRadius);
  pen.Block(GroundRect{{1, 1}, {1.2f, 4}}, kRadius);
  pen.Block(GroundRect{{3.8f, 1}, {4, 4}}, kRadius);
  struct Search {
    const NavigationGrid* grid;
    Vec2 start;
    GoalArea goal;
  };
  const Search searches[] = {
      {&walled, {-3, 0}, Around({3, 0}, 0.3f)},
      {&walled, {3, 0}, Around({-3, 0}, 0.3f)},     // back over the cells the first one closed
      {&pen, {-3, -3}, Around({2.5f, 2.5f}, 0.2f)},  // combs the whole grid and fails
      {&narrow, {1, 1}, Around({1, 8}, 0.3f)},        // a grid of another width
      {&walled, {-3, 2}, Around({3, -2}, 0.3f)},
  };
  juiceyard::bot::SearchMemory memory;
  for (std::size_t i = 0; i < std::size(searches); ++i) {
    const Search& search = searches[i];
    const auto kept = PathFinder(*search.grid, memory).FindPath(search.start, search.goal);
    const auto fresh = PathFinder(*search.grid).FindPath(search.start, search.goal);
    ASSERT_EQ(kept.has_value(), fresh.has_value()) << "search " << i;
    if (fresh) {
      EXPECT_EQ(*kept, *fresh) << "search " << i;
    }
  }
}

TEST(NavigationGrid, NearestFreeCellIsTheClosestByDistance) {
  NavigationGrid grid(GroundRect{{0, 0}, {10, 10}}, 1.0f);
  grid.Block(GroundRect{{0.5f, 0.5f}, {8.5f, 8.5f}}, 0.0f);  // cells 0..8 blocked both ways
  const auto nearest = grid.NearestFree({2, 5});
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(*nearest, (GridCell{2, 9})) << "four cells up beats seven to the right";
}

// A scene's sizes reach the grid through colliders and scales: a yard measured in light years
// costs a bounded map, and obstacles or points far out or broken land outside it.
TEST(NavigationGrid, FarAndBrokenPlacementsStayWithinABoundedGrid) {
  NavigationGrid wide(GroundRect{{0, 0}, {1e6f, 1}});
  EXPECT_EQ(wide.width(), NavigationGrid::kMostCellsPerSide);
  EXPECT_EQ(wide.depth(), 4);

  NavigationGrid grid(GroundRect{{0, 0}, {10, 10}}, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  grid.Block(GroundRect{{nan, nan}, {nan, nan}}, 0.0f);
  EXPECT_TRUE(grid.IsFree({5, 5})) << "a broken box blocks nothing";
  EXPECT_EQ(grid.CellAt({nan, 1e30f}), (GridCell{0, 9}));
  EXPECT_FALSE(grid.IsClearLine({5, 5}, {3e38f, 5})) << "a line leaving the grid is not clear";
  grid.Block(GroundRect{{-3e38f, -3e38f}, {3e38f, 3e38f}}, 1e38f);
  EXPECT_FALSE(grid.IsFree({0, 0}));
  EXPECT_FALSE(grid.IsFree({9, 9}));
  EXPECT_FALSE(grid.NearestFree({5, 5}).has_value());
}

}  // namespace
