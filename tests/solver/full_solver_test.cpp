#include "solver/full_solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/content_loader.h"
#include "content/level.h"
#include "solver/content_shipment.h"
#include "solver/difficulty_rating.h"
#include "solver/exit_closure.h"
#include "solver/level_generator.h"
#include "solver/level_writer.h"
#include "solver/puzzle.h"

namespace gridlot {
namespace {

// The kinds the shipped content uses, owned here; levels are sketched in grid terms.
struct Kinds {
  Kinds() {
    Add("Car1x2", 0, {1, 2});
    Add("Car1x3", 1, {1, 3});
    Add("Bus2x3", 2, {2, 3});
    Add("VIP1x2", 3, {1, 2}).isVIP = true;
    Add("Ambulance1x2", 4, {1, 2}).isAmbulance = true;
    AddObstacle("Cone1x1", {1, 1});
    AddObstacle("BollardGreen_3x1", {3, 1});
    AddObstacle("BollardRed_3x1", {3, 1});
    AddObstacle("Robot1x1", {1, 1}).isRobot = true;
    AddObstacle("Arrow1x1", {1, 1}).isRedirectingArrow = true;
  }
  MovableObject& Add(const std::string& name, int index, Vector2Int size) {
    auto kind = std::make_unique<MovableObject>();
    kind->name = name;
    kind->index = index;
    kind->size = size;
    cars.push_back(std::move(kind));
    return *cars.back();
  }
  Obstacle& AddObstacle(const std::string& name, Vector2Int size) {
    auto kind = std::make_unique<Obstacle>();
    kind->name = name;
    kind->size = size;
    obstacles.push_back(std::move(kind));
    return *obstacles.back();
  }
  const MovableObject* Car(const std::string& name) const {
    for (const auto& kind : cars)
      if (kind->name == name) return kind.get();
    return nullptr;
  }
  const Obstacle* Thing(const std::string& name) const {
    for (const auto& kind : obstacles)
      if (kind->name == name) return kind.get();
    return nullptr;
  }
  std::vector<std::unique_ptr<MovableObject>> cars;
  std::vector<std::unique_ptr<Obstacle>> obstacles;
};

const Kinds& TheKinds() {
  static const Kinds kinds;
  return kinds;
}

struct Sketch {
  explicit Sketch(Vector2Int size) { level.size = size; }
  // A north-south car whose top cell is (x, y).
  Sketch& Vertical(int x, int y, const std::string& kind = "Car1x2") {
    level.movableObjects.push_back({TheKinds().Car(kind), {x, y}, 0});
    return *this;
  }
  // An east-west car whose west cell is (x, y) (a bus also covers row y - 1).
  Sketch& Horizontal(int x, int y, const std::string& kind = "Car1x2") {
    level.movableObjects.push_back({TheKinds().Car(kind), {x, y}, 270});
    return *this;
  }
  Sketch& Put(const std::string& kind, int x, int y, int angle = 0) {
    level.obstacles.push_back({TheKinds().Thing(kind), {x, y}, angle});
    return *this;
  }
  Sketch& Cone(int x, int y) { return Put("Cone1x1", x, y); }
  Sketch& Limits(int moves, int ambulanceMoves = kDefaultMoveLimit) {
    level.maximumMove = moves;
    level.maximumAmbulanceMove = ambulanceMoves;
    return *this;
  }
  Sketch& Goal(int kindIndex, int count) {
    level.specificCarTypeIndex = kindIndex;
    level.specificCarTypeCount = count;
    return *this;
  }
  Puzzle Model(int turn = 0, PuzzleRules rules = {}) const {
    Result<Puzzle> puzzle = Puzzle::FromLevel(level, turn, rules);
    EXPECT_TRUE(puzzle.IsOk()) << puzzle.ErrorMessage();
    return std::move(puzzle).Value();
  }
  Level level;
};

// Four cars in a cycle (W needs H gone, H needs V, V needs X, X needs W): H must first slide
// one cell short of V to let W out; no order of plain exits clears the lot.
Sketch CycleOfFour() {
  return Sketch({6, 6})
      .Cone(0, 2).Cone(4, 0).Cone(1, 5).Cone(5, 4)
      .Horizontal(1, 2)             // H: row 2, x 1..2
      .Vertical(4, 2)               // V: column 4, rows 2..3
      .Vertical(1, 3)               // W: column 1, rows 3..4
      .Horizontal(2, 4, "Car1x3");  // X: row 4, x 2..4
}

// The cycle twice, the second copy moved 7 cells right and down, out of the first one's lanes.
Sketch TwoCycles() {
  Sketch sketch({13, 13});
  for (int offset : {0, 7}) {
    sketch.Cone(0 + offset, 2 + offset).Cone(4 + offset, 0 + offset).Cone(1 + offset, 5 + offset).Cone(5 + offset, 4 + offset);
    sketch.Horizontal(1 + offset, 2 + offset).Vertical(4 + offset, 2 + offset).Vertical(1 + offset, 3 + offset);
    sketch.Horizontal(2 + offset, 4 + offset, "Car1x3");
  }
  return sketch;
}

// One car under a red bollard row with a cone behind it: red is up at turn 0, so the car taps
// against it (the phase turns) and leaves on the second swipe.
Sketch UnderRedBollard() { return Sketch({3, 5}).Put("BollardRed_3x1", 0, 1).Vertical(1, 2).Cone(1, 4); }

void ExpectOptimalPlan(const Puzzle& puzzle, const FullSolveResult& result, int swipes) {
  ASSERT_EQ(result.solvable, Solvability::Solvable);
  EXPECT_EQ(result.swipes, swipes);
  ASSERT_EQ(int(result.plan.size()), swipes);
  Result<PlanReplay> replay = ReplayPlan(puzzle, result.plan);
  ASSERT_TRUE(replay.IsOk()) << replay.ErrorMessage();
  EXPECT_TRUE(replay.Value().reachesGoal);
}

TEST(FullSolver, KnownOptima) {
  struct Case {
    const char* name;
    Sketch sketch;
    int turn;
    int swipes;
  };
  const Case cases[] = {
      {"three cars that leave one by one", Sketch({5, 6}).Vertical(1, 1).Horizontal(0, 4).Vertical(3, 3), 0, 3},
      {"a chain: each car waits for the one in its lane",
       Sketch({5, 5}).Cone(0, 1).Horizontal(1, 1).Vertical(3, 0, "Car1x3").Cone(3, 4).Horizontal(2, 3), 0, 3},
      {"a cycle broken by one repositioning swipe", CycleOfFour(), 0, 5},
      {"a tap against an up red bollard turns the phase", UnderRedBollard(), 0, 2},
      {"the same car after one move made: the red bollard is down", UnderRedBollard(), 1, 1},
      {"after two moves the red bollard is still down", UnderRedBollard(), 2, 1},
      {"after three moves red is up for two turns: two taps", UnderRedBollard(), 3, 3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Puzzle puzzle = test.sketch.Model(test.turn);
    ExpectOptimalPlan(puzzle, SolveFully(puzzle), test.swipes);
  }
}

TEST(FullSolver, BollardTapIsInThePlan) {
  const Puzzle puzzle = UnderRedBollard().Model();
  const FullSolveResult result = SolveFully(puzzle);
  ASSERT_EQ(result.solvable, Solvability::Solvable);
  const std::vector<PlanStep> expected = {{{1, 2}, Direction::up}, {{1, 2}, Direction::up}};
  EXPECT_EQ(result.plan, expected);
}

TEST(FullSolver, RepositioningSwipeComesFirst) {
  const Puzzle puzzle = CycleOfFour().Model();
  const FullSolveResult result = SolveFully(puzzle);
  ASSERT_EQ(result.solvable, Solvability::Solvable);
  // Only H (placed at its west cell (1, 2), anchor at its west end) can start the cycle.
  ASSERT_FALSE(result.plan.empty());
  EXPECT_EQ(result.plan[0], (PlanStep{{1, 2}, Direction::right}));
  EXPECT_FALSE(result.provedWithoutSearch);
  EXPECT_GE(result.rootEstimate, 5) << "the two-swipe bound does not apply, the one-swipe bound does";
}

TEST(FullSolver, LotClearedCarByCarIsProvedWithoutSearch) {
  // 30 cars in columns, each column's cars leave upward one after the other.
  Sketch sketch({15, 15});
  for (int x = 0; x < 15; ++x) {
    sketch.Vertical(x, 2);
    if (x % 2 == 0) sketch.Vertical(x, 6, "Car1x3");
  }
  const Puzzle puzzle = sketch.Model();
  const FullSolveResult result = SolveFully(puzzle);
  ExpectOptimalPlan(puzzle, result, int(puzzle.cars.size()));
  EXPECT_TRUE(result.provedWithoutSearch);
  EXPECT_EQ(result.statesExpanded, 0u);
}

TEST(FullSolver, VipLevelNeedsFewerSwipesThanCars) {
  // The VIP in column 2 is held only by the car across row 3; two more cars stand aside.
  Sketch sketch({6, 6});
  sketch.Vertical(2, 1, "VIP1x2").Cone(2, 0).Horizontal(1, 3).Vertical(5, 0).Vertical(0, 4);
  const Puzzle puzzle = sketch.Model();
  const FullSolveResult result = SolveFully(puzzle);
  ExpectOptimalPlan(puzzle, result, 2);
  EXPECT_LT(result.swipes, int(puzzle.cars.size()));
  EXPECT_EQ(result.plan.back(), (PlanStep{{2, 1}, Direction::down}));
}

TEST(FullSolver, GoalKindCountsOnlyThatKind) {
  // Two long cars must leave: the one in column 0 waits for the short car across row 4, the
  // one in column 3 is free; the fourth car is never touched.
  Sketch sketch({6, 6});
  sketch.Goal(1, 2).Cone(0, 0).Vertical(0, 1, "Car1x3").Horizontal(0, 4).Vertical(3, 0, "Car1x3").Vertical(5, 3);
  const Puzzle puzzle = sketch.Model();
  const FullSolveResult result = SolveFully(puzzle);
  ExpectOptimalPlan(puzzle, result, 3);
  for (const PlanStep& step : result.plan) EXPECT_NE(step.car, (Vector2Int{5, 3}));

  // A goal of more cars than the level holds is won only by emptying the lot.
  sketch.Goal(1, 3);
  const Puzzle tooMany = sketch.Model();
  EXPECT_EQ(tooMany.goal, PuzzleGoal::EmptyLot);
  ExpectOptimalPlan(tooMany, SolveFully(tooMany), 4);
}

TEST(FullSolver, UnsolvableLevels) {
  // A car between two cones can never leave.
  Sketch walled({5, 5});
  walled.Cone(0, 2).Horizontal(1, 2).Cone(3, 2).Vertical(4, 0);
  EXPECT_EQ(SolveFully(walled.Model()).solvable, Solvability::Unsolvable);
  // The cycle needs five swipes: with a move limit of four no plan is left.
  Sketch limited = CycleOfFour();
  limited.Limits(4);
  const FullSolveResult result = SolveFully(limited.Model());
  EXPECT_EQ(result.solvable, Solvability::Unsolvable);
  limited.Limits(5);
  EXPECT_EQ(SolveFully(limited.Model()).solvable, Solvability::Solvable);
  // Without the limit rule the same level is solvable again.
  limited.Limits(4);
  EXPECT_EQ(SolveFully(limited.Model(0, {false, false})).solvable, Solvability::Solvable);
}

TEST(FullSolver, BudgetExceededIsUnknown) {
  const Puzzle puzzle = TwoCycles().Model();
  FullSolveOptions options;
  options.stateBudget = 3;
  const FullSolveResult result = SolveFully(puzzle, options);
  EXPECT_EQ(result.solvable, Solvability::Unknown);
  EXPECT_TRUE(result.plan.empty());
}

TEST(FullSolver, AmbulanceLimitMovesTheAmbulanceForward) {
  // The ambulance (column 4) waits behind car B; without a limit any order of the three exits
  // is optimal, with an ambulance limit of 2 the ambulance must be out by the second swipe.
  Sketch sketch({6, 6});
  sketch.Vertical(1, 1).Cone(4, 0).Vertical(4, 1, "Ambulance1x2").Horizontal(3, 3).Limits(9999, 2);
  const Puzzle puzzle = sketch.Model();
  const FullSolveResult result = SolveFully(puzzle);
  ExpectOptimalPlan(puzzle, result, 3);
  Result<PlanReplay> replay = ReplayPlan(puzzle, result.plan);
  ASSERT_TRUE(replay.IsOk());
  EXPECT_LE(replay.Value().lastAmbulanceStep, 2);
  sketch.Limits(9999, 1);
  EXPECT_EQ(SolveFully(sketch.Model()).solvable, Solvability::Unsolvable);

  // On a VIP level the ambulance may stay: the limit only has to last until the VIP is out.
  Sketch vip({6, 6});
  vip.Vertical(1, 1, "VIP1x2").Horizontal(0, 3).Cone(1, 0).Vertical(4, 1, "Ambulance1x2").Cone(4, 0).Horizontal(3, 3);
  vip.Limits(2, 2);
  const Puzzle vipPuzzle = vip.Model();
  ExpectOptimalPlan(vipPuzzle, SolveFully(vipPuzzle), 2);
}

TEST(FullSolver, HazardsKeepPlansOutOfWalkwaysAndArrows) {
  // The car in column 2 would leave upward through a robot's walkway (row 1 between cones); the
  // live rules send it down instead, which first needs the car across row 4 out of the way.
  Sketch robot({6, 6});
  robot.Cone(0, 1).Put("Robot1x1", 1, 1, 90).Cone(4, 1).Vertical(2, 2).Horizontal(1, 4);
  const FullSolveResult model = SolveFully(robot.Model(0, {true, false}));
  ASSERT_EQ(model.solvable, Solvability::Solvable);
  EXPECT_EQ(model.plan[0], (PlanStep{{2, 2}, Direction::up}));
  const Puzzle live = robot.Model();
  const FullSolveResult safe = SolveFully(live);
  ExpectOptimalPlan(live, safe, 2);
  EXPECT_EQ(safe.plan.back(), (PlanStep{{2, 2}, Direction::down}));

  // An arrow is a wall in the model: the car across row 1 may stop against it to clear the
  // VIP's way. Live play must not drive into the arrow, and then the VIP cannot leave.
  Sketch arrow({6, 5});
  arrow.Put("Arrow1x1", 5, 1).Cone(1, 1).Horizontal(2, 1).Vertical(2, 2, "VIP1x2").Cone(2, 4);
  const Puzzle arrowModel = arrow.Model(0, {true, false});
  const FullSolveResult modelPlan = SolveFully(arrowModel);
  ExpectOptimalPlan(arrowModel, modelPlan, 2);
  EXPECT_EQ(modelPlan.plan[0], (PlanStep{{2, 1}, Direction::right}));
  EXPECT_EQ(SolveFully(arrow.Model()).solvable, Solvability::Unsolvable);
}

TEST(FullSolver, LiveRulesKeepCarsOffBollards) {
  // A green bollard row (down at turn 0) lies across the car's way out; a car stopping on it
  // would hold it down in the real game, so that stop is no move under the live rules.
  Sketch sketch({3, 6});
  sketch.Put("BollardGreen_3x1", 0, 2).Vertical(1, 3).Horizontal(0, 1, "Car1x3");
  const Puzzle model = sketch.Model(0, {true, false});
  const Puzzle live = sketch.Model();
  std::vector<uint8_t> codes = live.StartCodes();
  LotBits grid;
  live.Occupancy(codes.data(), 0, grid);
  // The car would stop at rows 2..3 (the bollard row is free, row 1 holds the long car).
  EXPECT_EQ(model.SlideCar(codes.data(), grid, 0, Direction::up, 0).kind, Slide::Kind::Moved);
  EXPECT_EQ(live.SlideCar(codes.data(), grid, 0, Direction::up, 0).kind, Slide::Kind::None);
}

TEST(FullSolver, ReplayNamesTheBadStep) {
  const Puzzle puzzle = CycleOfFour().Model();
  Result<PlanReplay> wrongAxis = ReplayPlan(puzzle, {{{1, 2}, Direction::up}});
  ASSERT_FALSE(wrongAxis.IsOk());
  EXPECT_NE(wrongAxis.ErrorMessage().find("step 1"), std::string::npos);
  Result<PlanReplay> blocked = ReplayPlan(puzzle, {{{1, 3}, Direction::up}});
  ASSERT_FALSE(blocked.IsOk());
  EXPECT_NE(blocked.ErrorMessage().find("no move"), std::string::npos);
  Result<PlanReplay> unknown = ReplayPlan(puzzle, {{{5, 5}, Direction::up}});
  EXPECT_FALSE(unknown.IsOk());
}

TEST(ExitClosure, BoundsCountSwipesThatFreeNoCar) {
  const Puzzle cyclePuzzle = CycleOfFour().Model();
  std::vector<uint8_t> codes = cyclePuzzle.StartCodes();
  ExitClosure closure(cyclePuzzle);
  EXPECT_FALSE(closure.Completes(codes.data()));
  EXPECT_EQ(closure.NonExitMovesLowerBound(codes.data()), 1);

  // Two such cycles need two repositioning swipes.
  const Puzzle twoCycles = TwoCycles().Model();
  codes = twoCycles.StartCodes();
  ExitClosure bound(twoCycles);
  EXPECT_EQ(bound.NonExitMovesLowerBound(codes.data()), 2);
  const FullSolveResult result = SolveFully(twoCycles);
  ExpectOptimalPlan(twoCycles, result, 10);
}

// The generator reads its kinds from a level database; these are the shipped ones.
const LevelDatabase& ShippedKinds() {
  static const std::shared_ptr<const Content> content = [] {
    ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
    EXPECT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
    return loaded.IsOk() ? loaded.Value() : std::make_shared<const Content>();
  }();
  return content->levelDatabase;
}

TEST(LevelGenerator, SameRequestSameLevel) {
  GeneratorRequest request;
  request.size = {9, 10};
  request.cars = 16;
  request.pinwheels = 1;
  request.features = LevelFeatures::Parse("move,bollards").Value();
  request.seed = 41;
  Result<GeneratedLevel> first = GenerateLevel(ShippedKinds(), request);
  Result<GeneratedLevel> second = GenerateLevel(ShippedKinds(), request);
  ASSERT_TRUE(first.IsOk()) << first.ErrorMessage();
  ASSERT_TRUE(second.IsOk()) << second.ErrorMessage();
  EXPECT_EQ(LevelToJson(first.Value().level), LevelToJson(second.Value().level));
  EXPECT_EQ(first.Value().solution.plan, second.Value().solution.plan);
  request.seed = 42;
  Result<GeneratedLevel> other = GenerateLevel(ShippedKinds(), request);
  ASSERT_TRUE(other.IsOk()) << other.ErrorMessage();
  EXPECT_NE(LevelToJson(first.Value().level), LevelToJson(other.Value().level));
}

// A generated level read back from its file is proven again: solvable with the same optimum,
// its plan keeps its limits, it has the features asked for, and no car starts where live
// play would hurt it (a robot's walkway, an arrow, a bollard).
TEST(LevelGenerator, GeneratedLevelsAreProvenWithTheirFeatures) {
  struct Case {
    const char* features;
    Vector2Int size;
    int cars;
    int pinwheels;
  };
  const Case cases[] = {
      {"plain", {6, 7}, 6, 0},         {"move", {9, 9}, 15, 1},          {"time,bollards", {10, 10}, 18, 1},
      {"ambulance", {10, 11}, 20, 1},  {"vip", {9, 10}, 15, 0},          {"goal", {10, 10}, 16, 0},
      {"robots,arrows", {11, 11}, 20, 1}, {"move,dark", {13, 13}, 30, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.features);
    GeneratorRequest request;
    request.size = test.size;
    request.cars = test.cars;
    request.pinwheels = test.pinwheels;
    request.progress = 0.5;
    request.features = LevelFeatures::Parse(test.features).Value();
    request.seed = 7;
    Result<GeneratedLevel> generated = GenerateLevel(ShippedKinds(), request);
    ASSERT_TRUE(generated.IsOk()) << generated.ErrorMessage();
    Result<Level> reread = ContentLoader::ParseLevel(LevelToJson(generated.Value().level), "generated.json", ShippedKinds());
    ASSERT_TRUE(reread.IsOk()) << reread.ErrorMessage();
    const Level& level = reread.Value();
    const Puzzle puzzle = [&] {
      Result<Puzzle> built = Puzzle::FromLevel(level, 0);
      EXPECT_TRUE(built.IsOk()) << built.ErrorMessage();
      return std::move(built).Value();
    }();
    const FullSolveResult again = SolveFully(puzzle);
    ASSERT_EQ(again.solvable, Solvability::Solvable);
    EXPECT_EQ(again.swipes, generated.Value().rating.optimalSwipes);
    Result<PlanReplay> replay = ReplayPlan(puzzle, generated.Value().solution.plan);
    ASSERT_TRUE(replay.IsOk()) << replay.ErrorMessage();
    EXPECT_TRUE(replay.Value().reachesGoal);
    EXPECT_GE(generated.Value().rating.extraSwipes, test.pinwheels > 0 ? 1 : 0);

    const LevelFeatures& asked = request.features;
    EXPECT_EQ(IsShownLimit(level.maximumMove), asked.moveLimit);
    EXPECT_EQ(level.HaveTimeLimit(), asked.timeLimit);
    EXPECT_EQ(level.HaveAmbulance(), asked.ambulance);
    EXPECT_EQ(IsShownLimit(level.maximumAmbulanceMove), asked.ambulance);
    EXPECT_EQ(level.HaveVIP(), asked.vip);
    EXPECT_EQ(level.IsSpecificCarTypeLevel(), asked.goalKind);
    EXPECT_EQ(level.HaveRobot(), asked.robots);
    EXPECT_EQ(level.HaveRedirectingArrow(), asked.arrows);
    EXPECT_EQ(level.darkMode, asked.dark);
    if (asked.moveLimit) EXPECT_LE(again.swipes, level.maximumMove);
    for (const PuzzleCar& car : puzzle.cars) {
      for (int y = car.home.y0; y <= car.home.y1; ++y)
        for (int x = car.home.x0; x <= car.home.x1; ++x)
          EXPECT_EQ(puzzle.Flags(x, y) & (kCellHazard | kCellGreen | kCellRed), 0) << "a car starts on " << x << "," << y;
    }
  }
}

// The fewest swipes by plain breadth-first search over the same model, without any bound;
// none when the goal cannot be reached.
std::optional<int> BreadthFirstOptimum(const Puzzle& puzzle) {
  std::map<std::vector<uint8_t>, int> seen;
  std::deque<std::pair<std::vector<uint8_t>, int>> open;
  std::vector<uint8_t> start = puzzle.StartCodes();
  start.push_back(0);  // swipes made modulo 4, which decides the bollards
  seen[start] = 0;
  open.emplace_back(start, 0);
  LotBits grid;
  while (!open.empty()) {
    auto [codes, swipes] = open.front();
    open.pop_front();
    if (GoalReached(puzzle, codes.data())) return swipes;
    const int64_t move = int64_t(puzzle.startTurn) + swipes;
    bool ambulance = false;
    for (size_t car = 0; car < puzzle.cars.size(); ++car) ambulance = ambulance || (puzzle.cars[car].isAmbulance && codes[car] != kGone);
    if (move + 1 > puzzle.moveLimit || (ambulance && move + 1 > puzzle.ambulanceMoveLimit)) continue;
    puzzle.Occupancy(codes.data(), move, grid);
    for (size_t car = 0; car < puzzle.cars.size(); ++car) {
      if (codes[car] == kGone) continue;
      const PuzzleCar& c = puzzle.cars[car];
      for (Direction direction : {c.Backward(), c.Forward()}) {
        const Slide slide = puzzle.SlideCar(codes.data(), grid, int(car), direction, move);
        if (slide.kind == Slide::Kind::None) continue;
        std::vector<uint8_t> next = codes;
        next[car] = slide.kind == Slide::Kind::Left ? kGone : uint8_t(c.CodeOf(slide.shift));
        next.back() = uint8_t(puzzle.hasBollards ? (swipes + 1) % 4 : 0);
        if (seen.emplace(next, swipes + 1).second) open.emplace_back(std::move(next), swipes + 1);
      }
    }
  }
  return std::nullopt;
}

// The bounds and shortcuts must never cost optimality: on small random lots of every kind
// (many of them needing swipes that free no car, some unsolvable) the full solver agrees
// with the plain search.
TEST(FullSolver, AgreesWithBreadthFirstSearchOnRandomLots) {
  const char* mixes[] = {"plain", "vip", "goal", "bollards", "move,ambulance", "robots,arrows", "bollards,vip"};
  int compared = 0, unsolvable = 0, withExtra = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    GeneratorRequest request;
    request.size = {6 + int(seed % 3), 6 + int(seed % 4)};
    request.cars = 5 + int(seed % 5);
    request.twist = 0.5;
    request.pinwheels = seed % 3 != 0 ? 1 : 0;
    request.features = LevelFeatures::Parse(mixes[seed % 7]).Value();
    request.seed = seed;
    Result<Level> candidate = BuildCandidateLevel(ShippedKinds(), request);
    if (!candidate) continue;
    for (int limit : {kDefaultMoveLimit, 6}) {
      Level level = candidate.Value();
      level.maximumMove = limit;  // a tight limit makes some lots unsolvable or longer
      const Puzzle puzzle = [&] { return std::move(Puzzle::FromLevel(level, int(seed % 4)).Value()); }();
      const FullSolveResult result = SolveFully(puzzle);
      const std::optional<int> expected = BreadthFirstOptimum(puzzle);
      SCOPED_TRACE(LevelToJson(level));
      ASSERT_NE(result.solvable, Solvability::Unknown);
      ASSERT_EQ(result.solvable == Solvability::Solvable, expected.has_value());
      ++compared;
      if (!expected) {
        ++unsolvable;
        continue;
      }
      EXPECT_EQ(result.swipes, *expected);
      Result<PlanReplay> replay = ReplayPlan(puzzle, result.plan);
      ASSERT_TRUE(replay.IsOk()) << replay.ErrorMessage();
      EXPECT_TRUE(replay.Value().reachesGoal);
      withExtra += RateLevel(puzzle, result).extraSwipes > 0;
    }
  }
  EXPECT_GE(compared, 250) << unsolvable << " unsolvable, " << withExtra << " with extra swipes";
  EXPECT_GE(unsolvable, 10);
  EXPECT_GE(withExtra, 20);
}

// Random legal swipes from the first state, mostly ones that free no car (so that knots of
// cars form and break); `visit` sees each state and its turn counter. A walk that finds no
// swipe or reaches the goal starts again.
template <typename Visit>
void RandomWalk(const Puzzle& puzzle, uint64_t seed, int steps, Visit&& visit) {
  std::vector<uint8_t> codes = puzzle.StartCodes();
  LotBits grid;
  uint64_t random = seed;
  for (int step = 0; step < steps; ++step) {
    visit(codes, int64_t(step));
    puzzle.Occupancy(codes.data(), step, grid);
    bool moved = false;
    for (int tries = 0; tries < 20 && !moved; ++tries) {
      random = random * 6364136223846793005ull + 1442695040888963407ull;
      const int car = int((random >> 33) % puzzle.cars.size());
      if (codes[size_t(car)] == kGone) continue;
      const PuzzleCar& c = puzzle.cars[size_t(car)];
      const Slide slide = puzzle.SlideCar(codes.data(), grid, car, (random >> 20) & 1 ? c.Forward() : c.Backward(), step);
      if (slide.kind == Slide::Kind::None) continue;
      if (slide.kind == Slide::Kind::Left && (random >> 40) % 8 != 0) continue;
      codes[size_t(car)] = slide.kind == Slide::Kind::Left ? kGone : uint8_t(c.CodeOf(slide.shift));
      moved = true;
    }
    if (!moved || GoalReached(puzzle, codes.data())) codes = puzzle.StartCodes();
  }
}

// A generator candidate (none when its cars did not fit).
std::optional<Puzzle> RandomLot(uint64_t seed, Vector2Int size, int cars, const char* features) {
  GeneratorRequest request;
  request.size = size;
  request.cars = cars;
  request.twist = 0.5;
  request.pinwheels = 1 + int(seed % 2);
  request.features = LevelFeatures::Parse(features).Value();
  request.seed = seed;
  Result<Level> candidate = BuildCandidateLevel(ShippedKinds(), request);
  if (!candidate) return std::nullopt;
  Result<Puzzle> puzzle = Puzzle::FromLevel(candidate.Value(), int(seed % 4));
  EXPECT_TRUE(puzzle.IsOk()) << puzzle.ErrorMessage();
  if (!puzzle) return std::nullopt;
  return std::move(puzzle).Value();
}

// Exit-only play kept over a walk of many states (as the search keeps it, with the knots of
// cars it remembers from earlier failures) answers as a closure made afresh for each state.
TEST(ExitClosure, KeptOverManyStatesAnswersAsAFreshOne) {
  const char* mixes[] = {"plain", "vip", "goal"};
  int completed = 0, failed = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    const std::optional<Puzzle> lot = RandomLot(seed, {8, 9}, 10 + int(seed % 4), mixes[seed % 3]);
    if (!lot) continue;
    const Puzzle& puzzle = *lot;
    ExitClosure kept(puzzle);
    RandomWalk(puzzle, seed, 300, [&](const std::vector<uint8_t>& codes, int64_t step) {
      ExitClosure fresh(puzzle);
      const bool expected = fresh.Completes(codes.data());
      ASSERT_EQ(kept.Completes(codes.data()), expected) << "seed " << seed << " step " << step;
      (expected ? completed : failed) += 1;
    });
  }
  EXPECT_GE(failed, 1000);
  EXPECT_GE(completed, 200);
}

// The slide rule read cell by cell, as it is stated: the leading line steps ahead until it
// leaves the grid or meets an occupied cell; a hazard on the way, or a switching bollard
// further than the reach, forbids the swipe; a bollard under the car where it is blocked
// spends the tap; live play never rests a car on a bollard.
Slide SlideCellByCell(const Puzzle& puzzle, const std::vector<uint8_t>& codes, int car, Direction direction, int64_t move) {
  std::vector<uint8_t> taken(size_t(puzzle.CellCount()), 0);
  const uint8_t up = Puzzle::GreenUp(move) ? kCellGreen : kCellRed;
  for (int y = 0; y < puzzle.size.y; ++y)
    for (int x = 0; x < puzzle.size.x; ++x) taken[size_t(y * puzzle.size.x + x)] = (puzzle.Flags(x, y) & (kCellWall | up)) != 0;
  for (size_t other = 0; other < puzzle.cars.size(); ++other) {
    if (codes[other] == kGone) continue;
    const CellRect r = puzzle.cars[other].RectAt(puzzle.cars[other].ShiftOf(codes[other]));
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) taken[size_t(y * puzzle.size.x + x)] = 1;
  }
  const PuzzleCar& c = puzzle.cars[size_t(car)];
  const int shift = c.ShiftOf(codes[size_t(car)]);
  const int sign = direction == c.Forward() ? 1 : -1;
  const bool hazards = puzzle.rules.avoidHazards;
  const bool switching = hazards && puzzle.hasBollards && Puzzle::BollardsSwitchAfter(move);
  const auto bollardUnder = [&](int at) {
    const CellRect r = c.RectAt(at);
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        if (puzzle.Flags(x, y) & (kCellGreen | kCellRed)) return true;
    return false;
  };
  for (int k = 1;; ++k) {
    const CellRect line = c.RectAt(shift + sign * k);
    const CellRect lead = c.vertical ? CellRect{line.x0, sign < 0 ? line.y0 : line.y1, line.x1, sign < 0 ? line.y0 : line.y1}
                                     : CellRect{sign < 0 ? line.x0 : line.x1, line.y0, sign < 0 ? line.x0 : line.x1, line.y1};
    if (!puzzle.Inside(lead.x0, lead.y0) || !puzzle.Inside(lead.x1, lead.y1)) return {Slide::Kind::Left, 0};
    bool occupied = false;
    for (int y = lead.y0; y <= lead.y1; ++y)
      for (int x = lead.x0; x <= lead.x1; ++x) {
        occupied = occupied || taken[size_t(y * puzzle.size.x + x)];
        if (hazards && (puzzle.Flags(x, y) & kCellHazard)) return {};
        if (switching && k > Puzzle::kBollardReachCells && (puzzle.Flags(x, y) & (kCellGreen | kCellRed))) return {};
      }
    if (!occupied) continue;
    const int stop = shift + sign * (k - 1);
    if (stop == shift && !bollardUnder(shift + sign * k)) return {};
    if (hazards && puzzle.hasBollards && bollardUnder(stop)) return {};
    return {Slide::Kind::Moved, stop};
  }
}

