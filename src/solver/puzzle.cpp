/*
 * Turns a level into the fixed tables of the full solver and replays plans against them. Obstacles
 * become flags per cell, robot walkways are grown between the walls, cars are checked against the
 * flags, and the lane and bit tables are derived last. A state is then one byte per car, its shift
 * code or kGone, which Occupancy turns into occupied bits for a given move. ReplayPlan starts from
 * StartCodes and applies one swipe at a time, asking GoalReached before each step and after the
 * last.
 */
#include "solver/puzzle.h"

#include <cassert>
#include <climits>

#include "content/grid.h"
#include "content/kind_names.h"
#include "solver/grid_geometry.h"
#include "solver/solver_obstacle.h"

namespace gridlot {
namespace {

// One byte per shift code, and kGone kept free.
constexpr int kLargestSide = 250;
constexpr int kMostCars = 250;

CellRect RectOf(const Footprint& footprint) {
  return {footprint.Min().x, footprint.Min().y, footprint.Max().x, footprint.Max().y};
}

// The far corners are inclusive: on a lot 6 wide, x1 = 5 fits and x1 = 6 does not. The loops that
// index cellFlags_ by cell rely on this check having passed.
bool InsideGridRect(const CellRect& rect, Vector2Int size) {
  return rect.x0 >= 0 && rect.y0 >= 0 && rect.x1 < size.x && rect.y1 < size.y;
}

std::string Where(const Level& level) { return level.name.empty() ? std::string("level") : level.name; }

}  // namespace

// The first step that fails ends the load. A bad placement is named by list and index, as in
// "level: movableObjects[2] stands on an obstacle".
Result<Puzzle> Puzzle::FromLevel(const Level& level, int turn, PuzzleRules rules) {
  Puzzle puzzle;
  puzzle.name = level.name;
  puzzle.size = level.Size();
  puzzle.rules = rules;
  puzzle.startTurn = turn;
  const std::string where = Where(level);
  if (puzzle.size.x < 1 || puzzle.size.y < 1 || puzzle.size.x > kLargestSide || puzzle.size.y > kLargestSide) {
    return Failure{where + ": size " + FormatCell(puzzle.size) + " is not a grid the full solver can hold"};
  }
  if (turn < 0) return Failure{where + ": the turn counter must not be negative"};
  if (int(level.movableObjects.size()) > kMostCars) {
    return Failure{where + ": more than " + std::to_string(kMostCars) + " cars"};
  }
  puzzle.cellFlags_.assign(size_t(puzzle.CellCount()), 0);

  // Walls and bollards first; walkways need every wall in place.
  std::vector<size_t> robots;
  if (Status added = puzzle.AddObstacles(level, where, robots); !added) return Failure{added.ErrorMessage()};
  puzzle.AddRobotWalkways(level, robots);
  if (Status added = puzzle.AddCars(level, where); !added) return Failure{added.ErrorMessage()};
  puzzle.SetGoal(level);
  puzzle.SetLimits(level);
  // Both builders must walk the cars and their shifts in the same order, because Occupancy looks
  // up footprints with the offsets stored in wallLaneStart_.
  puzzle.BuildWallLanes();
  puzzle.BuildBitLayers();
  return puzzle;
}

Status Puzzle::AddObstacles(const Level& level, const std::string& where, std::vector<size_t>& robots) {
  for (size_t index = 0; index < level.obstacles.size(); ++index) {
    const ObstacleData& placement = level.obstacles[index];
    const std::string label = where + ": obstacles[" + std::to_string(index) + "]";
    if (placement.obstacle == nullptr) return Failure{label + ": no kind"};
    if (!Grid::IsAcceptedAngle(placement.angle)) return Failure{label + ": the angle is none of 0, ±90, ±180, ±270"};
    const std::string& kind = placement.obstacle->name;
    // Skipped ahead of the bounds check, so a placement of this kind may reach outside the grid
    // without failing the load.
    if (kind.find(kind_name::kBollard3x1) != std::string::npos) continue;  // never blocks in the model
    const Footprint footprint(placement.position, NormaliseSolverAngle(placement.angle), placement.obstacle->size);
    // Leaves before the corners are read and before the robot list is filled, so AddRobotWalkways
    // gets no empty body.
    if (footprint.empty()) continue;
    const CellRect rect = RectOf(footprint);
    if (!InsideGridRect(rect, size)) return Failure{label + " (" + kind + ") reaches outside the grid"};
    uint8_t flag = kCellWall;
    if (kind == kind_name::kBollardGreen3x1) flag = kCellGreen;
    if (kind == kind_name::kBollardRed3x1) flag = kCellRed;
    // An arrow carries both bits: as a wall it refuses cars and closes lanes, and the hazard bit
    // makes the walkway search pass over it.
    if (placement.obstacle->isRedirectingArrow) flag = kCellWall | kCellHazard;
    if (placement.obstacle->isRobot) robots.push_back(index);
    hasBollards = hasBollards || (flag & (kCellGreen | kCellRed)) != 0;
    // Flags are added, not replaced, so where obstacles overlap a cell keeps the bits of all of
    // them.
    for (int y = rect.y0; y <= rect.y1; ++y)
      for (int x = rect.x0; x <= rect.x1; ++x) cellFlags_[size_t(y * size.x + x)] |= flag;
  }
  return Status::Ok();
}

// A robot walks its heading's axis both ways until it meets a wall (cones, barriers): that
// stretch is its walkway. Bollards, arrows and other robots do not bound it here, so the
// walkway is never smaller than what the robot can reach.
void Puzzle::AddRobotWalkways(const Level& level, const std::vector<size_t>& robots) {
  // Collected apart and merged after the loop. A hazard bit set early would hide a wall in that
  // cell from plainWall, and the walkways could then depend on the order of the robots.
  std::vector<uint8_t> walkways(cellFlags_.size(), 0);
  for (size_t index : robots) {
    const ObstacleData& placement = level.obstacles[index];
    const int angle = NormaliseSolverAngle(placement.angle);
    const CellRect body = RectOf(Footprint(placement.position, angle, placement.obstacle->size));
    const bool northSouth = angle == 0 || angle == 180;
    const auto plainWall = [&](int x, int y) {
      const uint8_t flags = Flags(x, y);
      return (flags & kCellWall) != 0 && (flags & kCellHazard) == 0;
    };
    CellRect walk = body;
    // Grows the stretch one line at a time, first towards 0 and then towards the far edge. A line
    // is added only if its whole width is clear of plain walls. A one-cell body at (3, 4) on the
    // north-south axis, with cones at (3, 1) and (3, 6), gets y 2 to 5.
    for (int sign : {-1, 1}) {
      for (;;) {
        bool blocked = false;
        if (northSouth) {
          const int y = sign < 0 ? walk.y0 - 1 : walk.y1 + 1;
          if (y < 0 || y >= size.y) break;
          for (int x = walk.x0; x <= walk.x1; ++x) blocked = blocked || plainWall(x, y);
          if (blocked) break;
          (sign < 0 ? walk.y0 : walk.y1) = y;
        } else {
          const int x = sign < 0 ? walk.x0 - 1 : walk.x1 + 1;
          if (x < 0 || x >= size.x) break;
          for (int y = walk.y0; y <= walk.y1; ++y) blocked = blocked || plainWall(x, y);
          if (blocked) break;
          (sign < 0 ? walk.x0 : walk.x1) = x;
        }
      }
    }
    for (int y = walk.y0; y <= walk.y1; ++y)
      for (int x = walk.x0; x <= walk.x1; ++x) walkways[size_t(y * size.x + x)] = 1;
    for (int y = body.y0; y <= body.y1; ++y)
      for (int x = body.x0; x <= body.x1; ++x) cellFlags_[size_t(y * size.x + x)] |= kCellWall;
  }
  for (size_t cell = 0; cell < walkways.size(); ++cell)
    if (walkways[cell]) cellFlags_[cell] |= kCellHazard;
}

// Needs the obstacle flags in place. It also fixes the range of shifts that the later tables are
// laid out by.
Status Puzzle::AddCars(const Level& level, const std::string& where) {
  for (size_t index = 0; index < level.movableObjects.size(); ++index) {
    const MovableObjectData& placement = level.movableObjects[index];
    const std::string label = where + ": movableObjects[" + std::to_string(index) + "]";
    if (placement.movableObject == nullptr) return Failure{label + ": no kind"};
    if (!Grid::IsAcceptedAngle(placement.angle)) return Failure{label + ": the angle is none of 0, ±90, ±180, ±270"};
    PuzzleCar car;
    car.placement = placement.position;
    car.angle = NormaliseSolverAngle(placement.angle);
    car.size = placement.movableObject->size;
    car.kindIndex = placement.movableObject->index;
    car.isVip = placement.movableObject->isVIP;
    car.isAmbulance = placement.movableObject->isAmbulance;
    car.vertical = car.angle == 0 || car.angle == 180;
    if (car.size.x < 1 || car.size.y < 1) return Failure{label + ": the kind size " + FormatCell(car.size) + " is empty"};
    car.home = RectOf(Footprint(car.placement, car.angle, car.size));
    if (!InsideGridRect(car.home, size)) return Failure{label + " reaches outside the grid"};
    // Shifts count cells along the car's axis from its placement, and the range keeps the whole
    // car inside the grid. A vertical car on y 3 to 4 of a lot 8 high gets -3 to 3, that is 7
    // shifts. No side is longer than 250, so the codes fit a byte.
    if (car.vertical) {
      car.minShift = -car.home.y0;
      car.maxShift = size.y - 1 - car.home.y1;
    } else {
      car.minShift = -car.home.x0;
      car.maxShift = size.x - 1 - car.home.x1;
    }
    // Comparing with the cars already accepted covers each pair once.
    for (const PuzzleCar& other : cars) {
      if (other.home.Intersects(car.home)) return Failure{label + " overlaps another car"};
    }
    // Only the wall bit refuses a car: a bollard or walkway cell passes, an arrow does not.
    for (int y = car.home.y0; y <= car.home.y1; ++y)
      for (int x = car.home.x0; x <= car.home.x1; ++x)
        if (Flags(x, y) & kCellWall) return Failure{label + " stands on an obstacle"};
    cars.push_back(car);
  }
  return Status::Ok();
}

// Must run after AddCars, since it counts the cars of the wanted kind. A VIP takes precedence over
// a kind count, and with neither the goal keeps its default. Asking for 3 of a kind when the lot
// holds 2 turns the goal into EmptyLot.
void Puzzle::SetGoal(const Level& level) {
  if (level.HaveVIP()) {
    goal = PuzzleGoal::FreeVip;
  } else if (level.IsSpecificCarTypeLevel()) {
    goal = PuzzleGoal::FreeKindCount;
    goalKindIndex = level.specificCarTypeIndex;
    goalCount = level.specificCarTypeCount;
    // More than the level holds: only the empty lot can win it.
    int available = 0;
    for (const PuzzleCar& car : cars) available += car.kindIndex == goalKindIndex;
    if (available < goalCount) goal = PuzzleGoal::EmptyLot;
  }
}

void Puzzle::SetLimits(const Level& level) {
  if (rules.honourLimits) {
    moveLimit = level.maximumMove;
    ambulanceMoveLimit = level.maximumAmbulanceMove;
  } else {
    // With the limits off, the largest int lets ReplayPlan make the same comparisons without a
    // special case.
    moveLimit = INT_MAX;
    ambulanceMoveLimit = INT_MAX;
  }
}


// Shift 0 is the placement itself. Codes count up from minShift, so a car with minShift -3 starts
// at code 3.
std::vector<uint8_t> Puzzle::StartCodes() const {
  std::vector<uint8_t> codes(cars.size());
  for (size_t i = 0; i < cars.size(); ++i) codes[i] = uint8_t(cars[i].CodeOf(0));
  return codes;
}

// The cells between the car at that shift and the edge, without the car's own. At the edge the
// rectangle is empty: a car with y0 = 0 gets y1 = -1 for up, and loops over it do nothing.
CellRect Puzzle::LaneRect(int car, int shift, Direction direction) const {
  const PuzzleCar& c = cars[size_t(car)];
  CellRect rect = c.RectAt(shift);
  switch (direction) {
    case Direction::up: return {rect.x0, 0, rect.x1, rect.y0 - 1};
    case Direction::down: return {rect.x0, rect.y1 + 1, rect.x1, size.y - 1};
    case Direction::left: return {0, rect.y0, rect.x0 - 1, rect.y1};
    case Direction::right: return {rect.x1 + 1, rect.y0, size.x - 1, rect.y1};
  }
  return {};
}

// Fills two things per car: its band, the cells it can cover before a wall stops it, and one byte
// per shift telling which lanes hold a wall. Other cars and the state of the bollards play no
// part, so the results hold for the whole solve.
void Puzzle::BuildWallLanes() {
  wallLaneStart_.clear();
  wallLanes_.clear();
  bands_.clear();
  for (const PuzzleCar& c : cars) {
    const auto walled = [&](int shift) {
      const CellRect rect = c.RectAt(shift);
      for (int y = rect.y0; y <= rect.y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x)
          if (Flags(x, y) & kCellWall) return true;
      return false;
    };
    // Starts at the placement, which AddCars found free of walls, and widens until the next shift
    // would put the car on a wall or over the edge. With a wall met at shift -2, low stays at -1
    // even if -3 would be clear.
    int low = 0, high = 0;
    while (low - 1 >= c.minShift && !walled(low - 1)) --low;
    while (high + 1 <= c.maxShift && !walled(high + 1)) ++high;
    const CellRect a = c.RectAt(low), b = c.RectAt(high);
    // The band spans the rectangles at both ends of the range, so it includes the car's own
    // length.
    bands_.push_back({std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)});
  }
  for (size_t car = 0; car < cars.size(); ++car) {
    const PuzzleCar& c = cars[car];
    wallLaneStart_.push_back(int(wallLanes_.size()));
    // Bytes are appended from minShift upwards, so a car's start offset plus the shift's code
    // finds its entry.
    for (int shift = c.minShift; shift <= c.maxShift; ++shift) {
      uint8_t bits = 0;
      int bit = 0;
      // Backward takes the first bit and forward the second; the order has to agree with
      // kBackwardWalled and kForwardWalled, which WallInLane tests.
      for (Direction direction : {c.Backward(), c.Forward()}) {
        const CellRect lane = LaneRect(int(car), shift, direction);
        bool wall = false;
        for (int y = lane.y0; y <= lane.y1 && !wall; ++y)
          for (int x = lane.x0; x <= lane.x1 && !wall; ++x) wall = (Flags(x, y) & kCellWall) != 0;
        if (wall) bits |= uint8_t(1 << bit);
        ++bit;
      }
      const CellRect rect = c.RectAt(shift);
      // Set for either colour, whichever is up, so the byte does not depend on the move number.
      for (int y = rect.y0; y <= rect.y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x)
          if (Flags(x, y) & (kCellGreen | kCellRed)) bits |= kBollardUnder;
      wallLanes_.push_back(bits);
    }
  }
}

