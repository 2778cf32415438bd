// The home screen shows the level to come with its cars standing on the lot; the first touch
// starts exactly that level (its clock, its tutorial, its counters) with the cars where they
// stood, once. Played on the real game through `DriveSession`.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "main/drive_screen.h"
#include "main/drive_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "progress/data_manager.h"
#include "scenes/headless_play.h"
#include "scenes/screens/pick_outlines.h"
#include "session/game_controller.h"
#include "session/tutorial_controller.h"
#include "session/ui_touch_handler.h"
#include "solver/direction.h"
#include "support/drive_game.h"

namespace gridlot {
namespace {

using testing_drive::OpenGame;
using testing_drive::OpenGameAt;
using testing_drive::StartLevel;
using testing_drive::TemporaryFolder;

struct StandingCar {
  MovableController* car;
  Vector2Int cell;
  Vector3 position;
};

std::vector<StandingCar> CarsOnTheLot() {
  std::vector<StandingCar> cars;
  for (MovableController* car : LevelObjectsSpawner::movables)
    cars.push_back({car, car->Data.position, car->Position()});
  return cars;
}

// Every car object switched on in the scene is one of the level's: none left over from a field
// placed before.
size_t ActiveCarObjects(DriveSession& session) {
  return session.play().engine().FindObjectsOfType<MovableController>().size();
}

nlohmann::json State(DriveSession& session) { return nlohmann::json::parse(session.StateLine()); }

struct HomeCase {
  int level;  // as the caption shows it
  bool timed, tutorial;
};

class HomeScreenCars : public testing::TestWithParam<HomeCase> {};

TEST_P(HomeScreenCars, StandBehindTheHomeScreenAndTheFirstTouchPlaysThemWhereTheyStand) {
  const HomeCase c = GetParam();
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = c.level == 1 ? OpenGame(data) : OpenGameAt(data, c.level);
  ASSERT_TRUE(session);
  if (c.level == 1) ASSERT_TRUE(session->RunLines("wait 0.5\nclose DailyPremiumRewardController\nsettle").IsOk());
  GameController* game = GameController::instance;
  ASSERT_NE(game, nullptr);
  const Level* level = game->level();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->time > 0, c.timed) << level->name;
  ASSERT_TRUE(State(*session)["home"].get<bool>());

  // The home screen: every car of the level stands on its cell at full size, on the screen.
  const std::vector<StandingCar> shown = CarsOnTheLot();
  ASSERT_EQ(shown.size(), level->movableObjects.size()) << level->name;
  ASSERT_FALSE(shown.empty());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].cell, level->movableObjects[i].position);
    EXPECT_TRUE(shown[i].car->gameObject()->activeInHierarchy());
    EXPECT_EQ(shown[i].car->transform()->localScale(), Vector3::one());
    const Vector2 on_screen = session->play().ScreenPoint(shown[i].position);
    EXPECT_TRUE(on_screen.x > 0 && on_screen.y > 0 && on_screen.x < float(Screen::width()) &&
                on_screen.y < float(Screen::height()))
        << "car " << i << " at (" << on_screen.x << ", " << on_screen.y << ")";
  }
  EXPECT_EQ(ActiveCarObjects(*session), shown.size());

  // Nothing of the level runs behind the home screen: no clock, no tutorial, no move.
  const int starts_logged = DataManager::Instance().countGamePlayed;
  ASSERT_TRUE(session->RunLines("wait 3").IsOk());
  EXPECT_FALSE(game->counters.countingTime);
  EXPECT_EQ(game->counters.timeLeft, level->time);
  EXPECT_FALSE(TutorialController::Active);
  EXPECT_EQ(State(*session)["turn"], 0);

  // The first touch plays those very cars where they stand.
  StartLevel(*session);
  const double touched = session->play().GameTime();
  EXPECT_FALSE(State(*session)["home"].get<bool>());
  const std::vector<StandingCar> played = CarsOnTheLot();
  ASSERT_EQ(played.size(), shown.size());
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].car, shown[i].car) << "car " << i << " was placed again";
    EXPECT_LT((played[i].position - shown[i].position).magnitude(), 1e-4f) << "car " << i << " moved";
    EXPECT_EQ(played[i].car->transform()->localScale(), Vector3::one()) << "car " << i << " dropped in again";
  }
  EXPECT_EQ(ActiveCarObjects(*session), shown.size());
  EXPECT_EQ(DataManager::Instance().countGamePlayed, starts_logged) << "the level's start is logged once";
  EXPECT_EQ(TutorialController::Active, c.tutorial);
  if (c.timed) {
    EXPECT_TRUE(game->counters.countingTime);
    ASSERT_TRUE(session->RunLines("wait 3").IsOk());
    const double played_for = session->play().GameTime() - touched;
    EXPECT_NEAR(game->counters.timeLeft, level->time - played_for, 1.01) << "the clock runs from the touch";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, HomeScreenCars,
                         testing::Values(HomeCase{1, false, true}, HomeCase{9, false, false},
                                         HomeCase{17, true, false}));