// The slide over occupancy bits agrees with the cell-by-cell rule for every car, both ways,
// in the states of random walks over lots with every obstacle, in both bollard phases.
TEST(FullSolver, SlidesOverBitsFollowTheRuleCellByCell) {
  const char* mixes[] = {"bollards", "robots,arrows", "bollards,robots", "plain"};
  std::map<Slide::Kind, int> seen;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    const std::optional<Puzzle> lot = RandomLot(seed, {7 + int(seed % 4), 8 + int(seed % 3)}, 8 + int(seed % 4), mixes[seed % 4]);
    if (!lot) continue;
    const Puzzle& puzzle = *lot;
    LotBits occupied;
    RandomWalk(puzzle, seed, 60, [&](const std::vector<uint8_t>& codes, int64_t step) {
      for (int64_t move : {step, step + 1}) {
        puzzle.Occupancy(codes.data(), move, occupied);
        for (size_t car = 0; car < puzzle.cars.size(); ++car) {
          if (codes[car] == kGone) continue;
          for (Direction direction : {puzzle.cars[car].Backward(), puzzle.cars[car].Forward()}) {
            const Slide expected = SlideCellByCell(puzzle, codes, int(car), direction, move);
            const Slide slide = puzzle.SlideCar(codes.data(), occupied, int(car), direction, move);
            ASSERT_EQ(slide.kind, expected.kind) << "seed " << seed << " car " << car << " move " << move;
            if (slide.kind == Slide::Kind::Moved) ASSERT_EQ(slide.shift, expected.shift);
            ++seen[slide.kind];
          }
        }
      }
    });
  }
  EXPECT_GE(seen[Slide::Kind::None], 500);
  EXPECT_GE(seen[Slide::Kind::Moved], 500);
  EXPECT_GE(seen[Slide::Kind::Left], 500);
}

