/*
 * Checks levels by playing them: each is solved, and the plan is played in a headless game inside
 * a worker process. RunReplayCheck picks the levels and hands out their indexes, ReplayLevel does
 * the work for one, and its LevelAnswer travels back as text through Encode and Decode. The
 * outcome callback adds up totals and gathers failures, which are put in list order at the end. A
 * level counts as won only when the game shows a win, whatever the solver says.
 */
#include "main/replay_check.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>

#include "content/content.h"
#include "main/plan_playback.h"
#include "main/progress_bar.h"
#include "main/worker_processes.h"
#include "platform/services/log.h"
#include "progress/in_memory_record.h"
#include "scenes/headless_play.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"
#include "ui/reward_popups.h"

namespace gridlot {

namespace {

// Keeps a failure message short when the game logs many errors.
constexpr size_t kLoggedErrorsShown = 3;

struct ListedLevel {
  const Level* level = nullptr;
  std::string place;  // its first place in the lists: "levels #12"
};

// Every level a player can be given, each file once, in list order.
std::vector<ListedLevel> PlayableLevels(const LevelDatabase& database) {
  std::vector<ListedLevel> found;
  std::set<const Level*> seen;
  const std::pair<const char*, const std::vector<const Level*>*> lists[] = {
      {"levels", &database.levels},         {"levels1", &database.levels1},
      {"levels2", &database.levels2},       {"challenges", &database.challenges},
      {"challengeEasys", &database.challengeEasys},
  };
  for (const auto& [name, list] : lists) {
    for (size_t index = 0; index < list->size(); ++index) {
      const Level* level = (*list)[index];
      // Empty slots and levels already met in an earlier list are passed over, but the index still
      // counts them, so "levels1 #7" is the true seventh place in that list.
      if (!level || !seen.insert(level).second) continue;
      found.push_back({level, std::string(name) + " #" + std::to_string(index + 1)});
    }
  }
  return found;
}

// What a worker sends back: "won|failed <swipes> <game seconds>\n<message>".
struct LevelAnswer {
  bool won = false;
  int swipes = 0;
  double gameSeconds = 0;
  std::string message;
};

// The message goes last because it is free text and may hold spaces and newlines; the fields
// before it are split at whitespace. Decode has to change together with this.
std::string Encode(const LevelAnswer& answer) {
  std::ostringstream text;
  text << (answer.won ? "won" : "failed") << ' ' << answer.swipes << ' ' << answer.gameSeconds << '\n' << answer.message;
  return text.str();
}

LevelAnswer Decode(const std::string& text) {
  LevelAnswer answer;
  std::istringstream stream(text);
  std::string status;
  // An unreadable answer leaves `won` false, so it counts as a failed level and shows the raw
  // text.
  if (!(stream >> status >> answer.swipes >> answer.gameSeconds) || (status != "won" && status != "failed")) {
    answer.message = "the worker's answer cannot be read: " + text;
    return answer;
  }
  answer.won = status == "won";
  // Takes the newline after the seconds. The '\0' delimiter below then reads to the end of the
  // text, so a message of several lines stays whole.
  stream.get();
  std::getline(stream, answer.message, '\0');
  return answer;
}

// Solves the level and plays the plan in this process.
LevelAnswer ReplayLevel(const std::shared_ptr<const Content>& content, const Level& level) {
  LevelAnswer answer;
  std::vector<std::string> loggedErrors;
  // Collects logged errors to explain a failure; they do not by themselves turn a won level into a
  // failed one.
  Log::SetSink([&loggedErrors](LogLevel severity, std::string_view message) {
    if (severity == LogLevel::Error) loggedErrors.emplace_back(message);
  });

  Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0);
  if (!puzzle) {
    answer.message = "the full solver cannot hold the level: " + puzzle.ErrorMessage();
    return answer;
  }
  const FullSolveResult solution = SolveFully(puzzle.Value());
  // Anything but a found plan ends here without starting the game. Running out of search is told
  // apart from a proven dead end, as it says nothing about the level itself.
  if (solution.solvable != Solvability::Solvable) {
    answer.message = solution.solvable == Solvability::Unsolvable
                         ? "the full solver finds no plan that wins within the level's limits"
                         : "the full solver gave up after " + std::to_string(solution.statesStored) + " states";
    return answer;
  }

