// Index: the state table (keys in one arena, open addressing), the open list (buckets by
// estimate), the estimate, the exit-only completion, and the search loop.
#include "solver/full_solver.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "solver/exit_closure.h"

namespace gridlot {

std::string_view SolvabilityName(Solvability solvability) {
  switch (solvability) {
    case Solvability::Solvable: return "true";
    case Solvability::Unsolvable: return "false";
    case Solvability::Unknown: return "unknown";
  }
  return "unknown";
}

namespace {

uint64_t HashKey(const uint8_t* key, size_t length) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, key + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  uint64_t tail = 0;
  if (i < length && length >= 8) {
    std::memcpy(&tail, key + length - 8, 8);  // the last bytes, read as one word with some already mixed in
  } else {
    for (size_t shift = 0; i < length; ++i, shift += 8) tail |= uint64_t(key[i]) << shift;
  }
  hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

// Every state seen, each once: its key (car codes, then the turn modulo 4 when bollards
// matter) in one arena, found again through an open-addressing table. A slot holds the index
// and the top 32 bits of the key's hash, which also choose the slot: nearly every probe that
// meets another key is told apart without reading the key, and growing the table moves the
// slots without reading a key (cache misses in the arena are most of the table's cost).
class StateTable {
 public:
  explicit StateTable(size_t keyLength) : keyLength_(keyLength) { slots_.assign(1 << 12, 0); }

  size_t size() const { return count_; }
  size_t KeyLength() const { return keyLength_; }
  const uint8_t* Key(uint32_t index) const {
    return keys_[index >> kChunkBits].get() + size_t(index & (kChunkKeys - 1)) * keyLength_;
  }

  uint64_t Hash(const uint8_t* key) const { return HashKey(key, keyLength_); }
  // Starts loading the slot where a key of this hash is looked for first.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[size_t(hash >> 32) & (slots_.size() - 1)]); }
  // The index of `key`, and whether it was added now.
  std::pair<uint32_t, bool> Insert(const uint8_t* key) { return Insert(key, Hash(key)); }
  std::pair<uint32_t, bool> Insert(const uint8_t* key, uint64_t hash) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const uint64_t tag = hash & ~uint64_t(UINT32_MAX);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = size_t(tag >> 32) & mask;; slot = (slot + 1) & mask) {
      const uint64_t entry = slots_[slot];
      if (entry == 0) {
        // Left uninitialised, as every key is written before it is read (plain new: the web
        // build's standard library lacks make_unique_for_overwrite).
        if ((count_ & (kChunkKeys - 1)) == 0) keys_.emplace_back(new uint8_t[kChunkKeys * keyLength_]);
        std::memcpy(keys_.back().get() + (count_ & (kChunkKeys - 1)) * keyLength_, key, keyLength_);
        slots_[slot] = tag | uint64_t(count_ + 1);
        return {uint32_t(count_++), true};
      }
      const uint32_t index = uint32_t(entry) - 1;
      if ((entry & ~uint64_t(UINT32_MAX)) == tag && std::memcmp(Key(index), key, keyLength_) == 0) return {index, false};
    }
  }

 private:
  void Grow() {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(old.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (uint64_t entry : old) {
      if (entry == 0) continue;
      size_t slot = size_t(entry >> 32) & mask;
      while (slots_[slot] != 0) slot = (slot + 1) & mask;
      slots_[slot] = entry;
    }
  }

  size_t keyLength_;
  size_t count_ = 0;
  // Keys in chunks of kChunkKeys: the arena grows without copying (and touching) what it holds.
  static constexpr int kChunkBits = 14;
  static constexpr size_t kChunkKeys = size_t(1) << kChunkBits;
  std::vector<std::unique_ptr<uint8_t[]>> keys_;
  std::vector<uint64_t> slots_;
};

// A growing array in fixed chunks: growing copies nothing and touches no page twice, and an
// element stays where it is.
template <typename T>
class ChunkedArray {
 public:
  T& operator[](size_t index) { return chunks_[index >> kChunkBits][index & (kChunk - 1)]; }
  const T& operator[](size_t index) const { return chunks_[index >> kChunkBits][index & (kChunk - 1)]; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if ((size_ & (kChunk - 1)) == 0) chunks_.push_back(std::make_unique<T[]>(kChunk));
    chunks_.back()[size_ & (kChunk - 1)] = value;
    ++size_;
  }

 private:
  static constexpr int kChunkBits = 14;
  static constexpr size_t kChunk = size_t(1) << kChunkBits;
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

// The estimate h = needed + max(waiting, extra): `needed` swipes that free the cars the goal
// still needs, `waiting` cars in their way that must each move, `extra` swipes that free no
// car. `extra` is worked out when the state is first taken from the open list (most states
// never are): first whether exit-only play fails (extra >= 1), then the finer bound.
struct Node {
  uint32_t parent = UINT32_MAX;
  uint16_t car = 0;       // the move that led here
  uint8_t forward = 0;
  uint8_t extra = 0;
  uint16_t g = 0;         // swipes from the first state
  uint16_t h = 0;
  uint16_t needed = 0;
  uint16_t waiting = 0;
  // Swipes until the ambulances have left, at least (0 without ambulances; capped, which
  // changes no comparison with an h below it): it depends on the state alone.
  uint16_t ambulanceSwipes = 0;
  bool extraKnown = false;    // exit-only play has been tried
  bool extraRefined = false;  // the finer bound has been tried