// The normal list introduces each feature on its own level and never shows it before.
TEST(ShipmentPlan, FeaturesComeOneAtATime) {
  const std::vector<ShipmentEntry> plan = ShipmentPlan(20261222);
  int normal = 0, challenges = 0, easy = 0;
  for (const ShipmentEntry& entry : plan) {
    normal += entry.list == ShippedList::Normal;
    challenges += entry.list == ShippedList::Challenge;
    easy += entry.list == ShippedList::Easy;
  }
  EXPECT_GE(normal, 400);
  EXPECT_GE(challenges, 50);
  EXPECT_GE(easy, 50);
  for (const FeatureIntroduction& introduction : FeatureIntroductions()) {
    SCOPED_TRACE(introduction.feature);
    const LevelFeatures feature = LevelFeatures::Parse(introduction.feature).Value();
    for (const ShipmentEntry& entry : plan) {
      if (entry.list != ShippedList::Normal) continue;
      const LevelFeatures& has = entry.request.features;
      const bool shows = (feature.moveLimit && has.moveLimit) || (feature.timeLimit && has.timeLimit) ||
                         (feature.ambulance && has.ambulance) || (feature.vip && has.vip) ||
                         (feature.bollards && has.bollards) || (feature.goalKind && has.goalKind) ||
                         (feature.robots && has.robots) || (feature.arrows && has.arrows) || (feature.dark && has.dark);
      if (entry.position < introduction.position) EXPECT_FALSE(shows) << "normal level " << entry.position;
      if (entry.position == introduction.position) {
        EXPECT_TRUE(shows);
        EXPECT_TRUE(entry.tutorial);
        EXPECT_EQ(has, feature) << "introduced alone";
      }
    }
  }
}