  InMemoryRecord record;
  PlaybackReport report;
  {
    const WithoutDailyReward levels_not_days;
    HeadlessPlay play(content);
    play.withScreens = true;
    play.Boot(level);
    // PlayPlan needs settled objects and input switched on, so a level that does not get that far
    // is reported with its own message.
    if (!play.StartPlay()) {
      answer.message = "the level's objects did not settle after the first touch";
      return answer;
    }
    // The level's tutorial script may take the place of the solver's plan here.
    report = PlayPlan(play, puzzle.Value(),
                      PlanToPlay(content->tutorialDatabase, level, puzzle.Value(), solution.plan));
  }
  answer.won = report.Won();
  answer.swipes = report.swipesPlayed;
  answer.gameSeconds = report.gameSeconds;
  if (!answer.won) {
    answer.message = report.FailureText();
    for (size_t index = 0; index < loggedErrors.size() && index < kLoggedErrorsShown; ++index) {
      answer.message += (index == 0 ? "; the game logged: " : " | ") + loggedErrors[index];
    }
  }
  return answer;
}

std::string FailedNote(int failed) { return failed == 0 ? "" : std::to_string(failed) + " failed"; }

}  // namespace

std::string ReplayCheckReport::Summary() const {
  char text[256];
  std::snprintf(text, sizeof(text),
                "replayed %d levels in the game: %d won, %d failed; %ld swipes, %.0f s of game time, %.1f s on %d "
                "workers",
                levels, won, levels - won, swipes, gameSeconds, wallSeconds, workers);
  return text;
}

ReplayCheckReport RunReplayCheck(const std::shared_ptr<const Content>& content, const ReplayCheckOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  ReplayCheckReport report;
  std::vector<ListedLevel> levels = PlayableLevels(content->levelDatabase);
  if (!options.onlyLevels.empty()) {
    std::vector<ListedLevel> chosen;
    for (const std::string& name : options.onlyLevels) {
      bool known = false;
      for (const ListedLevel& listed : levels) {
        // The chosen levels follow the order of the names asked for, and a name given twice is
        // replayed twice. Names that match nothing are reported, not replayed.
        if (listed.level->name != name) continue;
        chosen.push_back(listed);
        known = true;
      }
      if (!known) report.unknownLevels.push_back(name);
    }
    levels = std::move(chosen);
  }
  report.levels = int(levels.size());
  // No more workers than levels, but at least one: 8 workers for 3 levels become 3, and an empty
  // list still gives 1.
  report.workers = std::max(1, std::min(options.workers, report.levels));

  ProgressBar progress("replay", report.levels);
  progress.Update(0);
  int done = 0;
  std::vector<std::pair<size_t, std::string>> failures;  // by list order
  WorkerOptions workerOptions;
  workerOptions.workers = report.workers;
  workerOptions.itemTimeoutSeconds = options.levelTimeoutSeconds;
  // The first callback runs in a worker, where changes to captured variables would not reach this
  // process, so its result has to be in the returned text. The second runs here and may write to
  // the report.
  RunInWorkerProcesses(
      report.levels, workerOptions,
      [&](int item) { return Encode(ReplayLevel(content, *levels[size_t(item)].level)); },
      [&](int item, const WorkerOutcome& outcome) {
        // A worker that did not finish sent no encoded answer; its outcome text becomes the
        // message, with no swipes or seconds added.
        const LevelAnswer answer = outcome.finished ? Decode(outcome.text) : LevelAnswer{false, 0, 0, outcome.text};
        report.swipes += answer.swipes;
        report.gameSeconds += answer.gameSeconds;
        if (answer.won) {
          report.won += 1;
        } else {
          const ListedLevel& listed = levels[size_t(item)];
          failures.emplace_back(size_t(item), (content->assetsFolder / listed.level->name).string() + " (" +
                                                  listed.place + "): replay: " + answer.message);
        }
        progress.Update(++done, FailedNote(int(failures.size())));
      });
  progress.Finish();
  // Failures are gathered as outcomes arrive; sorting by item index makes the error list
  // independent of how the workers were timed.
  std::sort(failures.begin(), failures.end());
  for (auto& [item, message] : failures) report.errors.push_back(std::move(message));
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

}  // namespace gridlot