  void SetExtra(int value) {
    extra = uint8_t(std::min(value, 255));
    h = uint16_t(needed + std::max(int(waiting), int(extra)));
  }
};

// Open states by estimate f, then by h (nearer the goal first), newest first within a bucket.
class OpenList {
 public:
  explicit OpenList(int largestH) : width_(largestH + 1) {}

  void Push(int f, int h, uint32_t node) {
    const size_t bucket = size_t(f) * size_t(width_) + size_t(std::min(h, width_ - 1));
    if (bucket >= buckets_.size()) buckets_.resize(bucket + 1);
    buckets_[bucket].push_back(node);
    lowest_ = std::min(lowest_, bucket);
    ++count_;
  }
  bool Empty() const { return count_ == 0; }
  int LowestF() {
    Settle();
    return int(lowest_ / size_t(width_));
  }
  uint32_t Pop() {
    Settle();
    const uint32_t node = buckets_[lowest_].back();
    buckets_[lowest_].pop_back();
    --count_;
    return node;
  }

 private:
  void Settle() {
    while (lowest_ < buckets_.size() && buckets_[lowest_].empty()) ++lowest_;
  }
  int width_;
  size_t lowest_ = SIZE_MAX;
  size_t count_ = 0;
  std::vector<std::vector<uint32_t>> buckets_;
};

// A set of the car indices below 64.
struct OneWordSet {
  uint64_t bits = 0;
  OneWordSet operator|(const OneWordSet& other) const { return {bits | other.bits}; }
  int Count() const { return __builtin_popcountll(bits); }
};

// The branch and bound over the goal cars' lanes tries at most this many choices.
constexpr long kTryBudget = 20000;

// A set of car indices (a level holds at most 250 cars).
struct CarSet {
  uint64_t words[4] = {0, 0, 0, 0};
  void Add(int car) { words[car >> 6] |= uint64_t(1) << (car & 63); }
  void Remove(int car) { words[car >> 6] &= ~(uint64_t(1) << (car & 63)); }
  CarSet operator|(const CarSet& other) const {
    CarSet joined;
    for (int i = 0; i < 4; ++i) joined.words[i] = words[i] | other.words[i];
    return joined;
  }
  CarSet operator&(const CarSet& other) const {
    CarSet common;
    for (int i = 0; i < 4; ++i) common.words[i] = words[i] & other.words[i];
    return common;
  }
  int Count() const {
    int count = 0;
    for (uint64_t word : words) count += __builtin_popcountll(word);
    return count;
  }
};


class Search {
 public:
  Search(const Puzzle& puzzle, const FullSolveOptions& options)
      : puzzle_(puzzle),
        options_(options),
        carCount_(int(puzzle.cars.size())),
        keyLength_(size_t(carCount_) + (puzzle.hasBollards ? 1 : 0)),
        table_(std::max<size_t>(keyLength_, 1)),
        open_(carCount_ + 3),
        closure_(puzzle) {
    for (const PuzzleCar& car : puzzle.cars) hasAmbulance_ = hasAmbulance_ || car.isAmbulance;
  }

  FullSolveResult Run();

 private:
  // Moves made in the level before the swipe that leaves a state g swipes deep.
  int64_t TurnAt(int g) const { return int64_t(puzzle_.startTurn) + g; }
  void MakeKey(const uint8_t* codes, int g, std::vector<uint8_t>& key) const {
    key.assign(codes, codes + carCount_);
    if (puzzle_.hasBollards) key.push_back(uint8_t(TurnAt(g) & 3));
    if (key.empty()) key.push_back(0);
  }
  bool NeverSolvable(const uint8_t* codes) const;
  int AmbulancesLeft(const uint8_t* codes) const;
  // Fills the estimate of a fresh node; false when the state cannot reach the goal in time.
  // A child state: `car` moved from `from` to `to` (empty when it left) in the state expanded.
  struct ChildMove {
    int car = 0;
    CellRect from, to;
  };
  bool Estimate(const uint8_t* codes, Node& node, const Node* parent, bool freedACar, const ChildMove* move = nullptr);
  bool Refine(const uint8_t* codes, Node& node);
  // Sets the node's ambulance bound, then tells whether its estimate keeps within the limits.
  bool WithinLimits(const uint8_t* codes, Node& node, const ChildMove* move = nullptr) const;
  bool WithinLimits(const Node& node) const;
  int AmbulanceSwipes(const uint8_t* codes, const ChildMove* move) const;
  // The ambulances' lanes in the state being expanded, so that its children's ambulance
  // bounds follow from the one car each moves.
  void KeepAmbulanceLanes(const uint8_t* codes);
  // For the goal kind: the fewest cars of other kinds that must move before `needed` goal
  // cars can leave (INT32_MAX when fewer than `needed` can ever leave).
  // For a child (`move`, `parent`), the parent's answer when no lane changed.
  int FewestCarsInTheWay(const uint8_t* codes, int needed, const ChildMove* move, const Node* parent);
  // A goal car's lanes with the cars of other kinds in each; a car with walls in both lanes
  // has none.
  struct GoalLanes {
    int car = 0;
    CellRect lane[2];
    CarSet lanes[2];
    bool open[2] = {false, false};
    int least = INT32_MAX;
  };
  void GoalCandidates(const uint8_t* codes, std::vector<GoalLanes>& goals);
  // FewestCarsInTheWay's branch and bound over the candidates (sorted here).
  int FewestInUnionOf(std::vector<GoalLanes>& goals, int needed);
  // The goal cars' lanes in the state being expanded, so that its children's follow from the
  // one car each moves.
  void KeepGoalLanes(const uint8_t* codes);
  // Marks (1) or unmarks (0) the cells of their open lanes on a grid, so that whether a move
  // touches one is read from the cells it covers.
  void MarkGoalLanes(uint8_t mark);
  bool InGoalLane(const CellRect& rect) const;
  // The fewest cars standing in one of the car's lanes to the edge (INT32_MAX: walls on both
  // sides); cars of the goal kind are left out unless `goalKindCounts`.
  int LeastLaneBlockers(const uint8_t* codes, int car, bool goalKindCounts) const;
  // Exit-only play from the node in the real model; true with the exits when it reaches the
  // goal in exactly the node's estimate (the estimate is then met, so the plan is optimal).
  bool CompleteByExits(const uint8_t* codes, const Node& node, std::vector<std::pair<int, bool>>& exits);
  FullSolveResult Solved(uint32_t index, const std::vector<std::pair<int, bool>>& tail);