// The replay button and the power-ups on the home screen leave the cars standing as they are:
// the level has not started. A swipe on a car as the first touch starts the level and moves
// nothing, as a touch on the bare lot does.
TEST(HomeScreenCars, TheReplayButtonAndThePowerUpsWaitForTheFirstTouch) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 9);
  ASSERT_TRUE(session);
  const std::vector<StandingCar> shown = CarsOnTheLot();
  ASSERT_FALSE(shown.empty());
  const int starts_logged = DataManager::Instance().countGamePlayed;
  ASSERT_TRUE(session
                  ->RunLines("settle\nwait 2\nset hintItemCount 2\nset destroyCarItemCount 2\n"
                             "tap replayButton\nwait 1\ntap btnHint\nwait 1\ntap btnDestroyCar\nwait 1")
                  .IsOk());
  const nlohmann::json home = State(*session);
  EXPECT_TRUE(home["home"].get<bool>());
  EXPECT_EQ(home["record"]["hintItemCount"], 2);
  EXPECT_EQ(home["record"]["destroyCarItemCount"], 2);
  EXPECT_EQ(DataManager::Instance().countGamePlayed, starts_logged);
  EXPECT_FALSE(UITouchHandler::instance->isInSelectMode);
  ASSERT_EQ(CarsOnTheLot().size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(CarsOnTheLot()[i].car, shown[i].car);
  EXPECT_FALSE(session->play().Swipe({2, 0}, Direction::up)) << "the car that would leave the lot stays";
  ASSERT_TRUE(session->RunLines("settle").IsOk());
  const nlohmann::json started = State(*session);
  EXPECT_FALSE(started["home"].get<bool>());
  EXPECT_EQ(started["turn"], 0);
  EXPECT_EQ(session->play().CarCell({2, 0}), std::optional<Vector2Int>({2, 0}));
  EXPECT_EQ(ActiveCarObjects(*session), shown.size()) << "no second set of cars";
}

// The home screen's title stands where a goal pill would: on a VIP level the goal waits for
// the first touch, then shows with the level.
TEST(HomeScreenCars, TheGoalPillShowsWhenPlayStartsNotUnderTheTitle) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 440);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->RunLines("settle").IsOk());
  const nlohmann::json home = State(*session);
  ASSERT_TRUE(home["home"].get<bool>());
  const auto has = [](const nlohmann::json& state, const std::string& text) {
    for (const auto& shown : state["texts"])
      if (shown == text) return true;
    return false;
  };
  EXPECT_TRUE(has(home, "Gridlot"));
  EXPECT_FALSE(has(home, "1/1"));
  EXPECT_FALSE(has(home, "VIP Car"));
  ASSERT_TRUE(session->RunLines("swipe 5,7:left\nsettle").IsOk());
  const nlohmann::json started = State(*session);
  EXPECT_FALSE(started["home"].get<bool>());
  EXPECT_FALSE(has(started, "Gridlot"));
  EXPECT_TRUE(has(started, "1/1"));
  EXPECT_TRUE(has(started, "VIP Car"));
}

// A win loads the next level with its cars and nothing left over; the next run's home screen
// shows that level's cars.
TEST(HomeScreenCars, AfterAWinTheNextLevelPlaysAndTheNextRunShowsItsCarsAtHome) {
  TemporaryFolder data;
  {
    std::unique_ptr<DriveSession> session = OpenGameAt(data, 2);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->RunLines("win\nsettle\nclose PopupRewardController\nwait 2\nsettle").IsOk());
    const nlohmann::json next = State(*session);
    EXPECT_EQ(next["level"], 3) << next.dump();
    EXPECT_FALSE(next["home"].get<bool>());
    const Level* level = GameController::instance->level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(next["file"], level->name);
    EXPECT_EQ(LevelObjectsSpawner::movables.size(), level->movableObjects.size());
    EXPECT_EQ(ActiveCarObjects(*session), level->movableObjects.size());
    session->Leave();
  }
  std::unique_ptr<DriveSession> again = OpenGame(data);
  ASSERT_TRUE(again);
  const nlohmann::json home = State(*again);
  EXPECT_TRUE(home["home"].get<bool>());
  EXPECT_EQ(home["level"], 3);
  const Level* level = GameController::instance->level();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(LevelObjectsSpawner::movables.size(), level->movableObjects.size());
  for (size_t i = 0; i < level->movableObjects.size(); ++i)
    EXPECT_EQ(LevelObjectsSpawner::movables[i]->Data.position, level->movableObjects[i].position);
}

// The home screen's play pill lies below the cars, on small and large lots and at three window
// sizes, so the level to come shows whole.
TEST(HomeScreenCars, ThePlayPillLeavesTheCarsInView) {
  struct Case {
    int level;
    int width, height;
  } cases[] = {{1, 1080, 1920}, {200, 1080, 1920}, {440, 1080, 1920}, {440, 540, 960}, {440, 720, 1600}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    TemporaryFolder data;
    std::unique_ptr<DriveSession> session = c.level == 1 ? OpenGame(data) : OpenGameAt(data, c.level);
    ASSERT_TRUE(session);
    Screen::SetSize(c.width, c.height);
    ASSERT_TRUE(session->RunLines("wait 0.5\nclose DailyPremiumRewardController\nsettle").IsOk());
    ASSERT_TRUE(GameController::StartStage);
    const ScreenReading screen(session->play().engine());
    const std::vector<GameObject*> pills = screen.VisibleNamed("PlayPill");
    ASSERT_EQ(pills.size(), 1u);
    // The pill breathes up to 6 % larger than laid out.
    const Rect laid = screen.ScreenRectOf(*pills[0]);
    const float grow = 0.03f;
    const Rect pill{laid.x - laid.width * grow, laid.y - laid.height * grow, laid.width * (1 + 2 * grow),
                    laid.height * (1 + 2 * grow)};
    ASSERT_FALSE(LevelObjectsSpawner::movables.empty());
    for (const MovableController* car : LevelObjectsSpawner::movables) {
      const Rect frame = PickOutlines::ScreenFrameOf(*car);
      const bool overlap = pill.x < frame.x + frame.width && frame.x < pill.x + pill.width &&
                           pill.y < frame.y + frame.height && frame.y < pill.y + pill.height;
      EXPECT_FALSE(overlap) << "the pill lies over the car placed at " << car->Data.position.x << ","
                            << car->Data.position.y;
    }
  }
}

}  // namespace
}  // namespace gridlot