// Any direction other than the car's forward one is answered as backward, so pass only the two it
// drives in. The shift must lie within minShift and maxShift.
bool Puzzle::WallInLane(int car, int shift, Direction direction) const {
  const PuzzleCar& c = cars[size_t(car)];
  const uint8_t bits = wallLanes_[size_t(wallLaneStart_[size_t(car)] + c.CodeOf(shift))];
  return (bits & (direction == c.Forward() ? kForwardWalled : kBackwardWalled)) != 0;
}

// Prepares one blocked layer per bollard phase, so that a phase change only means picking the
// other layer. Walkway cells that are not walls are in neither; they are kept in hazards_ alone.
void Puzzle::BuildBitLayers() {
  blockedGreenUp_ = blockedRedUp_ = hazards_ = bollards_ = LotBits(size);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const uint8_t flags = Flags(x, y);
      const CellRect cell{x, y, x, y};
      if (flags & (kCellWall | kCellGreen)) blockedGreenUp_.Occupy(cell);
      if (flags & (kCellWall | kCellRed)) blockedRedUp_.Occupy(cell);
      if (flags & kCellHazard) hazards_.Occupy(cell);
      hasHazards_ = hasHazards_ || (flags & kCellHazard) != 0;
      if (flags & (kCellGreen | kCellRed)) bollards_.Occupy(cell);
    }
  axes_.clear();
  for (const PuzzleCar& c : cars) {
    SlideAxis axis;
    axis.columns = c.vertical;
    axis.firstLine = c.vertical ? c.home.x0 : c.home.y0;
    axis.lastLine = c.vertical ? c.home.x1 : c.home.y1;
    axis.back = c.vertical ? c.home.y0 : c.home.x0;
    axis.front = c.vertical ? c.home.y1 : c.home.x1;
    axis.edge = (c.vertical ? size.y : size.x) - 1;
    axes_.push_back(axis);
  }
  footprintWords_.clear();
  footprintStart_.clear();
  for (const PuzzleCar& c : cars)
    for (int shift = c.minShift; shift <= c.maxShift; ++shift) {
      footprintStart_.push_back(uint32_t(footprintWords_.size()));
      const CellRect rect = c.RectAt(shift);
      // Word indices depend only on the lot size, so lists made with this layer also fit the grid
      // that Occupancy fills. Rows and columns are both listed, because the two views must stay in
      // step.
      blockedGreenUp_.AppendWords(blockedGreenUp_.RowSpan(rect), footprintWords_);
      blockedGreenUp_.AppendWords(blockedGreenUp_.ColumnSpan(rect), footprintWords_);
    }
  // One closing entry, so that the last shift of the last car also finds its end at index + 1.
  footprintStart_.push_back(uint32_t(footprintWords_.size()));
}

