#pragma once
// Makes levels of a requested size, car count and feature mix, keeps only those the full
// solver proves solvable under the live rules, rates them and sets their limits from the
// optimum. Deterministic: the same request (seed included) makes the same level.
//
// Cars are placed one by one. Most must have a lane to the edge free of cars, walls, walkways
// and arrows when they are placed, so that leaving in the reverse order of placement always
// works; a `twist` share may stand anywhere, which is what makes swipes that free no car
// necessary. Robots walk pens closed by cones at both ends; arrows and walkways are cells no
// car starts on, and the live rules keep every plan's slides out of them.
#include <cstdint>
#include <optional>
#include <string>

#include "content/level.h"
#include "content/level_database.h"
#include "platform/services/result.h"
#include "solver/difficulty_rating.h"
#include "solver/full_solver.h"

namespace gridlot {

struct LevelFeatures {
  bool moveLimit = false;
  bool timeLimit = false;
  bool ambulance = false;  // an ambulance with its own move limit
  bool vip = false;
  bool bollards = false;   // red/green bollards
  bool goalKind = false;   // free a number of cars of one kind
  bool robots = false;
  bool arrows = false;
  bool dark = false;

  // "move,time,ambulance,vip,bollards,goal,robots,arrows,dark" (those set), "plain" for none.
  std::string Names() const;
  // The same names, comma separated; "plain" or empty for none. The error names the word.
  static Result<LevelFeatures> Parse(const std::string& names);
  bool operator==(const LevelFeatures&) const = default;
};

struct GeneratorRequest {
  Vector2Int size{6, 8};
  int cars = 8;
  LevelFeatures features;
  double progress = 0;     // 0 at the start of the game, 1 at its end: limits tighten with it
  double twist = 0.1;      // share of cars placed without a way out
  int pinwheels = 0;       // rings of four cars that need a swipe freeing no car to open
  int walls = -1;          // cones and barriers; -1: chosen from the size and progress
  int attempts = 8;        // candidates tried; the best proven one is kept
  double targetScore = 0;  // the difficulty score aimed at; 0: the hardest candidate
  int moveSlack = -1;      // swipes above the optimum a move limit allows; -1: from progress
  size_t stateBudget = 150'000;
  uint64_t seed = 1;
};

struct GeneratedLevel {
  Level level;               // with its limits set
  FullSolveResult solution;  // optimal under the level's limits and the live rules
  DifficultyRating rating;
  int candidatesTried = 0;
};

// The kinds are looked up by name: Car1x2, Car1x3, Bus2x3, VIP1x2, Ambulance1x2, Cone1x1,
// Barrier1x3, BollardGreen_3x1, BollardRed_3x1, Robot1x1, Arrow1x1. Fails when a kind is
// missing, the request cannot hold its cars, or no candidate was proven.
Result<GeneratedLevel> GenerateLevel(const LevelDatabase& kinds, const GeneratorRequest& request);

// One candidate as the generator builds it, neither proven nor rated: it may be unsolvable.
// Fails when the kinds are missing or the cars do not fit.
Result<Level> BuildCandidateLevel(const LevelDatabase& kinds, const GeneratorRequest& request);

// Solves a level (limits and live rules honoured) and rates it; fails unless proven solvable.
Result<GeneratedLevel> ProveLevel(const Level& level, size_t stateBudget = 3'000'000);

}  // namespace gridlot
