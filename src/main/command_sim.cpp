// gridlot sim LEVEL.json --swipe X,Y:DIR [--swipe …] [--turn N] [--assets DIR]: plays the swipes
// on the level headless, in the real scene with real physics, and prints one JSON line:
//   {"swipes":[{"car":[2,5],"direction":"up","accepted":true}],
//    "cars":[{"placement":[2,5],"cell":[2,2]},{"placement":[4,1],"freed":true}],
//    "freed":1,"turn":1,"moveUsed":1,"star":1,"result":"playing"}
// Each swipe presses the car placed at (X, Y) at its screen point and drags 80 pixels so that it
// drives DIR, then runs until the field is quiet (at most 30 s of game time). --turn N plays the
// level as if N moves had been made before (the turn-timed bollards stand accordingly).
// The scene has its screens, so the result is what they show: "won" once the level is won, the
// loss panel on screen ("out_of_moves", "out_of_ambulance_moves", "out_of_time", "hit_robot"), or
// "playing". After the last swipe the sim waits up to 3 s for a loss sequence (a robot's) to end.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/content_loader.h"
#include "main/commands.h"
#include "platform/services/localisation.h"
#include "progress/in_memory_record.h"
#include "session/game_controller.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "scenes/headless_play.h"
#include "solver/direction.h"
#include "ui/reward_popups.h"

namespace gridlot {
namespace {

constexpr double kQuietCapSeconds = 30.0;
constexpr double kOutcomeWaitSeconds = 3.0;

int BadInput(const std::string& message) {
  std::fprintf(stderr, "gridlot sim: %s\n", message.c_str());
  return 2;
}

struct SwipeRequest {
  Vector2Int car;
  Direction direction;
};

std::optional<Direction> ParseDirection(const std::string& text) {
  for (Direction direction : {Direction::left, Direction::right, Direction::up, Direction::down}) {
    if (text == DirectionName(direction)) return direction;
  }
  return std::nullopt;
}

// "X,Y:DIR"; an error text on failure.
std::optional<std::string> ParseSwipe(const std::string& text, SwipeRequest& swipe) {
  const std::string bad = "--swipe needs X,Y:DIR with whole numbers and left, right, up or down: '" + text + "'";
  const size_t comma = text.find(',');
  const size_t colon = text.find(':');
  if (comma == std::string::npos || colon == std::string::npos || colon < comma) return bad;
  if (!ParseInt(text.substr(0, comma), swipe.car.x) || !ParseInt(text.substr(comma + 1, colon - comma - 1), swipe.car.y)) {
    return bad;
  }
  std::optional<Direction> direction = ParseDirection(text.substr(colon + 1));
  if (!direction) return bad;
  swipe.direction = *direction;
  return std::nullopt;
}

nlohmann::ordered_json Cell(Vector2Int cell) { return nlohmann::ordered_json::array({cell.x, cell.y}); }

bool IsPlacement(const Level& level, Vector2Int cell) {
  for (const MovableObjectData& placement : level.movableObjects) {
    if (placement.position == cell) return true;
  }
  return false;
}

// The loss panel on screen, else "won" once the level is won, else "playing".
std::string SimResult(const GameScene& scene) {
  const SessionScreens& screens = scene.screens;
  if (screens.outOfMove && screens.outOfMove->IsShowing()) {
    return screens.outOfMove->ambulanceFail ? "out_of_ambulance_moves" : "out_of_moves";
  }
  if (screens.outOfTime && screens.outOfTime->IsShowing()) return "out_of_time";
  if (screens.hitRobot && screens.hitRobot->IsShowing()) return "hit_robot";
  if (GameController::instance && GameController::instance->counters.isGameEnded) return "won";
  return "playing";
}

}  // namespace

int RunSim(const std::vector<std::string>& arguments) {
  const CommandLine line = CommandLine::Parse(arguments, {"--swipe", "--turn", "--assets", "--data-dir"});
  if (!line.error().empty()) return BadInput(line.error());
  if (line.positionals().size() != 1) {
    return BadInput("usage: gridlot sim LEVEL.json --swipe X,Y:DIR [--swipe ...] [--turn N] [--assets DIR]");
  }
  int start_turn = 0;
  if (std::optional<std::string> text = line.Value("--turn")) {
    if (!ParseInt(*text, start_turn) || start_turn < 0) {
      return BadInput("--turn needs a whole number of moves, 0 or more: " + *text);
    }
  }
  std::vector<SwipeRequest> swipes;
  for (const std::string& text : line.Values("--swipe")) {
    SwipeRequest swipe;
    if (std::optional<std::string> error = ParseSwipe(text, swipe)) return BadInput(*error);
    swipes.push_back(swipe);
  }

  ContentLoadResult content = ContentLoader::LoadAll(line.AssetsDir());
  if (!content) return BadInput("the content in " + line.AssetsDir() + " does not load:\n" + content.ErrorMessage());
  Result<Level> loaded = ContentLoader::LoadLevelFile(line.positionals()[0], content.Value()->levelDatabase);
  if (!loaded) return BadInput(loaded.ErrorMessage());
  const Level level = std::move(loaded).Value();
  for (const SwipeRequest& swipe : swipes) {
    if (!IsPlacement(level, swipe.car)) {
      return BadInput(line.positionals()[0] + ": no car is placed at (" + std::to_string(swipe.car.x) + ", " +
                      std::to_string(swipe.car.y) + ")");
    }
  }

  InMemoryRecord record;
  // The screens' texts; without them the terms themselves are shown (and logged as missing).
  if (Status texts = Localisation::Instance().Load(Localisation::LanguageFile(line.AssetsDir(), "en")); !texts) {
    std::fprintf(stderr, "gridlot sim: %s\n", texts.ErrorMessage().c_str());
  }
  const WithoutDailyReward levels_not_days;
  HeadlessPlay play(content.Value());
  play.withScreens = true;
  play.Boot(level);
  if (!play.StartPlay()) return BadInput(line.positionals()[0] + ": the level did not settle after the first touch");
  play.SetStartTurn(start_turn);

  nlohmann::ordered_json output;
  output["swipes"] = nlohmann::ordered_json::array();
  for (const SwipeRequest& swipe : swipes) {
    const bool accepted = play.Swipe(swipe.car, swipe.direction);
    play.RunUntilQuiet(kQuietCapSeconds);
    output["swipes"].push_back(
        {{"car", Cell(swipe.car)}, {"direction", std::string(DirectionName(swipe.direction))}, {"accepted", accepted}});
  }
  play.RunUntil([&play] { return SimResult(play.scene()) != "playing"; }, kOutcomeWaitSeconds);
  output["cars"] = nlohmann::ordered_json::array();
  for (const MovableObjectData& placement : level.movableObjects) {
    nlohmann::ordered_json car{{"placement", Cell(placement.position)}};
    if (std::optional<Vector2Int> cell = play.CarCell(placement.position)) {
      car["cell"] = Cell(*cell);
    } else {
      car["freed"] = true;
    }
    output["cars"].push_back(std::move(car));
  }
  output["freed"] = play.FreedCount();
  output["turn"] = play.Turn();
  const GameController* game = GameController::instance;
  output["moveUsed"] = game ? game->counters.moveUsed : 0;
  output["star"] = game ? game->counters.star : 0;
  output["result"] = SimResult(play.scene());
  std::printf("%s\n", output.dump().c_str());
  return 0;
}

}  // namespace gridlot
