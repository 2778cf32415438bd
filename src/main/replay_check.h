#pragma once
// The replay stage of `gridlot check`: every shipped level (the three normal lists and both
// challenge lists, each file once) gets the full solver's optimal plan, played in the headless
// game with real physics through the touch path, one worker process per level on all cores.
// A level fails unless the plan wins it; its message names the swipe where the game went
// another way than the puzzle model.
#include <memory>
#include <string>
#include <vector>

namespace gridlot {

struct Content;

struct ReplayCheckOptions {
  int workers = 1;
  std::vector<std::string> onlyLevels;  // level files (as the database names them); empty: all
  double levelTimeoutSeconds = 300;     // wall time before a level's worker is stopped
};

struct ReplayCheckReport {
  std::vector<std::string> errors;  // one per failed level: "<file>: replay: <what happened>"
  std::vector<std::string> unknownLevels;  // onlyLevels entries that name no listed level
  int levels = 0;
  int won = 0;
  long swipes = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  int workers = 1;
  std::string Summary() const;  // the summary line
};

ReplayCheckReport RunReplayCheck(const std::shared_ptr<const Content>& content, const ReplayCheckOptions& options);

}  // namespace gridlot