// Every shipped level loads and is proven solvable within its limits under the live rules;
// every tutorial is a legal plan of its level. The levels are proven on all cores.
TEST(ShippedLevels, EveryLevelIsProvenAndEveryTutorialPlays) {
  ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const Content& content = *loaded.Value();
  const LevelDatabase& database = content.levelDatabase;
  EXPECT_GE(database.levels.size(), 400u);
  EXPECT_GE(database.challenges.size(), 50u);
  EXPECT_GE(database.challengeEasys.size(), 50u);
  const Level& first = *database.levels.front();
  EXPECT_EQ(first.size, (Vector2Int{5, 6}));
  EXPECT_EQ(first.movableObjects.size(), 3u);
  int big = 0;
  for (const Level* level : database.levels)
    big += level->size == Vector2Int{15, 15} && level->movableObjects.size() >= 40;
  EXPECT_GE(big, 20) << "15 x 15 lots with 40 cars or more";

  const auto& levels = database.ownedLevels;
  std::vector<std::string> failures(levels.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t index = next++; index < levels.size(); index = next++) {
      const Level& level = *levels[index];
      Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0);
      if (!puzzle) {
        failures[index] = puzzle.ErrorMessage();
        continue;
      }
      const FullSolveResult result = SolveFully(puzzle.Value());
      if (result.solvable != Solvability::Solvable) {
        failures[index] = level.name + ": " + std::string(SolvabilityName(result.solvable));
        continue;
      }
      Result<PlanReplay> replay = ReplayPlan(puzzle.Value(), result.plan);
      if (!replay || !replay.Value().reachesGoal) failures[index] = level.name + ": the plan does not win";
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  for (const std::string& failure : failures) EXPECT_TRUE(failure.empty()) << failure;

  for (const TutorialInfo& tutorial : content.tutorialDatabase.tutorials) {
    SCOPED_TRACE(tutorial.level->name);
    Result<Puzzle> puzzle = Puzzle::FromLevel(*tutorial.level, 0);
    ASSERT_TRUE(puzzle.IsOk());
    std::vector<PlanStep> steps;
    for (const TutorialInfo::TutorialStep& step : tutorial.steps) {
      const Direction direction = step.direction == TutorialInfo::SwipeDirection::Left    ? Direction::left
                                  : step.direction == TutorialInfo::SwipeDirection::Right ? Direction::right
                                  : step.direction == TutorialInfo::SwipeDirection::Top   ? Direction::up
                                                                                          : Direction::down;
      steps.push_back({tutorial.level->movableObjects[size_t(step.carId)].position, direction});
    }
    Result<PlanReplay> replay = ReplayPlan(puzzle.Value(), steps);
    ASSERT_TRUE(replay.IsOk()) << replay.ErrorMessage();
    EXPECT_TRUE(replay.Value().reachesGoal);
  }
}

}  // namespace
}  // namespace gridlot