// Overwrites `occupied` with the layer for this move's bollard phase, then adds the cars still in
// the lot, including the one about to move.
void Puzzle::Occupancy(const uint8_t* codes, int64_t move, LotBits& occupied) const {
  occupied = GreenUp(move) ? blockedGreenUp_ : blockedRedUp_;
  for (size_t car = 0; car < cars.size(); ++car) {
    if (codes[car] == kGone) continue;
    // One index serves both tables. If the first car has 7 shifts, the second starts at 7, and its
    // code 2 means entry 9.
    const size_t at = size_t(wallLaneStart_[car] + codes[car]);
    occupied.Occupy(footprintWords_.data() + footprintStart_[at], footprintWords_.data() + footprintStart_[at + 1]);
  }
}

bool GoalReached(const Puzzle& puzzle, const uint8_t* codes) {
  int gone = 0, required_left = 0, kind_gone = 0;
  for (size_t car = 0; car < puzzle.cars.size(); ++car) {
    const bool away = codes[car] == kGone;
    gone += away;
    if (puzzle.goal == PuzzleGoal::FreeVip && puzzle.cars[car].isVip && !away) ++required_left;
    if (puzzle.goal == PuzzleGoal::FreeKindCount && away && puzzle.cars[car].kindIndex == puzzle.goalKindIndex)
      ++kind_gone;
  }
  // An empty lot wins under any goal. This is also what makes a puzzle without cars count as won
  // from the start.
  if (gone == int(puzzle.cars.size())) return true;
  switch (puzzle.goal) {
    case PuzzleGoal::EmptyLot: return false;
    // All VIP cars must be away, not just one.
    case PuzzleGoal::FreeVip: return required_left == 0;
    case PuzzleGoal::FreeKindCount: return kind_gone >= puzzle.goalCount;
  }
  return false;
}

