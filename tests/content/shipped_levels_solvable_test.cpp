// Every shipped level can be won in the plain slide model: a swiped car slides along its axis
// until it is blocked or leaves the grid. Red/green bollards follow the move count, plain
// "Bollard_3x1" never blocks, arrows and robots block (as the hint solver sees them) and a
// robot's whole walking lane counts as blocked, so no plan needs to cross it.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include "content/content_loader.h"
#include "content/grid.h"

namespace gridlot {
namespace {

struct SlideModel {
  const Level& level;
  std::set<Vector2Int> always_blocked, green_cells, red_cells;

  explicit SlideModel(const Level& level_to_solve) : level(level_to_solve) {
    std::set<Vector2Int> car_cells;
    for (const MovableObjectData& car : level.movableObjects)
      for (Vector2Int cell : Grid::CoveredCells(car)) car_cells.insert(cell);
    for (const ObstacleData& obstacle : level.obstacles) {
      const std::string& name = obstacle.obstacle->name;
      if (name.find("Bollard_3x1") != std::string::npos) continue;
      std::set<Vector2Int>& target =
          name == "BollardGreen_3x1" ? green_cells : (name == "BollardRed_3x1" ? red_cells : always_blocked);
      for (Vector2Int cell : Grid::CoveredCells(obstacle)) target.insert(cell);
    }
    for (const ObstacleData& obstacle : level.obstacles) {
      if (!obstacle.obstacle->isRobot) continue;
      Vector2Int step = Forward(obstacle.angle);
      for (int sign : {1, -1}) {
        for (Vector2Int cell = obstacle.position + step * sign;
             Grid::IsInside(cell, level.size) && !always_blocked.count(cell) && !car_cells.count(cell) &&
             !green_cells.count(cell) && !red_cells.count(cell);
             cell += step * sign)
          always_blocked.insert(cell);
      }
    }
  }

  static Vector2Int Forward(int angle) {
    switch (Grid::NormalizedAngle(angle)) {
      case 0: return {0, -1};
      case 90: return {1, 0};
      case 180: return {0, 1};
      default: return {-1, 0};
    }
  }

  using Positions = std::vector<std::optional<Vector2Int>>;  // none: the car has left

  bool Won(const Positions& positions) const {
    int freed_of_goal_kind = 0;
    bool vip_freed = false, all_freed = true;
    for (size_t i = 0; i < positions.size(); ++i) {
      const MovableObject& kind = *level.movableObjects[i].movableObject;
      bool left = !positions[i].has_value();
      if (left && kind.isVIP) vip_freed = true;
      if (left && kind.index == level.specificCarTypeIndex) ++freed_of_goal_kind;
      all_freed = all_freed && left;
    }
    if (level.HaveVIP()) return vip_freed;
    if (level.IsSpecificCarTypeLevel()) return freed_of_goal_kind >= level.specificCarTypeCount;
    return all_freed;
  }

  bool AmbulanceOnField(const Positions& positions) const {
    for (size_t i = 0; i < positions.size(); ++i)
      if (positions[i] && level.movableObjects[i].movableObject->isAmbulance) return true;
    return false;
  }

  static std::string Key(const Positions& positions, int phase) {
    std::string key(1, char(phase));
    for (const auto& position : positions) {
      key += position ? char(position->x) : char(-1);
      key += position ? char(position->y) : char(-1);
    }
    return key;
  }

  size_t CellIndex(Vector2Int cell) const { return size_t(cell.y) * size_t(level.size.x) + size_t(cell.x); }

