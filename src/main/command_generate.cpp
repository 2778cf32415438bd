// gridlot generate: makes levels with the level generator, each proven by the full solver.
//   gridlot generate --size WxH --cars N [--features move,time,ambulance,vip,bollards,goal,
//                    robots,arrows,dark] [--progress P] [--twist T] [--pinwheels R] [--seed S] [--attempts K]
//                    [--target SCORE] [--out FILE] [--assets DIR]
//     one level as JSON on stdout (or in FILE); its rating and plan on stderr.
//   gridlot generate --ship [--seed S] [--threads N] [--assets DIR] [--dry-run]
//     regenerates the shipped content (levels, database.json, tutorials.json) from the seed;
//     --dry-run makes and proves every level but writes nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "content/content_readers.h"
#include "content/json_reader.h"
#include "content/level_database.h"
#include "main/commands.h"
#include "main/kinds_file.h"
#include "solver/content_shipment.h"
#include "solver/level_generator.h"
#include "solver/level_writer.h"

namespace gridlot {
namespace {

// Returns 2, the exit code for arguments, levels or files this command can't use. A generator or
// shipment that fails on usable input returns 1 instead, so scripts can tell the two apart.
int BadInput(const std::string& message) {
  std::fprintf(stderr, "gridlot generate: %s\n", message.c_str());
  return 2;
}

// std::stod stops at the first character it can't use, so the count of characters read is compared
// with the length: "0.5" passes, "0.5x" fails. Text without a number, or one out of range, makes
// stod throw, which also ends as false. After "0.5x" out already holds 0.5, so callers must drop
// it on false.
bool ParseDouble(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Splits at the first 'x': "10x12" gives x = 10 and y = 12, while "10x12x3" fails because "12x3"
// is no whole number. Only the form is checked here, not the range.
bool ParseSize(const std::string& text, Vector2Int& size) {
  const size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  return ParseInt(text.substr(0, cross), size.x) && ParseInt(text.substr(cross + 1), size.y);
}


int RunShip(const CommandLine& line, uint64_t seed) {
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
  // thread.
  int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  if (std::optional<std::string> text = line.Value("--threads")) {
    if (!ParseInt(*text, threads) || threads < 1) return BadInput("--threads needs a whole number, 1 or more: " + *text);
  }
  ShipmentOptions options;
  options.assetsFolder = line.AssetsDir();
  options.seed = seed;
  options.threads = threads;
  options.write = !line.Has("--dry-run");
  // The closure keeps the last percentage drawn, hence mutable, and redraws only when it changes.
  // Starting at -1 lets 0 percent be drawn too.
  options.progress = [last = -1](int done, int total) mutable {
    const int percent = total > 0 ? done * 100 / total : 100;
    if (percent == last) return;
    last = percent;
    // Integer division rounds the bar down: 13 of 50 levels is 26 percent and 13 * 40 / 50 = 10
    // marks, followed by 30 dots. With a total of 0 the bar is full. The leading \r draws over the
    // previous bar, so the newline waits until the last level is done.
    const int width = 40;
    const int filled = total > 0 ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d levels", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(width - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  };
  Result<ShipmentReport> report = ShipContent(options);
  if (!report) {
    std::fprintf(stderr, "gridlot generate: %s\n", report.ErrorMessage().c_str());
    return 1;
  }
  std::printf("%s\n", report.Value().Summary().c_str());
  return 0;
}

}  // namespace

int RunGenerate(const std::vector<std::string>& arguments) {
  // --ship and --dry-run are left out of this list because they are switches. --data-dir isn't
  // read here, but listing it keeps its value from being taken for a positional, which is refused
  // below.
  const CommandLine line =
      CommandLine::Parse(arguments, {"--size", "--cars", "--features", "--progress", "--twist", "--pinwheels", "--seed", "--attempts",
                                     "--target", "--out", "--assets", "--threads", "--data-dir"});
  if (!line.error().empty()) return BadInput(line.error());
  if (!line.positionals().empty()) return BadInput("unexpected argument " + line.positionals()[0]);
  // The fixed default means that runs without --seed all use seed 1. The value is parsed as an
  // int, so a number too large for one is refused, not wrapped.
  int seed = 1;
  if (std::optional<std::string> text = line.Value("--seed")) {
    if (!ParseInt(*text, seed) || seed < 0) return BadInput("--seed needs a whole number, 0 or more: " + *text);
  }
  // Branches off before the size and car checks, since a shipment needs neither. The seed is read
  // above because both modes use it.
  if (line.Has("--ship")) return RunShip(line, uint64_t(seed));

  GeneratorRequest request;
  request.seed = uint64_t(seed);
  std::optional<std::string> size = line.Value("--size");
  std::optional<std::string> cars = line.Value("--cars");
  if (!size || !cars) {
    return BadInput("usage: gridlot generate --size WxH --cars N [--features LIST] [--progress P] [--twist T] "
                    "[--seed S] [--attempts K] [--target SCORE] [--out FILE] | --ship [--seed S] [--threads N]");
  }
  if (!ParseSize(*size, request.size)) return BadInput("--size needs columns x rows, as 10x12: " + *size);
  if (!ParseInt(*cars, request.cars)) return BadInput("--cars needs a whole number: " + *cars);
  // The options from here on are optional: when one is absent, the request keeps the default it
  // was built with.
  if (std::optional<std::string> text = line.Value("--features")) {
    Result<LevelFeatures> features = LevelFeatures::Parse(*text);
    if (!features) return BadInput("--features: " + features.ErrorMessage());
    request.features = features.Value();
  }
  if (std::optional<std::string> text = line.Value("--progress")) {
    if (!ParseDouble(*text, request.progress) || request.progress < 0 || request.progress > 1)
      return BadInput("--progress needs a number from 0 to 1: " + *text);
  }
  if (std::optional<std::string> text = line.Value("--twist")) {
    if (!ParseDouble(*text, request.twist) || request.twist < 0 || request.twist > 1)
      return BadInput("--twist needs a number from 0 to 1: " + *text);
  }
  if (std::optional<std::string> text = line.Value("--pinwheels")) {
    if (!ParseInt(*text, request.pinwheels) || request.pinwheels < 0 || request.pinwheels > 4)
      return BadInput("--pinwheels needs a whole number from 0 to 4: " + *text);
  }
  if (std::optional<std::string> text = line.Value("--attempts")) {
    if (!ParseInt(*text, request.attempts) || request.attempts < 1)
      return BadInput("--attempts needs a whole number, 1 or more: " + *text);
  }
  if (std::optional<std::string> text = line.Value("--target")) {
    if (!ParseDouble(*text, request.targetScore) || request.targetScore < 0)
      return BadInput("--target needs a score, 0 or more: " + *text);
  }

  // The kinds are read only after every argument has passed, so a mistyped option is reported
  // before the assets folder matters.
  LevelDatabase kinds;
  if (Status loaded = ReadKindsFile(line.AssetsDir(), kinds); !loaded) return BadInput(loaded.ErrorMessage());
  Result<GeneratedLevel> generated = GenerateLevel(kinds, request);
  if (!generated) {
    std::fprintf(stderr, "gridlot generate: %s\n", generated.ErrorMessage().c_str());
    return 1;
  }
  const std::string text = LevelToJson(generated.Value().level);
  if (std::optional<std::string> out = line.Value("--out")) {
    // Binary mode keeps the line ends as LevelToJson wrote them on every platform. A failed open
    // leaves the stream in a failed state, so the one check after the write covers that case too.
    std::ofstream file(*out, std::ios::binary);
    file << text;
    if (!file) return BadInput("cannot write " + *out);
  } else {
    std::fputs(text.c_str(), stdout);
  }
  // The rating and plan go to stderr, so stdout carries nothing but the JSON and can be piped into
  // a file or another program.
  const FullSolveResult& solution = generated.Value().solution;
  std::string plan;
  // Each step starts with a space, which separates it from the one before and from "plan:". A car
  // at 3,4 swiped left adds " (3,4)left".
  for (const PlanStep& step : solution.plan)
    plan += " (" + std::to_string(step.car.x) + "," + std::to_string(step.car.y) + ")" +
            std::string(DirectionName(step.direction));
  std::fprintf(stderr, "%s; %d candidates, %zu states\nplan:%s\n", generated.Value().rating.Summary().c_str(),
               generated.Value().candidatesTried, solution.statesStored, plan.c_str());
  return 0;
}

}  // namespace gridlot
