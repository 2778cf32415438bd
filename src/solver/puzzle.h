#pragma once
// The full solver's compact model of one level: what never changes during a solve (grid, walls,
// bollards, walkways, the cars' kinds and axes, the goal and the limits) and the slide rule.
// A car is known by its index; where it stands is one byte, its shift along its own axis from
// its placement (or kGone once it has left). The slide rule is the hint solver's: a car drives
// along its axis until its leading line leaves the grid (freed) or meets an occupied cell
// (stops one cell short); an up red/green bollard is occupied by the phase of `move` modulo 4;
// a bollard inside the footprint at the blocked position spends the tap even without movement.
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "content/level.h"
#include "platform/engine/math.h"
#include "platform/services/result.h"
#include "solver/cell_rect.h"
#include "solver/direction.h"
#include "solver/lot_bits.h"

namespace gridlot {

// What the solver must bring about.
enum class PuzzleGoal : int {
  EmptyLot = 0,       // every car has left
  FreeVip = 1,        // the VIP car has left
  FreeKindCount = 2,  // goalCount cars of the goal kind have left
};

// Which rules besides the bare puzzle model a plan must keep.
struct PuzzleRules {
  // The level's move and ambulance-move limits (a plan that breaks them loses the real game).
  bool honourLimits = true;
  // Live-play safety: no slide enters a robot's walkway or an arrow's cell; no car comes to
  // rest on a red/green bollard; a slide made while the bollards switch reaches them early.
  bool avoidHazards = true;
};

struct PuzzleCar {
  Vector2Int placement;  // the car's identity in plans (its placement cell)
  int angle = 0;         // 0, 90, 180 or 270
  Vector2Int size;       // the kind's (width, length)
  int kindIndex = 0;
  bool isVip = false;
  bool isAmbulance = false;
  bool vertical = false;  // lies north-south: drives up and down
  CellRect home;          // footprint at the placement
  int minShift = 0, maxShift = 0;  // shifts along the axis that keep the footprint inside the grid

  // Shift codes: shift - minShift, or kGone.
  int CodeOf(int shift) const { return shift - minShift; }
  int ShiftOf(int code) const { return code + minShift; }
  CellRect RectAt(int shift) const {
    return vertical ? CellRect{home.x0, home.y0 + shift, home.x1, home.y1 + shift}
                    : CellRect{home.x0 + shift, home.y0, home.x1 + shift, home.y1};
  }
  Direction Backward() const { return vertical ? Direction::up : Direction::left; }  // toward lower coordinates
  Direction Forward() const { return vertical ? Direction::down : Direction::right; }
  Vector2Int AnchorAt(int shift) const { return vertical ? placement + Vector2Int{0, shift} : placement + Vector2Int{shift, 0}; }
};

inline constexpr uint8_t kGone = 0xFF;

// Cell flags of the static layer.
enum CellFlag : uint8_t {
  kCellWall = 1,      // a plain obstacle, robot or arrow: blocks in the model
  kCellGreen = 2,     // a green bollard (up when move % 4 is 1 or 2)
  kCellRed = 4,       // a red bollard (up when move % 4 is 0 or 3)
  kCellHazard = 8,    // a robot's walkway or an arrow: live play must not drive into it
};

// The outcome of one slide.
struct Slide {
  enum class Kind : uint8_t {
    None,   // no state: the car cannot move that way (or the rules forbid it)
    Moved,  // the car stands at `shift` (possibly where it was: a tap against a bollard)
    Left,   // the car left the grid
  };
  Kind kind = Kind::None;
  int shift = 0;
};

class Puzzle {
 public:
  // Cars at their placements, `turn` moves made. Fails for content the model cannot hold.
  static Result<Puzzle> FromLevel(const Level& level, int turn, PuzzleRules rules = {});

  Vector2Int size;
  std::vector<PuzzleCar> cars;
  PuzzleRules rules;
  PuzzleGoal goal = PuzzleGoal::EmptyLot;
  int goalKindIndex = 0;
  int goalCount = 0;            // FreeKindCount: how many must leave
  int startTurn = 0;            // moves made before the first state
  int moveLimit = kDefaultMoveLimit;           // the last move number that is accepted
  int ambulanceMoveLimit = kDefaultMoveLimit;  // the last move number accepted while an ambulance stays
  bool hasBollards = false;
  std::string name;

  uint8_t Flags(Vector2Int cell) const { return cellFlags_[size_t(cell.y * size.x + cell.x)]; }
  uint8_t Flags(int x, int y) const { return cellFlags_[size_t(y * size.x + x)]; }
  int CellCount() const { return size.x * size.y; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size.x && y < size.y; }

  // Whether a car counts toward the goal.
  bool IsRequired(int car) const;
  // The codes of the first state (every car at its placement).
  std::vector<uint8_t> StartCodes() const;

  // The occupied cells of a state as bits (walls, up bollards by `move`, cars), sized to the
  // lot (`LotBits occupied(puzzle.size)`).
  void Occupancy(const uint8_t* codes, int64_t move, LotBits& occupied) const;
  // One slide of `car` in `direction` (which must lie on the car's axis) in the state `codes`
  // whose turn counter is `move`, over the occupancy of that state: the nearest occupied,
  // hazard and bollard cells ahead are found a word of bits at a time.
  Slide SlideCar(const uint8_t* codes, const LotBits& occupied, int car, Direction direction, int64_t move) const;

  // Every cell the car can ever cover: its axis between the walls on either side of it (or
  // the grid edges).
  CellRect Band(int car) const { return bands_[size_t(car)]; }
  // Whether a static wall lies between the car at `shift` and the grid edge in `direction`.
  bool WallInLane(int car, int shift, Direction direction) const;
  // The lane of the car at `shift`: every cell between its leading edge and the grid edge.
  CellRect LaneRect(int car, int shift, Direction direction) const;