  // The fewest swipes that win within the level's limits, or none.
  std::optional<int> FewestSwipes() const {
    struct Node {
      Positions positions;
      int phase, moves;
    };
    Positions start;
    for (const MovableObjectData& car : level.movableObjects) start.push_back(car.position);
    std::unordered_set<std::string> seen{Key(start, 0)};
    std::deque<Node> open{{start, 0, 0}};
    const size_t cell_count = size_t(level.size.x) * size_t(level.size.y);
    std::vector<char> blocked_in_phase[4];
    for (int phase = 0; phase < 4; ++phase) {
      blocked_in_phase[phase].assign(cell_count, 0);
      for (Vector2Int cell : always_blocked) blocked_in_phase[phase][CellIndex(cell)] = 1;
      for (Vector2Int cell : phase == 1 || phase == 2 ? green_cells : red_cells) blocked_in_phase[phase][CellIndex(cell)] = 1;
    }
    std::vector<int> car_at(cell_count);
    const bool has_bollards = !green_cells.empty() || !red_cells.empty();
    while (!open.empty()) {
      Node node = std::move(open.front());
      open.pop_front();
      if (Won(node.positions)) return node.moves;
      if (node.moves + 1 > level.maximumMove) continue;
      if (AmbulanceOnField(node.positions) && node.moves + 1 > level.maximumAmbulanceMove) continue;
      const std::vector<char>& blocked = blocked_in_phase[node.phase];
      std::fill(car_at.begin(), car_at.end(), -1);
      for (size_t i = 0; i < node.positions.size(); ++i) {
        if (!node.positions[i]) continue;
        for (Vector2Int cell : Grid::CoveredCells(*node.positions[i], level.movableObjects[i].angle,
                                                  level.movableObjects[i].movableObject->size))
          car_at[CellIndex(cell)] = int(i);
      }
      for (size_t i = 0; i < node.positions.size(); ++i) {
        if (!node.positions[i]) continue;
        const MovableObjectData& car = level.movableObjects[i];
        for (int sign : {1, -1}) {
          Vector2Int step = Forward(car.angle) * sign;
          Vector2Int anchor = *node.positions[i];
          bool left_grid = false;
          while (!left_grid) {
            bool stopped = false, outside = false;
            for (Vector2Int cell : Grid::CoveredCells(anchor + step, car.angle, car.movableObject->size)) {
              if (!Grid::IsInside(cell, level.size)) {
                outside = true;
                continue;
              }
              int other = car_at[CellIndex(cell)];
              if (blocked[CellIndex(cell)] || (other >= 0 && other != int(i))) stopped = true;
            }
            if (stopped) break;
            anchor = anchor + step;
            left_grid = outside;
          }
          // Without red/green bollards the move count does not matter: one phase serves all.
          Node next{node.positions, has_bollards ? (node.phase + 1) % 4 : 0, node.moves + 1};
          next.positions[i] = left_grid ? std::nullopt : std::optional<Vector2Int>(anchor);
          if (seen.insert(Key(next.positions, next.phase)).second) open.push_back(std::move(next));
        }
      }
    }
    return std::nullopt;
  }
};

TEST(ShippedLevels, EveryListedLevelCanBeWon) {
  ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  for (const auto& level : loaded.Value()->levelDatabase.ownedLevels) {
    // A breadth-first search is only practical on small lots; the full solver's shipped-level
    // test (tests/solver/full_solver_test.cpp) proves every level.
    if (level->movableObjects.size() > 10) continue;
    EXPECT_TRUE(SlideModel(*level).FewestSwipes().has_value()) << level->name << " cannot be won within its limits";
  }
}

// The model itself: a car facing a wall of its own kind is stuck, one bollard phase opens it.
TEST(ShippedLevels, SlideModelHonoursBollardPhasesAndLimits) {
  ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const LevelDatabase& kinds = loaded.Value()->levelDatabase;
  auto parse = [&](const std::string& text) {
    Result<Level> level = ContentLoader::ParseLevel(text, "model.json", kinds);
    EXPECT_TRUE(level.IsOk()) << level.ErrorMessage();
    return level.IsOk() ? level.Value() : Level();
  };
  // A car with a red bollard ahead and a cone behind needs a wasted first swipe (a bump) so
  // that the bollard is down on the second; behind a green one the first swipe frees it.
  Level red = parse(R"({ "size": [3, 5],
    "obstacles": [ { "kind": "BollardRed_3x1", "position": [0, 1], "angle": 0 },
                   { "kind": "Cone1x1", "position": [1, 4], "angle": 0 } ],
    "movableObjects": [ { "kind": "Car1x2", "position": [1, 2], "angle": 0 } ] })");
  EXPECT_EQ(SlideModel(red).FewestSwipes(), std::optional<int>(2));
  Level limited = red;
  limited.maximumMove = 1;
  EXPECT_EQ(SlideModel(limited).FewestSwipes(), std::nullopt);
  Level green = parse(R"({ "size": [3, 5],
    "obstacles": [ { "kind": "BollardGreen_3x1", "position": [0, 1], "angle": 0 },
                   { "kind": "Cone1x1", "position": [1, 4], "angle": 0 } ],
    "movableObjects": [ { "kind": "Car1x2", "position": [1, 2], "angle": 0 } ] })");
  EXPECT_EQ(SlideModel(green).FewestSwipes(), std::optional<int>(1));
}

}  // namespace
}  // namespace gridlot