  const Puzzle& puzzle_;
  FullSolveOptions options_;
  int carCount_;
  size_t keyLength_;
  StateTable table_;
  OpenList open_;
  ExitClosure closure_;
  ChunkedArray<Node> nodes_;
  bool hasAmbulance_ = false;
  size_t expanded_ = 0;
  struct AmbulanceLanes {
    int car = 0;
    CellRect lane[2];
    bool wall[2] = {false, false};
    int blockers[2] = {0, 0};
  };
  std::vector<AmbulanceLanes> ambulanceLanes_;  // of the state being expanded
  std::vector<GoalLanes> goalLanes_;            // of the state being expanded
  std::vector<uint8_t> inGoalLane_;             // and their open lanes' cells, by row
  int expandedPresent_ = 0, expandedKindGone_ = 0;  // its cars on the lot, and gone of the goal kind
  std::vector<GoalLanes> childGoals_;           // FewestCarsInTheWay: a child's
  std::vector<OneWordSet> oneWordLanes_;        // and their lanes' cars as sets
  std::vector<CarSet> carSetLanes_;
  // GoalCandidates: the cars of other kinds that cover each column (or row), and those that
  // cover one from the first line up to it and from it up to the last.
  struct CarSets {
    std::vector<CarSet> plain, fromStart, fromEnd;
    CarSet Over(int first, int last) const {
      if (first == 0) return fromStart[size_t(last)];
      if (size_t(last) + 1 == plain.size()) return fromEnd[size_t(first)];
      CarSet joined;
      for (int i = first; i <= last; ++i) joined = joined | plain[size_t(i)];
      return joined;
    }
  };
  CarSets columnCars_, rowCars_;
  // The branch and bound's answers by the question asked: `needed` and, in the order the
  // candidates come, each one's open sides and its lanes' cars. Its answer (even past the
  // budget of tries) depends on nothing else, and many states ask the same.
  struct WordsHash {
    size_t operator()(const std::vector<uint64_t>& words) const {
      return size_t(HashKey(reinterpret_cast<const uint8_t*>(words.data()), words.size() * sizeof(uint64_t)));
    }
  };
  std::unordered_map<std::vector<uint64_t>, int, WordsHash> fewestAnswers_;
  std::vector<uint64_t> fewestQuestion_;
  LotBits grid_;                                // its occupancy (Puzzle::Occupancy)
  LotBits exitGrid_;                            // CompleteByExits: the occupancy of each step
  std::vector<uint8_t> exitCodes_;              // and the codes
};

// A car that a wall shuts in on both sides can never leave (walls stay and cars never pass
// them), whatever the others do.
bool Search::NeverSolvable(const uint8_t* codes) const {
  int possibleKind = 0, kindGone = 0;
  for (int car = 0; car < carCount_; ++car) {
    const PuzzleCar& c = puzzle_.cars[size_t(car)];
    if (codes[car] == kGone) {
      kindGone += c.kindIndex == puzzle_.goalKindIndex;
      continue;
    }
    const int shift = c.ShiftOf(codes[car]);
    const bool canLeave = !puzzle_.WallInLane(car, shift, c.Backward()) || !puzzle_.WallInLane(car, shift, c.Forward());
    if (canLeave) {
      possibleKind += c.kindIndex == puzzle_.goalKindIndex;
      continue;
    }
    if (puzzle_.goal == PuzzleGoal::EmptyLot) return true;
    if (puzzle_.goal == PuzzleGoal::FreeVip && c.isVip) return true;
  }
  return puzzle_.goal == PuzzleGoal::FreeKindCount && possibleKind + kindGone < puzzle_.goalCount;
}

int Search::AmbulancesLeft(const uint8_t* codes) const {
  if (!hasAmbulance_) return 0;
  int left = 0;
  for (int car = 0; car < carCount_; ++car) left += puzzle_.cars[size_t(car)].isAmbulance && codes[car] != kGone;
  return left;
}

bool Search::Estimate(const uint8_t* codes, Node& node, const Node* parent, bool freedACar, const ChildMove* move) {
  int needed = 0, waiting = 0;
  switch (puzzle_.goal) {
    case PuzzleGoal::EmptyLot:
      if (parent) {
        needed = parent->needed - int(freedACar);  // a swipe frees at most one car
      } else {
        for (int car = 0; car < carCount_; ++car) needed += codes[car] != kGone;
      }
      break;
    case PuzzleGoal::FreeVip:
      // Every car in the VIP's lane must move before the VIP can leave that way.
      for (int car = 0; car < carCount_; ++car) {
        const PuzzleCar& c = puzzle_.cars[size_t(car)];
        if (!c.isVip || codes[car] == kGone) continue;
        ++needed;
        const int best = LeastLaneBlockers(codes, car, /*goalKindCounts=*/true);
        if (best == INT32_MAX) return false;
        waiting = std::max(waiting, best);
      }
      break;
    case PuzzleGoal::FreeKindCount: {
      int kindGone = 0, present = 0;
      if (move) {  // the expanded state's counts and the one car that may have left
        const bool left = move->to.Empty();
        present = expandedPresent_ - int(left);
        kindGone = expandedKindGone_ + int(left && puzzle_.cars[size_t(move->car)].kindIndex == puzzle_.goalKindIndex);
      } else {
        for (int car = 0; car < carCount_; ++car) {
          present += codes[car] != kGone;
          kindGone += codes[car] == kGone && puzzle_.cars[size_t(car)].kindIndex == puzzle_.goalKindIndex;
        }
      }
      needed = present == 0 ? 0 : std::max(0, puzzle_.goalCount - kindGone);
      // The goal cars that leave each wait for the cars of other kinds in the lane they leave
      // by, and each of those must move at least once: whichever `needed` goal cars leave,
      // by whichever lanes, the union of those cars is a lower bound.
      if (needed > 0) {
        waiting = FewestCarsInTheWay(codes, needed, move, parent);
        if (waiting == INT32_MAX) return false;
      }
      break;
    }
  }
  node.needed = uint16_t(needed);
  node.waiting = uint16_t(waiting);
  if (needed == 0) {
    node.extraKnown = node.extraRefined = true;
    node.SetExtra(0);
  } else if (parent && freedACar && puzzle_.goal == PuzzleGoal::EmptyLot) {
    // Freeing a car never makes exit-only play fail, and a plan from here with fewer swipes
    // that free no car would be one from the parent too.
    node.extraKnown = parent->extraKnown;
    node.extraRefined = parent->extraRefined;
    node.SetExtra(parent->extra);
  } else {
    node.extraKnown = node.extraRefined = false;
    node.SetExtra(0);
  }
  return WithinLimits(codes, node, move);
}

// Works out the next part of the node's `extra`; true when its estimate went up.
bool Search::Refine(const uint8_t* codes, Node& node) {
  const int before = node.h;
  if (!node.extraKnown) {
    node.extraKnown = true;
    if (!closure_.Completes(codes)) node.SetExtra(std::max(1, int(node.extra)));
    if (puzzle_.goal != PuzzleGoal::EmptyLot) node.extraRefined = true;
  } else if (!node.extraRefined) {
    node.extraRefined = true;
    if (node.extra == 1) node.SetExtra(closure_.NonExitMovesLowerBound(codes));
  }
  return node.h > before;
}

int Search::LeastLaneBlockers(const uint8_t* codes, int car, bool goalKindCounts) const {
  const PuzzleCar& c = puzzle_.cars[size_t(car)];
  const int shift = c.ShiftOf(codes[car]);
  int best = INT32_MAX;
  for (Direction direction : {c.Backward(), c.Forward()}) {
    if (puzzle_.WallInLane(car, shift, direction)) continue;
    const CellRect lane = puzzle_.LaneRect(car, shift, direction);
    int blockers = 0;
    for (int other = 0; other < carCount_; ++other) {
      if (other == car || codes[other] == kGone) continue;
      const PuzzleCar& o = puzzle_.cars[size_t(other)];
      if (!goalKindCounts && o.kindIndex == puzzle_.goalKindIndex) continue;
      blockers += o.RectAt(o.ShiftOf(codes[other])).Intersects(lane);
    }
    best = std::min(best, blockers);
  }
  return best;
}


void Search::GoalCandidates(const uint8_t* codes, std::vector<GoalLanes>& goals) {
  goals.clear();
  // A car stands in a lane when it covers one of the lane's rows and one of its columns. A
  // lane runs to the edge, so along its axis that is an OR of the lines up to the edge, kept
  // from each edge; across it, of the one or two lines the goal car covers.
  const int width = puzzle_.size.x, height = puzzle_.size.y;
  for (CarSets* lines : {&columnCars_, &rowCars_}) {
    const size_t count = size_t(lines == &columnCars_ ? width : height);
    lines->plain.assign(count, CarSet{});
    lines->fromStart.resize(count);
    lines->fromEnd.resize(count);
  }
  for (int other = 0; other < carCount_; ++other) {
    const PuzzleCar& o = puzzle_.cars[size_t(other)];
    if (codes[other] == kGone || o.kindIndex == puzzle_.goalKindIndex) continue;
    const CellRect rect = o.RectAt(o.ShiftOf(codes[other]));
    for (int x = rect.x0; x <= rect.x1; ++x) columnCars_.plain[size_t(x)].Add(other);
    for (int y = rect.y0; y <= rect.y1; ++y) rowCars_.plain[size_t(y)].Add(other);
  }
  for (CarSets* lines : {&columnCars_, &rowCars_}) {
    const size_t count = lines->plain.size();
    for (size_t i = 0; i < count; ++i) {
      lines->fromStart[i] = i == 0 ? lines->plain[i] : lines->fromStart[i - 1] | lines->plain[i];
      const size_t j = count - 1 - i;
      lines->fromEnd[j] = i == 0 ? lines->plain[j] : lines->fromEnd[j + 1] | lines->plain[j];
    }
  }
  for (int car = 0; car < carCount_; ++car) {
    const PuzzleCar& c = puzzle_.cars[size_t(car)];
    if (codes[car] == kGone || c.kindIndex != puzzle_.goalKindIndex) continue;
    GoalLanes candidate;
    candidate.car = car;
    const int shift = c.ShiftOf(codes[car]);
    const Direction directions[2] = {c.Backward(), c.Forward()};
    for (int side = 0; side < 2; ++side) {
      if (puzzle_.WallInLane(car, shift, directions[side])) continue;
      candidate.open[side] = true;
      const CellRect lane = candidate.lane[side] = puzzle_.LaneRect(car, shift, directions[side]);
      if (!lane.Empty())
        candidate.lanes[side] = columnCars_.Over(lane.x0, lane.x1) & rowCars_.Over(lane.y0, lane.y1);
      candidate.least = std::min(candidate.least, candidate.lanes[side].Count());
    }
    if (candidate.least != INT32_MAX) goals.push_back(candidate);
  }
}

void Search::KeepGoalLanes(const uint8_t* codes) {
  if (puzzle_.goal != PuzzleGoal::FreeKindCount) return;
  MarkGoalLanes(0);
  GoalCandidates(codes, goalLanes_);
  MarkGoalLanes(1);
  expandedPresent_ = expandedKindGone_ = 0;
  for (int car = 0; car < carCount_; ++car) {
    expandedPresent_ += codes[car] != kGone;
    expandedKindGone_ += codes[car] == kGone && puzzle_.cars[size_t(car)].kindIndex == puzzle_.goalKindIndex;
  }
}

void Search::MarkGoalLanes(uint8_t mark) {
  const size_t width = size_t(puzzle_.size.x);
  if (inGoalLane_.size() != width * size_t(puzzle_.size.y)) inGoalLane_.assign(width * size_t(puzzle_.size.y), 0);
  for (const GoalLanes& goal : goalLanes_)
    for (int side = 0; side < 2; ++side) {
      const CellRect& lane = goal.lane[side];
      if (!goal.open[side] || lane.Empty()) continue;
      for (int y = lane.y0; y <= lane.y1; ++y)
        std::memset(&inGoalLane_[size_t(y) * width + size_t(lane.x0)], mark, size_t(std::max(0, lane.x1 - lane.x0 + 1)));
    }
}

bool Search::InGoalLane(const CellRect& rect) const {
  const size_t width = size_t(puzzle_.size.x);
  for (int y = rect.y0; y <= rect.y1; ++y)
    for (int x = rect.x0; x <= rect.x1; ++x)
      if (inGoalLane_[size_t(y) * width + size_t(x)]) return true;
  return false;
}

// The smallest union of `needed` goal cars' lanes, one open lane each (lanes[2 i + side] for
// goals[i]); `tries` counts the nodes, and the search stops past kTryBudget.
template <typename Set, typename Goals>
int FewestInUnion(const std::vector<Set>& lanes, const Goals& goals, int needed, long& tries) {
  int best = INT32_MAX;
  const auto search = [&](auto&& self, size_t from, int chosen, const Set& union_) -> void {
    if (++tries > kTryBudget) return;
    const int count = union_.Count();
    if (count >= best) return;
    if (chosen == needed) {
      best = count;
      return;
    }
    for (size_t i = from; i + size_t(needed - chosen) <= goals.size(); ++i)
      for (int side = 0; side < 2; ++side)
        if (goals[i].open[side]) self(self, i + 1, chosen + 1, union_ | lanes[2 * i + size_t(side)]);
  };
  search(search, 0, 0, Set{});
  return best;
}

int Search::FewestCarsInTheWay(const uint8_t* codes, int needed, const ChildMove* move, const Node* parent) {
  std::vector<GoalLanes>& goals = childGoals_;
  if (!move) {
    GoalCandidates(codes, goals);
  } else {
    // From the expanded state's lanes: a car of another kind that moved leaves and enters
    // them by its old and new footprints; a goal car that moved keeps its own (it slid over
    // free cells only) or, gone, is no candidate; no other lane changes.
    const PuzzleCar& moved = puzzle_.cars[size_t(move->car)];
    if (moved.kindIndex == puzzle_.goalKindIndex) {
      if (!move->to.Empty() && parent && needed == parent->needed) return parent->waiting;  // as below
      goals = goalLanes_;
      if (move->to.Empty())
        goals.erase(std::remove_if(goals.begin(), goals.end(), [&](const GoalLanes& g) { return g.car == move->car; }),
                    goals.end());
    } else {
      // The same lanes and the same count ask the same question the expanded state answered.
      if (parent && needed == parent->needed && !InGoalLane(move->from) && !InGoalLane(move->to)) return parent->waiting;
      goals = goalLanes_;
      for (GoalLanes& candidate : goals) {
        candidate.least = INT32_MAX;
        for (int side = 0; side < 2; ++side) {
          if (!candidate.open[side]) continue;
          if (move->from.Intersects(candidate.lane[side])) candidate.lanes[side].Remove(move->car);
          if (move->to.Intersects(candidate.lane[side])) candidate.lanes[side].Add(move->car);
          candidate.least = std::min(candidate.least, candidate.lanes[side].Count());
        }
      }
    }
  }
  if (int(goals.size()) < needed) return INT32_MAX;
  const int words = carCount_ <= 64 ? 1 : 4;
  fewestQuestion_.clear();
  fewestQuestion_.push_back(uint64_t(needed));
  for (const GoalLanes& goal : goals) {
    fewestQuestion_.push_back(uint64_t(goal.open[0]) | uint64_t(goal.open[1]) << 1);
    for (int side = 0; side < 2; ++side)
      if (goal.open[side]) fewestQuestion_.insert(fewestQuestion_.end(), goal.lanes[side].words, goal.lanes[side].words + words);
  }
  if (const auto known = fewestAnswers_.find(fewestQuestion_); known != fewestAnswers_.end()) return known->second;
  // Bounded memory on long searches: start over past this many answers.
  if (fewestAnswers_.size() >= 1u << 20) fewestAnswers_.clear();
  const int answer = FewestInUnionOf(goals, needed);
  fewestAnswers_.emplace(fewestQuestion_, answer);
  return answer;
}

int Search::FewestInUnionOf(std::vector<GoalLanes>& goals, int needed) {
  std::sort(goals.begin(), goals.end(), [](const GoalLanes& a, const GoalLanes& b) { return a.least < b.least; });
  // Branch and bound over which goal cars leave and by which lane; past a budget of tries the
  // needed-th smallest single count (a weaker bound) stands in. Sets of one word where the
  // level has at most 64 cars: the search makes many unions.
  long tries = 0;
  int best = INT32_MAX;
  if (carCount_ <= 64) {
    oneWordLanes_.clear();
    for (const GoalLanes& goal : goals)
      for (int side = 0; side < 2; ++side) oneWordLanes_.push_back({goal.lanes[side].words[0]});
    best = FewestInUnion(oneWordLanes_, goals, needed, tries);
  } else {
    carSetLanes_.clear();
    for (const GoalLanes& goal : goals)
      for (int side = 0; side < 2; ++side) carSetLanes_.push_back(goal.lanes[side]);
    best = FewestInUnion(carSetLanes_, goals, needed, tries);
  }
  if (tries > kTryBudget) return goals[size_t(needed - 1)].least;
  return best;
}

bool Search::WithinLimits(const uint8_t* codes, Node& node, const ChildMove* move) const {
  if (TurnAt(node.g + node.h) > puzzle_.moveLimit) return false;
  if (!hasAmbulance_) return true;
  node.ambulanceSwipes = uint16_t(std::min(AmbulanceSwipes(codes, move), int(UINT16_MAX)));
  return WithinLimits(node);
}

bool Search::WithinLimits(const Node& node) const {
  if (TurnAt(node.g + node.h) > puzzle_.moveLimit) return false;
  if (node.ambulanceSwipes == 0) return true;
  return TurnAt(node.g + std::min(int(node.ambulanceSwipes), int(node.h))) <= puzzle_.ambulanceMoveLimit;
}

int Search::AmbulanceSwipes(const uint8_t* codes, const ChildMove* move) const {
  // While an ambulance stays, every move counts against its limit: until the ambulances have
  // left (a swipe each, after the cars in its way have moved) or the goal is reached with
  // them still there.
  int ambulances = 0, untilGone = 0;
  const auto wait = [&untilGone](int blockers) {
    untilGone = std::max(untilGone, blockers == INT32_MAX ? INT32_MAX / 2 : 1 + blockers);
  };
  if (move) {
    // From the expanded state's lanes: only the moved car can have entered or left one. An
    // ambulance that moved itself keeps its counts and walls: it slid over free cells only,
    // so the lane behind it gained only those and its own old cells, and the lane ahead lost
    // only free cells.
    for (const AmbulanceLanes& kept : ambulanceLanes_) {
      const bool moved = kept.car == move->car;
      if (moved && move->to.Empty()) continue;  // it left
      ++ambulances;
      int least = INT32_MAX;
      for (int side = 0; side < 2; ++side) {
        if (kept.wall[side]) continue;
        least = std::min(least, moved ? kept.blockers[side]
                                      : kept.blockers[side] - int(move->from.Intersects(kept.lane[side])) +
                                            int(move->to.Intersects(kept.lane[side])));
      }
      wait(least);
    }
  } else {
    for (int car = 0; car < carCount_; ++car) {
      if (!puzzle_.cars[size_t(car)].isAmbulance || codes[car] == kGone) continue;
      ++ambulances;
      wait(LeastLaneBlockers(codes, car, /*goalKindCounts=*/true));
    }
  }
  if (ambulances == 0) return 0;
  return std::max(untilGone, ambulances);
}

void Search::KeepAmbulanceLanes(const uint8_t* codes) {
  ambulanceLanes_.clear();
  if (!hasAmbulance_) return;
  for (int car = 0; car < carCount_; ++car) {
    const PuzzleCar& c = puzzle_.cars[size_t(car)];
    if (!c.isAmbulance || codes[car] == kGone) continue;
    AmbulanceLanes kept;
    kept.car = car;
    const int shift = c.ShiftOf(codes[car]);
    const Direction directions[2] = {c.Backward(), c.Forward()};
    for (int side = 0; side < 2; ++side) {
      kept.wall[side] = puzzle_.WallInLane(car, shift, directions[side]);
      if (kept.wall[side]) continue;
      kept.lane[side] = puzzle_.LaneRect(car, shift, directions[side]);
      for (int other = 0; other < carCount_; ++other) {
        if (other == car || codes[other] == kGone) continue;
        const PuzzleCar& o = puzzle_.cars[size_t(other)];
        kept.blockers[side] += o.RectAt(o.ShiftOf(codes[other])).Intersects(kept.lane[side]);
      }
    }
    ambulanceLanes_.push_back(kept);
  }
}

bool Search::CompleteByExits(const uint8_t* startCodes, const Node& node,
                             std::vector<std::pair<int, bool>>& exits) {
  if (!node.extraKnown || node.extra != 0 || puzzle_.goal == PuzzleGoal::FreeVip) return false;
  std::vector<uint8_t>& codes = exitCodes_;
  codes.assign(startCodes, startCodes + carCount_);
  exits.clear();
  int g = node.g;
  while (!GoalReached(puzzle_, codes.data())) {
    if (g >= node.g + node.h) return false;
    const int64_t move = TurnAt(g);
    if (move + 1 > puzzle_.moveLimit) return false;
    const bool ambulanceOnField = AmbulancesLeft(codes.data()) > 0;
    if (ambulanceOnField && move + 1 > puzzle_.ambulanceMoveLimit) return false;
    // The first step reads the state's own occupancy, already laid out for its expansion.
    if (g != node.g) puzzle_.Occupancy(codes.data(), move, exitGrid_);
    const LotBits& grid = g == node.g ? grid_ : exitGrid_;
    // Ambulances first (their limit), then cars the goal counts, in car order.
    int chosen = -1;
    bool forward = false;
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
      for (int car = 0; car < carCount_ && chosen < 0; ++car) {
        const PuzzleCar& c = puzzle_.cars[size_t(car)];
        if (codes[car] == kGone || !puzzle_.IsRequired(car)) continue;
        if (pass == 0 && !(c.isAmbulance && ambulanceOnField)) continue;
        for (int side = 0; side < 2 && chosen < 0; ++side) {
          const Direction direction = side ? c.Forward() : c.Backward();
          if (puzzle_.SlideCar(codes.data(), grid, car, direction, move).kind == Slide::Kind::Left) {
            chosen = car;
            forward = side == 1;
          }
        }
      }
    }
    if (chosen < 0) return false;
    codes[size_t(chosen)] = kGone;
    exits.emplace_back(chosen, forward);
    ++g;
  }
  return g == node.g + node.h;
}

FullSolveResult Search::Solved(uint32_t index, const std::vector<std::pair<int, bool>>& tail) {
  FullSolveResult result;
  result.solvable = Solvability::Solvable;
  std::vector<std::pair<int, bool>> steps;
  for (uint32_t at = index; nodes_[at].parent != UINT32_MAX; at = nodes_[at].parent)
    steps.emplace_back(nodes_[at].car, nodes_[at].forward != 0);
  std::reverse(steps.begin(), steps.end());
  steps.insert(steps.end(), tail.begin(), tail.end());
  for (const auto& [car, forward] : steps) {
    const PuzzleCar& c = puzzle_.cars[size_t(car)];
    result.plan.push_back({c.placement, forward ? c.Forward() : c.Backward()});
    result.planCars.push_back(car);
  }
  result.swipes = int(steps.size());
  result.statesStored = table_.size();
  result.statesExpanded = expanded_;
  result.rootEstimate = nodes_.empty() ? 0 : nodes_[0].h;
  return result;
}

FullSolveResult Search::Run() {
  FullSolveResult unsolvable;
  unsolvable.solvable = Solvability::Unsolvable;
  std::vector<uint8_t> codes = puzzle_.StartCodes();
  std::vector<uint8_t> key, childKeys;
  struct ChildSlide {
    int car = 0, side = 0;
    Slide slide;
    uint64_t hash = 0;
  };
  std::vector<ChildSlide> children;
  std::vector<std::pair<int, bool>> exits;
  if (GoalReached(puzzle_, codes.data())) return Solved(0, {});
  if (NeverSolvable(codes.data())) return unsolvable;

  Node root;
  if (!Estimate(codes.data(), root, nullptr, false)) return unsolvable;
  MakeKey(codes.data(), 0, key);
  table_.Insert(key.data());
  nodes_.push_back(root);
  open_.Push(root.g + root.h, root.h, 0);

  while (!open_.Empty()) {
    const int f = open_.LowestF();
    const uint32_t index = open_.Pop();
    std::memcpy(codes.data(), table_.Key(index), size_t(carCount_));
    Node node = nodes_[index];
    if (node.g + node.h != f) continue;  // an entry left behind by a raised estimate
    // A bound worked out now may raise the estimate: then the state waits its turn again.
    bool raised = false;
    while (!raised && (!nodes_[index].extraKnown || (!nodes_[index].extraRefined && nodes_[index].extra == 1)))
      raised = Refine(codes.data(), nodes_[index]);
    if (raised) {
      if (WithinLimits(nodes_[index])) open_.Push(nodes_[index].g + nodes_[index].h, nodes_[index].h, index);
      continue;
    }
    node = nodes_[index];
    if (GoalReached(puzzle_, codes.data())) return Solved(index, {});
    // The occupancy both exit-only play's first step and the expansion read.
    puzzle_.Occupancy(codes.data(), TurnAt(node.g), grid_);
    if (CompleteByExits(codes.data(), node, exits)) {
      FullSolveResult result = Solved(index, exits);
      result.provedWithoutSearch = index == 0;
      return result;
    }

    ++expanded_;
    const int64_t move = TurnAt(node.g);
    if (move + 1 > puzzle_.moveLimit) continue;
    if (AmbulancesLeft(codes.data()) > 0 && move + 1 > puzzle_.ambulanceMoveLimit) continue;
    KeepAmbulanceLanes(codes.data());
    KeepGoalLanes(codes.data());
    // Every child first, its key hashed and its table slot asked for ahead, so that the cache
    // misses of the lookups overlap; then the children in the same order one by one.
    children.clear();
    // Room for every child's key (two swipes a car at most), kept from one state to the next.
    const size_t room = size_t(2 * carCount_) * table_.KeyLength();
    if (childKeys.size() < room) childKeys.resize(room);
    // Every child's key is this one a swipe later with one car's code changed.
    std::vector<uint8_t>& childKey = key;
    MakeKey(codes.data(), node.g + 1, childKey);
    for (int car = 0; car < carCount_; ++car) {
      if (codes[car] == kGone) continue;
      const PuzzleCar& c = puzzle_.cars[size_t(car)];
      for (int side = 0; side < 2; ++side) {
        const Slide slide = puzzle_.SlideCar(codes.data(), grid_, car, side ? c.Forward() : c.Backward(), move);
        if (slide.kind == Slide::Kind::None) continue;
        // The key starts with the codes, so the child's codes are read from it later on.
        const size_t start = children.size() * childKey.size();
        std::memcpy(childKeys.data() + start, childKey.data(), childKey.size());
        childKeys[start + size_t(car)] = slide.kind == Slide::Kind::Left ? kGone : uint8_t(c.CodeOf(slide.shift));
        const uint64_t hash = table_.Hash(childKeys.data() + start);
        table_.Prefetch(hash);
        children.push_back({car, side, slide, hash});
      }
    }
    for (size_t at = 0; at < children.size(); ++at) {
      const ChildSlide& made = children[at];
      const int car = made.car, side = made.side;
      const Slide slide = made.slide;
      const PuzzleCar& c = puzzle_.cars[size_t(car)];
      const CellRect from = c.RectAt(c.ShiftOf(codes[car]));
      const uint8_t* childCodes = childKeys.data() + at * table_.KeyLength();
      const bool freed = slide.kind == Slide::Kind::Left;
      Node child;
      child.parent = index;
      child.car = uint16_t(car);
      child.forward = uint8_t(side);
      child.g = uint16_t(node.g + 1);
      const auto [childIndex, added] = table_.Insert(childCodes, made.hash);
      if (added) {
        nodes_.push_back(child);
      } else {
        // Met again: only a shorter way in matters (then it is reopened with it).
        if (child.g >= nodes_[childIndex].g) continue;
      }
      Node& reached = nodes_[childIndex];
      const Node before = reached;
      reached.parent = child.parent;
      reached.car = child.car;
      reached.forward = child.forward;
      reached.g = child.g;
      const ChildMove childMove{car, from, freed ? CellRect{} : c.RectAt(slide.shift)};
      if (!Estimate(childCodes, reached, &nodes_[index], freed, &childMove)) {
        reached.h = UINT16_MAX / 2;  // out of reach in time: kept so that it is not met again
        continue;
      }
      if (!added && before.extra > reached.extra) {  // both are bounds: keep the larger
        reached.extraKnown = reached.extraKnown || before.extraKnown;
        reached.extraRefined = reached.extraRefined || before.extraRefined;
        reached.SetExtra(before.extra);
      }
      if (reached.h == 0 && reached.g == f) return Solved(childIndex, {});
      open_.Push(reached.g + reached.h, reached.h, childIndex);
      if (table_.size() > options_.stateBudget) {
        FullSolveResult unknown;
        unknown.solvable = Solvability::Unknown;
        unknown.statesStored = table_.size();
        unknown.statesExpanded = expanded_;
        unknown.rootEstimate = nodes_[0].h;
        return unknown;
      }
    }
  }
  unsolvable.statesStored = table_.size();
  unsolvable.statesExpanded = expanded_;
  unsolvable.rootEstimate = nodes_[0].h;
  return unsolvable;
}

}  // namespace

FullSolveResult SolveFully(const Puzzle& puzzle, const FullSolveOptions& options) {
  Search search(puzzle, options);
  return search.Run();
}

}  // namespace gridlot
