#include "solver/exit_closure.h"

#include <algorithm>
#include <cstddef>

namespace gridlot {

ExitClosure::ExitClosure(const Puzzle& puzzle)
    : puzzle_(puzzle), knotCells_(puzzle.size), inKnot_(puzzle.cars.size(), 0), occupied_(puzzle.size) {
  for (size_t car = 0; car < puzzle.cars.size(); ++car) {
    const PuzzleCar& c = puzzle.cars[car];
    placementStart_.push_back(int(placements_.size()));
    const Direction directions[2] = {c.Backward(), c.Forward()};
    for (int shift = c.minShift; shift <= c.maxShift; ++shift) {
      Placement placement;
      const CellRect rect = c.RectAt(shift);
      placement.footprint[0] = uint32_t(words_.size());
      occupied_.AppendWords(occupied_.RowSpan(rect), words_);
      occupied_.AppendWords(occupied_.ColumnSpan(rect), words_);
      placement.footprint[1] = uint32_t(words_.size());
      for (int side = 0; side < 2; ++side) {
        placement.wall[side] = puzzle.WallInLane(int(car), shift, directions[side]);
        placement.lane[side][0] = uint32_t(words_.size());
        occupied_.AppendWords(occupied_.LongSpan(puzzle.LaneRect(int(car), shift, directions[side])), words_);
        placement.lane[side][1] = uint32_t(words_.size());
      }
      placements_.push_back(placement);
    }
  }
}

void ExitClosure::Run(const uint8_t* codes) {
  const size_t count = puzzle_.cars.size();
  present_.clear();
  rects_.resize(count);
  lanes_.resize(count);
  done_.assign(count, 0);
  queue_.clear();
  for (size_t car = 0; car < count; ++car) {
    if (codes[car] == kGone) continue;
    present_.push_back(int(car));
    const PuzzleCar& c = puzzle_.cars[car];
    const int shift = c.ShiftOf(codes[car]);
    rects_[car] = c.RectAt(shift);
    Lanes& lanes = lanes_[car];
    const Direction directions[2] = {c.Backward(), c.Forward()};
    for (int side = 0; side < 2; ++side) {
      lanes.rect[side] = puzzle_.LaneRect(int(car), shift, directions[side]);
      lanes.wall[side] = puzzle_.WallInLane(int(car), shift, directions[side]);
      lanes.blockers[side] = 0;
    }
  }
  for (int car : present_) {
    Lanes& lanes = lanes_[size_t(car)];
    for (int side = 0; side < 2; ++side) {
      if (lanes.wall[side]) continue;
      for (int other : present_)
        if (other != car && rects_[size_t(other)].Intersects(lanes.rect[side])) ++lanes.blockers[side];
    }
    if ((!lanes.wall[0] && lanes.blockers[0] == 0) || (!lanes.wall[1] && lanes.blockers[1] == 0)) {
      done_[size_t(car)] = 2;  // queued
      queue_.push_back(car);
    }
  }
  for (size_t next = 0; next < queue_.size(); ++next) {
    const int car = queue_[next];
    done_[size_t(car)] = 1;
    const CellRect& freed = rects_[size_t(car)];
    for (int other : present_) {
      if (done_[size_t(other)]) continue;
      Lanes& lanes = lanes_[size_t(other)];
      bool opened = false;
      for (int side = 0; side < 2; ++side) {
        if (lanes.wall[side] || !freed.Intersects(lanes.rect[side])) continue;
        if (--lanes.blockers[side] == 0) opened = true;
      }
      if (opened) {
        done_[size_t(other)] = 2;
        queue_.push_back(other);
      }
    }
  }
}

bool ExitClosure::GoalMet(const uint8_t* codes) const {
  int left = 0, requiredLeft = 0, kindGone = 0;
  for (size_t car = 0; car < puzzle_.cars.size(); ++car) {
    const bool away = codes[car] == kGone || done_[car] == 1;
    left += !away;
    const PuzzleCar& c = puzzle_.cars[car];
    if (c.isVip && !away) ++requiredLeft;
    if (away && c.kindIndex == puzzle_.goalKindIndex) ++kindGone;
  }
  if (left == 0) return true;
  switch (puzzle_.goal) {
    case PuzzleGoal::EmptyLot: return false;
    case PuzzleGoal::FreeVip: return requiredLeft == 0;
    case PuzzleGoal::FreeKindCount: return kindGone >= puzzle_.goalCount;
  }
  return false;
}

bool ExitClosure::Completes(const uint8_t* codes) {
  for (size_t i = 0; i < knots_.size(); ++i) {
    if (!KnotHolds(codes, knots_[i]) || !KnotDefeatsGoal(codes, knots_[i])) continue;
    std::rotate(knots_.begin(), knots_.begin() + ptrdiff_t(i), knots_.begin() + ptrdiff_t(i) + 1);
    return false;
  }
  Sweep(codes);
  if (GoalMet(codes)) return true;
  KeepKnot(codes);
  return false;
}

void ExitClosure::Sweep(const uint8_t* codes) {
  const size_t count = puzzle_.cars.size();
  done_.assign(count, 0);
  present_.clear();
  occupied_.Clear();
  for (size_t car = 0; car < count; ++car) {
    if (codes[car] == kGone) continue;
    const Placement& placement = PlacementOf(car, codes[car]);
    occupied_.Occupy(WordAt(placement.footprint[0]), WordAt(placement.footprint[1]));
    present_.push_back(int(car));
  }
  // present_ holds the cars still stuck; a freed car's cells free lanes later in the same sweep.
  for (bool freedOne = true; freedOne;) {
    freedOne = false;
    for (size_t i = 0; i < present_.size();) {
      const size_t car = size_t(present_[i]);
      const Placement& placement = PlacementOf(car, codes[car]);
      const auto laneFree = [&](int side) {
        return !placement.wall[side] && occupied_.AllFree(WordAt(placement.lane[side][0]), WordAt(placement.lane[side][1]));
      };
      if (laneFree(0) || laneFree(1)) {
        done_[car] = 1;
        occupied_.Free(WordAt(placement.footprint[0]), WordAt(placement.footprint[1]));
        present_[i] = present_.back();
        present_.pop_back();
        freedOne = true;
      } else {
        ++i;
      }
    }
  }
}

bool ExitClosure::KnotHolds(const uint8_t* codes, Knot& knot) {
  bool same = true;
  for (size_t i = 0; i < knot.cars.size(); ++i) {
    const uint8_t code = codes[knot.cars[i]];
    if (code == kGone) return false;
    same = same && code == knot.codes[i];
  }
  if (same) return true;
  for (int car : knot.cars) {
    const Placement& placement = PlacementOf(size_t(car), codes[car]);
    knotCells_.Occupy(WordAt(placement.footprint[0]), WordAt(placement.footprint[1]));
  }
  bool holds = true;
  for (size_t i = 0; i < knot.cars.size() && holds; ++i) {
    const Placement& placement = PlacementOf(size_t(knot.cars[i]), codes[knot.cars[i]]);
    for (int side = 0; side < 2 && holds; ++side)
      holds = placement.wall[side] || !knotCells_.AllFree(WordAt(placement.lane[side][0]), WordAt(placement.lane[side][1]));
  }
  for (int car : knot.cars) {
    const Placement& placement = PlacementOf(size_t(car), codes[car]);
    knotCells_.Free(WordAt(placement.footprint[0]), WordAt(placement.footprint[1]));
  }
  if (holds)
    for (size_t i = 0; i < knot.cars.size(); ++i) knot.codes[i] = codes[knot.cars[i]];
  return holds;
}

bool ExitClosure::KnotDefeatsGoal(const uint8_t* codes, const Knot& knot) const {
  switch (puzzle_.goal) {
    case PuzzleGoal::EmptyLot: return !knot.cars.empty();
    case PuzzleGoal::FreeVip:
      for (int car : knot.cars)
        if (puzzle_.cars[size_t(car)].isVip) return true;
      return false;
    case PuzzleGoal::FreeKindCount: {
      // At best every car of the goal kind outside the knot leaves.
      int reachable = 0;
      for (size_t car = 0; car < puzzle_.cars.size(); ++car)
        reachable += puzzle_.cars[car].kindIndex == puzzle_.goalKindIndex;
      for (int car : knot.cars) reachable -= codes[car] != kGone && puzzle_.cars[size_t(car)].kindIndex == puzzle_.goalKindIndex;
      return reachable < puzzle_.goalCount;
    }
  }
  return false;
}

void ExitClosure::KeepKnot(const uint8_t* codes) {
  if (present_.empty()) return;
  // Seeds: the stuck cars that keep the goal out of reach.
  std::vector<int> knot;
  for (int car : present_) {
    const PuzzleCar& c = puzzle_.cars[size_t(car)];
    const bool seed = puzzle_.goal == PuzzleGoal::EmptyLot ? knot.empty()
                      : puzzle_.goal == PuzzleGoal::FreeVip ? c.isVip
                                                            : c.kindIndex == puzzle_.goalKindIndex;
    if (!seed) continue;
    knot.push_back(car);
    inKnot_[size_t(car)] = 1;
  }
  // Each member's open lanes are shut by stuck cars (occupied_ holds nothing else): take one
  // of them per lane, a member already if there is one, so the knot stays small.
  for (size_t next = 0; next < knot.size(); ++next) {
    const int car = knot[next];
    const PuzzleCar& c = puzzle_.cars[size_t(car)];
    const int shift = c.ShiftOf(codes[car]);
    const Direction directions[2] = {c.Backward(), c.Forward()};
    for (int side = 0; side < 2; ++side) {
      if (puzzle_.WallInLane(car, shift, directions[side])) continue;
      const CellRect lane = puzzle_.LaneRect(car, shift, directions[side]);
      int blocker = -1;
      for (int other : present_) {
        const PuzzleCar& o = puzzle_.cars[size_t(other)];
        if (other == car || !o.RectAt(o.ShiftOf(codes[other])).Intersects(lane)) continue;
        if (blocker < 0 || inKnot_[size_t(other)]) blocker = other;
        if (inKnot_[size_t(other)]) break;
      }
      if (blocker >= 0 && !inKnot_[size_t(blocker)]) {
        inKnot_[size_t(blocker)] = 1;
        knot.push_back(blocker);
      }
    }
  }
  for (int car : knot) inKnot_[size_t(car)] = 0;
  if (knot.empty()) return;
  Knot kept{std::move(knot), {}};
  kept.codes.assign(kept.cars.size(), kGone);  // not yet seen holding: checked in full
  if (!KnotHolds(codes, kept) || !KnotDefeatsGoal(codes, kept)) return;
  knots_.insert(knots_.begin(), std::move(kept));
  if (knots_.size() > kKnotsKept) knots_.pop_back();
}

// The bound holds in a looser model in which a sliding car may stop on any cell it reaches:
// there, freeing a car never hurts, so the closure may leave first, and groups whose bands are
// apart never affect each other, so their needs add up. Within a group, a plan with a single
// swipe that frees no car must move a stuck car Y (moving a freed car or tapping against a
// bollard leaves a lot no easier), and the first car to leave after it is a stuck car Z whose
// only blocker was Y. So it is enough to try every such Y at every cell it can reach.
int ExitClosure::NonExitMovesLowerBound(const uint8_t* codes) {
  Sweep(codes);
  std::vector<int> stuck;  // in car order
  for (size_t car = 0; car < puzzle_.cars.size(); ++car)
    if (codes[car] != kGone && done_[car] != 1) stuck.push_back(int(car));
  if (stuck.empty()) return 0;
  // Groups of stuck cars whose bands meet, directly or through others.
  std::vector<int> group(stuck.size());
  for (size_t i = 0; i < stuck.size(); ++i) group[i] = int(i);
  const auto root = [&](int i) {
    while (group[size_t(i)] != i) i = group[size_t(i)] = group[size_t(group[size_t(i)])];
    return i;
  };
  for (size_t i = 0; i < stuck.size(); ++i)
    for (size_t j = i + 1; j < stuck.size(); ++j)
      if (puzzle_.Band(stuck[i]).Intersects(puzzle_.Band(stuck[j]))) group[size_t(root(int(i)))] = root(int(j));
  std::vector<std::vector<int>> groups;
  std::vector<int> groupOf(stuck.size(), -1);
  for (size_t i = 0; i < stuck.size(); ++i) {
    const int r = root(int(i));
    if (groupOf[size_t(r)] < 0) {
      groupOf[size_t(r)] = int(groups.size());
      groups.emplace_back();
    }
    groups[size_t(groupOf[size_t(r)])].push_back(stuck[i]);
  }
  int bound = 0;
  for (const std::vector<int>& members : groups) {
    const int single = GroupBound(codes, members);
    bound += single == 1 ? 1 : std::max(single, FewestRemovals(codes, members));
  }
  return bound;
}

// Removing a car is looser than any swipe of it, so a plan whose swipes that free no car are
// made by k cars shows that removing those k lets exits do the rest. Only cars that block
// another stuck car's lane can matter.
int ExitClosure::FewestRemovals(const uint8_t* codes, const std::vector<int>& group) {
  constexpr long kSubsetBudget = 4000;
  std::vector<uint8_t> trial(puzzle_.cars.size(), kGone);
  for (int car : group) trial[size_t(car)] = codes[car];
  Run(trial.data());
  std::vector<int> blockers;
  for (int car : group) {
    bool blocks = false;
    for (int other : group) {
      if (other == car) continue;
      const Lanes& lane = lanes_[size_t(other)];
      for (int side = 0; side < 2; ++side) blocks = blocks || rects_[size_t(car)].Intersects(lane.rect[side]);
    }
    if (blocks) blockers.push_back(car);
  }
  const int n = int(blockers.size());
  long subsets = 0;
  for (int k = 1; k <= n; ++k) {
    // Subsets of size k, in order: chosen[i] indexes blockers.
    std::vector<int> chosen(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) chosen[size_t(i)] = i;
    for (;;) {
      if (++subsets > kSubsetBudget) return k;  // no smaller subset works
      for (int i : chosen) trial[size_t(blockers[size_t(i)])] = kGone;
      Sweep(trial.data());
      bool cleared = true;
      for (int car : group) cleared = cleared && (trial[size_t(car)] == kGone || done_[size_t(car)] == 1);
      for (int i : chosen) trial[size_t(blockers[size_t(i)])] = codes[blockers[size_t(i)]];
      if (cleared) return k;
      int i = k - 1;
      while (i >= 0 && chosen[size_t(i)] == n - k + i) --i;
      if (i < 0) break;
      ++chosen[size_t(i)];
      for (int j = i + 1; j < k; ++j) chosen[size_t(j)] = chosen[size_t(j - 1)] + 1;
    }
  }
  return n + 1;  // not even removing every blocker frees the group: it is walled in
}

int ExitClosure::GroupBound(const uint8_t* codes, const std::vector<int>& stuck) {
  // The group alone: whatever else is stuck cannot touch it.
  std::vector<uint8_t> trial(puzzle_.cars.size(), kGone);
  for (int car : stuck) trial[size_t(car)] = codes[car];
  Run(trial.data());
  const std::vector<CellRect> rects = rects_;
  const std::vector<Lanes> lanes = lanes_;

  std::vector<std::pair<int, int>> tried;  // (car, shift) already tried
  for (int z : stuck) {
    for (int side = 0; side < 2; ++side) {
      const Lanes& lane = lanes[size_t(z)];
      if (lane.wall[side] || lane.blockers[side] != 1) continue;
      int y = -1;
      for (int other : stuck)
        if (other != z && rects[size_t(other)].Intersects(lane.rect[side])) y = other;
      if (y < 0) continue;
      const PuzzleCar& c = puzzle_.cars[size_t(y)];
      const int from = c.ShiftOf(codes[y]);
      for (int shift = c.minShift; shift <= c.maxShift; ++shift) {
        if (shift == from) continue;
        const CellRect at = c.RectAt(shift);
        if (at.Intersects(lane.rect[side])) continue;
        if (std::find(tried.begin(), tried.end(), std::make_pair(y, shift)) != tried.end()) continue;
        // The swept cells from where it stands to there: no wall and no stuck car.
        const CellRect start = rects[size_t(y)];
        const CellRect swept{std::min(start.x0, at.x0), std::min(start.y0, at.y0), std::max(start.x1, at.x1),
                             std::max(start.y1, at.y1)};
        bool clear = true;
        for (int other : stuck)
          if (other != y && rects[size_t(other)].Intersects(swept)) clear = false;
        for (int cy = swept.y0; cy <= swept.y1 && clear; ++cy)
          for (int cx = swept.x0; cx <= swept.x1 && clear; ++cx)
            if (puzzle_.Flags(cx, cy) & kCellWall) clear = false;
        if (!clear) continue;
        tried.emplace_back(y, shift);
        const uint8_t saved = trial[size_t(y)];
        trial[size_t(y)] = uint8_t(c.CodeOf(shift));
        Sweep(trial.data());
        bool cleared = true;
        for (int car : stuck) cleared = cleared && done_[size_t(car)] == 1;
        trial[size_t(y)] = saved;
        if (cleared) return 1;
      }
    }
  }
  return 2;
}

}  // namespace gridlot
