/*
 * Checks the cell arithmetic for vehicles on the grid: which cells one covers, which of them lead
 * when it drives, and which lie ahead up to the grid edge. Tables pair an anchor, angle and size
 * with the expected cells, and two helpers flatten runs and lanes into vectors, so order counts as
 * well as membership. Rows grow downward, with up leading towards row 0. A direction across the
 * vehicle's axis must give no cells.
 */
#include "solver/grid_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace gridlot {
namespace {

using Cells = std::vector<Vector2Int>;

std::vector<Vector2Int> RunCells(const CellRun& run) {
  std::vector<Vector2Int> cells;
  for (int i = 0; i < run.count; ++i) cells.push_back(run[i]);
  return cells;
}

std::vector<Vector2Int> LaneCells(const Lane& lane) {
  std::vector<Vector2Int> cells;
  lane.ForEach([&](Vector2Int cell) { cells.push_back(cell); });
  return cells;
}

// Size x is the width and size y the length; the walk runs along the length before it steps
// sideways. At angle 270, size (2, 3) from (4, 4) visits x 4, 5, 6 on row 4, then the same on row
// 3.
TEST(FootprintTest, CellsInWalkOrderAtEveryAngle) {
  struct Case {
    Vector2Int anchor;
    int angle;
    Vector2Int size;
    Cells cells;
  } cases[] = {
      {{3, 5}, 0, {1, 2}, {{3, 5}, {3, 6}}},
      {{3, 5}, 90, {1, 2}, {{3, 5}, {2, 5}}},
      {{3, 5}, 180, {1, 2}, {{3, 5}, {3, 4}}},
      {{3, 5}, 270, {1, 2}, {{3, 5}, {4, 5}}},
      {{4, 4}, 270, {2, 3}, {{4, 4}, {5, 4}, {6, 4}, {4, 3}, {5, 3}, {6, 3}}},
      {{4, 4}, 0, {2, 3}, {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}}},
      {{4, 4}, 90, {2, 3}, {{4, 4}, {3, 4}, {2, 4}, {4, 5}, {3, 5}, {2, 5}}},
      {{4, 4}, 180, {2, 3}, {{4, 4}, {4, 3}, {4, 2}, {3, 4}, {3, 3}, {3, 2}}},
      {{1, 2}, 0, {3, 1}, {{1, 2}, {2, 2}, {3, 2}}},
      {{3, 5}, 45, {1, 2}, {}},
      {{3, 5}, 360, {1, 2}, {}},
      {{3, 5}, -90, {1, 2}, {}},  // unnormalised angles cover nothing
  };
  for (const Case& test : cases) {
    Footprint footprint(test.anchor, test.angle, test.size);
    EXPECT_EQ(footprint.ToVector(), test.cells) << "angle " << test.angle << " size " << test.size.x << "x" << test.size.y;
    for (Vector2Int cell : test.cells) EXPECT_TRUE(footprint.Contains(cell));
  }
}

TEST(FootprintTest, NegativeAnglesNormaliseToTheSameHeading) {
  EXPECT_EQ(NormaliseSolverAngle(-90), 270);
  EXPECT_EQ(NormaliseSolverAngle(-180), 180);
  EXPECT_EQ(NormaliseSolverAngle(-270), 90);
  EXPECT_EQ(NormaliseSolverAngle(90), 90);
  // -45 is not a quarter turn, so it comes back as given rather than as 315.
  EXPECT_EQ(NormaliseSolverAngle(-45), -45);
  EXPECT_EQ(Footprint({4, 4}, NormaliseSolverAngle(-90), {2, 3}), Footprint({4, 4}, 270, {2, 3}));
}

// The anchor can be at either end of the drive. With length 3 at angle 0 from row 5, up leads with
// row 5 itself and down with row 5 + 3 - 1 = 7.
TEST(LeadingLineTest, FrontRowForEachAngleAndDirection) {
  const Vector2Int size{2, 3};
  const Vector2Int p{5, 5};
  struct Case {
    int angle;
    Direction direction;
    Cells cells;
  } cases[] = {
      {0, Direction::up, {{5, 5}, {6, 5}}},
      {0, Direction::down, {{5, 7}, {6, 7}}},
      {90, Direction::left, {{3, 5}, {3, 6}}},
      {90, Direction::right, {{5, 5}, {5, 6}}},
      {180, Direction::up, {{5, 3}, {4, 3}}},
      {180, Direction::down, {{5, 5}, {4, 5}}},
      {270, Direction::left, {{5, 5}, {5, 4}}},
      {270, Direction::right, {{7, 5}, {7, 4}}},
      {0, Direction::left, {}},
      {90, Direction::up, {}},
      {45, Direction::up, {}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(RunCells(LeadingLine(test.angle, size, test.direction, p)), test.cells)
        << "angle " << test.angle << " " << DirectionName(test.direction);
  }
}

// The outer range is x on both axes: a vertical lane finishes one column before the next, while a
// horizontal lane lists both rows of a column before going further out.
TEST(LaneTest, CellsFromTheLeadingEdgeToTheGridEdgeOuterRangeFirst) {
  const Vector2Int grid{8, 8};
  const Vector2Int size{2, 2};
  struct Case {
    Vector2Int anchor;
    int angle;
    Direction direction;
    Cells cells;
  } cases[] = {
      {{3, 2}, 0, Direction::up, {{3, 1}, {3, 0}, {4, 1}, {4, 0}}},
      {{3, 4}, 0, Direction::down, {{3, 6}, {3, 7}, {4, 6}, {4, 7}}},
      {{3, 2}, 90, Direction::left, {{1, 2}, {1, 3}, {0, 2}, {0, 3}}},
      {{5, 2}, 90, Direction::right, {{6, 2}, {6, 3}, {7, 2}, {7, 3}}},
      {{4, 3}, 180, Direction::up, {{4, 1}, {4, 0}, {3, 1}, {3, 0}}},
      {{4, 5}, 180, Direction::down, {{4, 6}, {4, 7}, {3, 6}, {3, 7}}},
      {{2, 3}, 270, Direction::left, {{1, 3}, {1, 2}, {0, 3}, {0, 2}}},
      {{4, 3}, 270, Direction::right, {{6, 3}, {6, 2}, {7, 3}, {7, 2}}},
      {{3, 0}, 0, Direction::up, {}},     // already at the north edge
      {{6, 2}, 270, Direction::right, {}},  // already at the east edge
      {{3, 2}, 0, Direction::left, {}},   // not along its axis
  };
  for (const Case& test : cases) {
    EXPECT_EQ(LaneCells(CarLane(test.angle, size, test.direction, test.anchor, grid)), test.cells)
        << "angle " << test.angle << " " << DirectionName(test.direction);
  }
}

}  // namespace
}  // namespace gridlot
