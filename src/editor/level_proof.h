#pragma once
// What the solvers say of the level being edited: the full solver's verdict, its optimal plan
// and the generator's difficulty ratings (any thread), and the hint solver's first answer
// (main thread). `LiveProof` runs the full proof on a worker and keeps only the newest level:
// a level edited while a proof runs is proved as soon as that proof ends.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/level.h"
#include "solver/difficulty_rating.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"

namespace gridlot {

struct LevelProof {
  Solvability solvable = Solvability::Unknown;
  int swipes = 0;                // optimal, when solvable
  std::vector<PlanStep> plan;    // an optimal plan, when solvable
  std::optional<DifficultyRating> rating;  // when solvable
  size_t statesStored = 0;
  std::string error;             // the level is outside the solver's model (then Unknown)

  std::string Verdict() const;   // "solvable", "unsolvable", "unknown"
};

// The same rules and budget as `gridlot solve` (limits kept, hazards avoided).
LevelProof ProveLevel(const Level& level, const FullSolveOptions& options = {});

struct HintAnswer {
  bool surrender = false;  // no plan of at most three swipes frees a car
  Vector2Int car;          // the car by its placement cell
  Direction direction = Direction::left;
  std::string error;       // the hint solver cannot take the level

  std::string Text() const;  // "car (2, 5) up", "surrender", or the error
};
// Main thread only: the hint solver answers through the main-thread queue, which this runs.
HintAnswer FirstHint(const Level& level);

// The level after the first `steps` swipes of `plan`: the cars moved along their axes, the
// freed ones removed. Steps past the plan's end or not legal in the model are not played.
// `kept`, when given, gets the index in `level` of each car of the result.
Level LevelAfterSteps(const Level& level, const std::vector<PlanStep>& plan, int steps,
                      std::vector<int>* kept = nullptr);

class LiveProof {
 public:
  LiveProof();
  ~LiveProof();  // waits for the proof under way
  LiveProof(const LiveProof&) = delete;
  LiveProof& operator=(const LiveProof&) = delete;

  // Proves `level` next; returns the number that its answer will carry.
  uint64_t Request(const Level& level);
  // The newest finished proof and the request number it answers.
  std::optional<std::pair<uint64_t, LevelProof>> Latest() const;
  // True while a requested level has not been proved yet.
  bool Busy() const;
  // Waits until the newest request is answered (tests and --save-as).
  void WaitIdle() const;

 private:
  void Work();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::optional<Level> pending_;
  uint64_t requested_ = 0;
  uint64_t answered_ = 0;
  std::optional<std::pair<uint64_t, LevelProof>> latest_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace gridlot