  // A bollard is up in the phase of `move`.
  static bool GreenUp(int64_t move) {
    const int64_t r = ((move % 4) + 4) % 4;
    return r == 1 || r == 2;
  }
  // The bollards switch one second after a move that starts from an even turn count.
  static bool BollardsSwitchAfter(int64_t move) { return move % 2 == 0; }
  // How far (cells) a car may drive to a switching bollard and still be sure to reach it first.
  static constexpr int kBollardReachCells = 6;

 private:
  // FromLevel's steps, in order.
  Status AddObstacles(const Level& level, const std::string& where, std::vector<size_t>& robots);
  void AddRobotWalkways(const Level& level, const std::vector<size_t>& robots);
  Status AddCars(const Level& level, const std::string& where);
  void SetGoal(const Level& level);
  void SetLimits(const Level& level);
  void BuildWallLanes();

  void BuildBitLayers();
  // Bits of wallLanes_.
  static constexpr uint8_t kBackwardWalled = 1, kForwardWalled = 2, kBollardUnder = 4;

  std::vector<uint8_t> cellFlags_;
  std::vector<CellRect> bands_;     // per car
  // Per car, per code: which lanes a wall shuts, and whether the footprint holds a red/green
  // bollard.
  std::vector<uint8_t> wallLanes_;
  std::vector<int> wallLaneStart_;  // per car: first entry in wallLanes_
  // The static layers as bits: what blocks while green (then red) bollards are up, hazards,
  // red/green bollards; and each car's footprint at each code as words of both views.
  LotBits blockedGreenUp_, blockedRedUp_, hazards_, bollards_;
  bool hasHazards_ = false;
  // Per car, what a slide reads: its lines along its axis (columns for a north-south car),
  // the ends of its footprint along them at shift 0, and the far edge.
  struct SlideAxis {
    bool columns = false;
    int firstLine = 0, lastLine = 0;
    int back = 0, front = 0;
    int edge = 0;
  };
  std::vector<SlideAxis> axes_;
  std::vector<LotBits::Word> footprintWords_;
  std::vector<uint32_t> footprintStart_;  // per car, per code (by wallLaneStart_), and one past the end
};

// The plan step a replay needs: the car by its placement cell, and the swipe.
struct PlanStep {
  Vector2Int car;
  Direction direction = Direction::left;
  bool operator==(const PlanStep&) const = default;
};

// Plays `plan` in the model from the first state. The error names the step that is not a legal
// move (unknown car, wrong axis, no state, a broken limit) or says that the goal is not reached.
struct PlanReplay {
  std::vector<uint8_t> finalCodes;
  int swipes = 0;
  int lastAmbulanceStep = 0;  // 1-based step at which the last ambulance left; 0 when none
  bool reachesGoal = false;
};
Result<PlanReplay> ReplayPlan(const Puzzle& puzzle, const std::vector<PlanStep>& plan);

// Whether the state `codes` meets the goal.
bool GoalReached(const Puzzle& puzzle, const uint8_t* codes);

// Inline: the full solver asks it of every car while it plays exits.
inline bool Puzzle::IsRequired(int car) const {
  switch (goal) {
    case PuzzleGoal::EmptyLot: return true;
    case PuzzleGoal::FreeVip: return cars[size_t(car)].isVip;
    case PuzzleGoal::FreeKindCount: return cars[size_t(car)].kindIndex == goalKindIndex;
  }
  return true;
}

// Inline: the full solver slides every car of every state it expands.
inline Slide Puzzle::SlideCar(const uint8_t* codes, const LotBits& occupied, int car, Direction direction,
                       int64_t move) const {
  const PuzzleCar& c = cars[size_t(car)];
  assert(codes[car] != kGone && "SlideCar: the car has left");
  assert((direction == c.Forward() || direction == c.Backward()) && "SlideCar: the direction is off the car's axis");
  const int shift = c.ShiftOf(codes[car]);
  const int sign = direction == c.Forward() ? 1 : -1;
  const SlideAxis& axis = axes_[size_t(car)];
  const bool columns = axis.columns;
  const int firstLine = axis.firstLine, lastLine = axis.lastLine;
  const int from = (sign > 0 ? axis.front : axis.back) + shift;  // the leading edge
  const int blockedAt = occupied.NearestBeyond(columns, firstLine, lastLine, from, sign);
  // The leading line meets every line up to the blocked one (or to the edge when it leaves).
  const int last = blockedAt >= 0 ? blockedAt : sign > 0 ? axis.edge : 0;
  const auto reached = [&](int at) { return at >= 0 && (sign > 0 ? at <= last : at >= last); };
  if (rules.avoidHazards) {
    if (hasHazards_ && reached(hazards_.NearestBeyond(columns, firstLine, lastLine, from, sign))) return {};
    if (hasBollards && BollardsSwitchAfter(move) &&
        reached(bollards_.NearestBeyond(columns, firstLine, lastLine, from + sign * kBollardReachCells, sign)))
      return {};
  }
  if (blockedAt < 0) return {Slide::Kind::Left, 0};

  const int blocked = shift + (blockedAt - from);
  const int start = wallLaneStart_[size_t(car)];
  const bool bollard_inside = (wallLanes_[size_t(start + c.CodeOf(blocked))] & kBollardUnder) != 0;
  const int stop = blocked - sign;
  if (stop == shift && !bollard_inside) return {};
  if (rules.avoidHazards && hasBollards && (wallLanes_[size_t(start + c.CodeOf(stop))] & kBollardUnder)) return {};
  return {Slide::Kind::Moved, stop};
}

}  // namespace gridlot
