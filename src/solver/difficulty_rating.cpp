#include "solver/difficulty_rating.h"

#include <algorithm>
#include <cstdio>

namespace gridlot {

std::string DifficultyRating::Summary() const {
  char text[160];
  std::snprintf(text, sizeof text, "optimal %d (%d extra), %d/%d blocked, branching %.1f, depth %d, score %.1f",
                optimalSwipes, extraSwipes, blockedAtStart, carCount, branching, waitingDepth, score);
  return text;
}

DifficultyRating RateLevel(const Puzzle& puzzle, const FullSolveResult& solved) {
  DifficultyRating rating;
  rating.carCount = int(puzzle.cars.size());
  rating.optimalSwipes = solved.swipes;
  std::vector<uint8_t> codes = puzzle.StartCodes();
  LotBits grid;
  const int cars = int(puzzle.cars.size());
  // A swipe's depth: 1 when no earlier swipe could have been in its way, else one more than
  // the deepest earlier swipe of a car that can reach its lane (or of the same car).
  std::vector<int> depth(size_t(cars), 0);
  int freed = 0, legalSum = 0;
  std::vector<int> stepDepth;
  for (size_t step = 0; step < solved.planCars.size(); ++step) {
    const int64_t move = int64_t(puzzle.startTurn) + int64_t(step);
    puzzle.Occupancy(codes.data(), move, grid);
    int legal = 0;
    for (int car = 0; car < cars; ++car) {
      if (codes[size_t(car)] == kGone) continue;
      const PuzzleCar& c = puzzle.cars[size_t(car)];
      for (Direction direction : {c.Backward(), c.Forward()}) {
        const Slide slide = puzzle.SlideCar(codes.data(), grid, car, direction, move);
        legal += slide.kind != Slide::Kind::None;
        if (step == 0 && slide.kind == Slide::Kind::Left) depth[size_t(car)] = -1;  // free at the start
      }
    }
    if (step == 0) {
      for (int car = 0; car < cars; ++car) rating.blockedAtStart += depth[size_t(car)] != -1;
      std::fill(depth.begin(), depth.end(), 0);
    }
    legalSum += legal;
    const int car = solved.planCars[step];
    const PuzzleCar& c = puzzle.cars[size_t(car)];
    const Direction direction = solved.plan[step].direction;
    const Slide slide = puzzle.SlideCar(codes.data(), grid, car, direction, move);
    // The swipe waits for every earlier swipe of a car that stood in this car's lane.
    const CellRect lane = puzzle.LaneRect(car, c.ShiftOf(codes[size_t(car)]), direction);
    int waited = 0;
    for (size_t earlier = 0; earlier < step; ++earlier) {
      const int other = solved.planCars[earlier];
      if (other == car) {
        waited = std::max(waited, stepDepth[earlier]);
        continue;
      }
      // Every cell the other car can ever cover, against this car's lane.
      const PuzzleCar& o = puzzle.cars[size_t(other)];
      const CellRect low = o.RectAt(o.minShift), high = o.RectAt(o.maxShift);
      const CellRect band{std::min(low.x0, high.x0), std::min(low.y0, high.y0), std::max(low.x1, high.x1),
                          std::max(low.y1, high.y1)};
      if (band.Intersects(lane)) waited = std::max(waited, stepDepth[earlier]);
    }
    stepDepth.push_back(waited + 1);
    rating.waitingDepth = std::max(rating.waitingDepth, waited + 1);
    if (slide.kind == Slide::Kind::Left) {
      codes[size_t(car)] = kGone;
      ++freed;
    } else if (slide.kind == Slide::Kind::Moved) {
      codes[size_t(car)] = uint8_t(c.CodeOf(slide.shift));
    }
  }
  rating.extraSwipes = solved.swipes - freed;
  rating.branching = solved.planCars.empty() ? 0 : double(legalSum) / double(solved.planCars.size());
  rating.score = rating.optimalSwipes + 2.5 * rating.extraSwipes + 0.6 * rating.blockedAtStart +
                 1.2 * rating.waitingDepth + 0.05 * rating.branching;
  return rating;
}

}  // namespace gridlot