Result<PlanReplay> ReplayPlan(const Puzzle& puzzle, const std::vector<PlanStep>& plan) {
  PlanReplay replay;
  replay.finalCodes = puzzle.StartCodes();
  // Refers to the vector inside the result, so the codes after the last step are already in place
  // on return.
  std::vector<uint8_t>& codes = replay.finalCodes;
  LotBits grid;
  bool has_ambulance = false;
  for (const PuzzleCar& car : puzzle.cars) has_ambulance = has_ambulance || car.isAmbulance;
  for (size_t step = 0; step < plan.size(); ++step) {
    const std::string label = "step " + std::to_string(step + 1) + " (" + FormatCell(plan[step].car) + " " +
                              std::string(DirectionName(plan[step].direction)) + ")";
    // Checked before the step, so a plan may end with the winning swipe but not go on after it.
    if (GoalReached(puzzle, codes.data())) return Failure{label + " comes after the level is won"};
    // Steps name a car by the cell it was placed at, not where it stands now, so the name stays
    // valid after slides.
    int car = -1;
    for (size_t i = 0; i < puzzle.cars.size(); ++i)
      if (puzzle.cars[i].placement == plan[step].car) car = int(i);
    if (car < 0) return Failure{label + ": no car was placed at that cell"};
    if (codes[size_t(car)] == kGone) return Failure{label + ": that car has already left"};
    const PuzzleCar& c = puzzle.cars[size_t(car)];
    if (plan[step].direction != c.Forward() && plan[step].direction != c.Backward())
      return Failure{label + ": the car does not drive that way"};
    // Counted from 1 and including the moves made before the plan: with startTurn 5 the first step
    // is move 6, which a limit of 6 still allows.
    const int64_t move_number = int64_t(puzzle.startTurn) + int64_t(step) + 1;
    if (move_number > puzzle.moveLimit) return Failure{label + ": the move limit is used up"};
    // The ambulance limit applies only while one is in the lot. It is tested before the swipe, so
    // the swipe that takes the last one out must itself be within the limit; later ones are not
    // held to it.
    bool ambulance_on_field = false;
    for (size_t i = 0; i < puzzle.cars.size(); ++i)
      ambulance_on_field = ambulance_on_field || (puzzle.cars[i].isAmbulance && codes[i] != kGone);
    if (ambulance_on_field && move_number > puzzle.ambulanceMoveLimit)
      return Failure{label + ": the ambulance move limit is used up"};
    // The model wants the number of moves already made, so the move 6 above is looked up as 5.
    const int64_t move = move_number - 1;
    puzzle.Occupancy(codes.data(), move, grid);
    const Slide slide = puzzle.SlideCar(codes.data(), grid, car, plan[step].direction, move);
    if (slide.kind == Slide::Kind::None) return Failure{label + ": no move in the model"};
    // A car that left gets kGone and drops out of later occupancies; otherwise its new shift is
    // stored as a code.
    codes[size_t(car)] = slide.kind == Slide::Kind::Left ? kGone : uint8_t(c.CodeOf(slide.shift));
    // Counted from 1 and overwritten on each departure, so with several ambulances the last one's
    // step remains.
    if (has_ambulance && c.isAmbulance && slide.kind == Slide::Kind::Left) replay.lastAmbulanceStep = int(step) + 1;
  }
  replay.swipes = int(plan.size());
  // A legal plan that stops short is still returned as a success, so callers must read
  // reachesGoal.
  replay.reachesGoal = GoalReached(puzzle, codes.data());
  return replay;
}

}  // namespace gridlot
