/*
 * Pins down how a cell, an angle and a size become covered cells and a world position, and how a
 * position is turned back into a cell. Grid rows grow downwards while world z grows upwards, so
 * the middle of row y lies at z = height - y - 0.5. The first tests use worked numbers; a later
 * one compares placement, footprint and reverse rule with each other over many sizes and angles. A
 * change to one of these rules needs matching changes in the others.
 */
#include "content/grid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gridlot {
namespace {

constexpr int kHeight = 10;  // rows of the grid the cases are placed on

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Lets a test compare which cells are covered without depending on the order they are listed in.
std::vector<Vector2Int> Sorted(std::vector<Vector2Int> cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST(GridConvention, OneByTwoCarAtThreeFiveAtZeroAndNinety) {
  const Vector2Int car{1, 2};
  EXPECT_EQ(Grid::CoveredCells({3, 5}, 0, car), (std::vector<Vector2Int>{{3, 5}, {3, 6}}));
  // The two rows have their middles at z 4.5 and 3.5, which gives a centre of 4.
  ExpectNear(Grid::Place({3, 5}, 0, car, kHeight).position, {3.5f, 0, kHeight - 6.0f});
  EXPECT_EQ(Sorted(Grid::CoveredCells({3, 5}, 90, car)), (std::vector<Vector2Int>{{2, 5}, {3, 5}}));
  ExpectNear(Grid::Place({3, 5}, 90, car, kHeight).position, {3.0f, 0, kHeight - 5.5f});
}

struct AngleCase {
  int angle;
  std::vector<Vector2Int> footprint;  // in footprint order
  Vector3 centre;                     // on a grid of kHeight rows
  Vector3 forward;                    // the heading's world direction
};

// The anchor is the front cell and the rest trails behind the heading: at 90 the car faces +x, so
// its second cell is (2, 5). Each negative angle must match its positive equal, such as -90 and
// 270.
TEST(GridConvention, EveryAngleOfTheOneByTwoCar) {
  const AngleCase cases[] = {
      {0, {{3, 5}, {3, 6}}, {3.5f, 0, 4.0f}, {0, 0, 1}},
      {90, {{3, 5}, {2, 5}}, {3.0f, 0, 4.5f}, {1, 0, 0}},
      {180, {{3, 5}, {3, 4}}, {3.5f, 0, 5.0f}, {0, 0, -1}},
      {270, {{3, 5}, {4, 5}}, {4.0f, 0, 4.5f}, {-1, 0, 0}},
      {-90, {{3, 5}, {4, 5}}, {4.0f, 0, 4.5f}, {-1, 0, 0}},
      {-180, {{3, 5}, {3, 4}}, {3.5f, 0, 5.0f}, {0, 0, -1}},
      {-270, {{3, 5}, {2, 5}}, {3.0f, 0, 4.5f}, {1, 0, 0}},
  };
  for (const AngleCase& test_case : cases) {
    SCOPED_TRACE(test_case.angle);
    EXPECT_EQ(Grid::CoveredCells({3, 5}, test_case.angle, {1, 2}), test_case.footprint);
    Grid::WorldPlacement placement = Grid::Place({3, 5}, test_case.angle, {1, 2}, kHeight);
    ExpectNear(placement.position, test_case.centre);
    ExpectNear(placement.rotation * Vector3::forward(), test_case.forward);
  }
}

TEST(GridConvention, TwoByThreeBusFootprintAndCentre) {
  // Cells run along the length first, then across the width: three in row 4, then three in row 3.
  EXPECT_EQ(Grid::CoveredCells({4, 4}, 270, {2, 3}),
            (std::vector<Vector2Int>{{4, 4}, {5, 4}, {6, 4}, {4, 3}, {5, 3}, {6, 3}}));
  ExpectNear(Grid::Place({4, 4}, 270, {2, 3}, kHeight).position, {5.5f, 0, 6.0f});
  EXPECT_EQ(Grid::CoveredCells({1, 2}, 0, {2, 3}),
            (std::vector<Vector2Int>{{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}));
  ExpectNear(Grid::Place({1, 2}, 0, {2, 3}, kHeight).position, {2.0f, 0, 6.5f});
}

TEST(GridConvention, OtherAnglesCoverNothingAndGetNoCorrection) {
  EXPECT_TRUE(Grid::CoveredCells({3, 5}, 45, {1, 2}).empty());
  // 360 is refused although it is the same turn as 0, because only the listed angles count.
  EXPECT_TRUE(Grid::CoveredCells({3, 5}, 360, {1, 2}).empty());
  ExpectNear(Grid::PlacementCorrection(45), {0, 0, 0});
  EXPECT_FALSE(Grid::IsAcceptedAngle(360));
  EXPECT_FALSE(Grid::IsAcceptedAngle(45));
  EXPECT_TRUE(Grid::IsAcceptedAngle(-270));
}

// The centre of the three steps is the middle of the covered cells, for every size and angle,
// and the reverse rule gives back the anchor cell: the two halves of the convention agree.
TEST(GridConvention, CentreIsTheMiddleOfTheCoveredCellsAndTheReverseRuleRoundTrips) {
  const Vector2Int sizes[] = {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 1}};
  const int angles[] = {0, 90, 180, 270, -90, -180, -270};
  for (Vector2Int size : sizes) {
    for (int angle : angles) {
      // At angle 0 a 1x3 footprint from (5, 8) reaches row 10, beyond the last row, 9. It must
      // still come out whole, since these functions do not check the grid's bounds.
      for (Vector2Int cell : {Vector2Int{3, 4}, Vector2Int{7, 2}, Vector2Int{5, 8}}) {
        SCOPED_TRACE(testing::Message() << "size " << size.x << "x" << size.y << " angle " << angle << " cell "
                                        << cell.x << "," << cell.y);
        std::vector<Vector2Int> cells = Grid::CoveredCells(cell, angle, size);
        // Fatal, because the average below divides by this count.
        ASSERT_EQ(cells.size(), size_t(size.x * size.y));
        EXPECT_NE(std::find(cells.begin(), cells.end(), cell), cells.end()) << "the anchor is covered";
        Vector3 middle;
        for (Vector2Int covered : cells) middle += Vector3(covered.x + 0.5f, 0, kHeight - covered.y - 0.5f);
        middle = middle / float(cells.size());
        Grid::WorldPlacement placement = Grid::Place(cell, angle, size, kHeight);
        ExpectNear(placement.position, middle);
        // The reverse rule needs the offset from the placement to get from the centre back to the
        // anchor.
        EXPECT_EQ(Grid::WorldToGrid(placement.position, placement.offset, angle, kHeight), cell);
      }
    }
  }
}

TEST(GridConvention, ReverseRuleRoundsAStoppedCarToItsCell) {
  // A car that came to rest a little off its cell is read back as the nearest whole cell.
  Grid::WorldPlacement placement = Grid::Place({2, 6}, 180, {1, 3}, kHeight);
  // Both shifts are under half a cell, so rounding returns the original cell. A full step of -1 in
  // z below moves one row down, from 6 to 7.
  Vector3 nudged = placement.position + Vector3(0.3f, 0, -0.4f);
  EXPECT_EQ(Grid::WorldToGrid(nudged, placement.offset, 180, kHeight), (Vector2Int{2, 6}));
  Vector3 one_cell_south = placement.position + Vector3(0, 0, -1.0f);
  EXPECT_EQ(Grid::WorldToGrid(one_cell_south, placement.offset, 180, kHeight), (Vector2Int{2, 7}));
}

TEST(GridConvention, NormalisedAngles) {
  // A negative angle gains a full turn: -90 + 360 = 270.
  EXPECT_EQ(Grid::NormalizedAngle(-90), 270);
  EXPECT_EQ(Grid::NormalizedAngle(-180), 180);
  EXPECT_EQ(Grid::NormalizedAngle(-270), 90);
  EXPECT_EQ(Grid::NormalizedAngle(90), 90);
}

}  // namespace
}  // namespace gridlot
