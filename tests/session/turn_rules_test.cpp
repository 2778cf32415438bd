// Move admission with the move and ambulance limits and their continue offers, the countdown,
// giving up with its analytics, the robot-hit sequence and a win counted once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "field/camera_controller.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/screen.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "session/level_controller.h"
#include "session_fixture.h"
#include "ui/game_ui_controller.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "ui/popup_win_controller.h"

namespace gridlot {
namespace {

// The car covers rows 4 and 5 of column 2, so with cones in rows 3 and 6 it has no free cell in
// front or behind. A bump leaves it at this cell, which is why the tests can go on addressing it
// by kBoxed after many swipes.
constexpr Vector2Int kBoxed{2, 4};      // a car between two cones: every swipe counts and bumps
constexpr Vector2Int kAmbulance{4, 4};  // an ambulance with a clear way north

// Hands back the builder instead of a finished level, so a test can still add an ambulance or a
// move limit before Build().
LevelBuilder BoxedCar() {
  return LevelBuilder({6, 8}).Car("Car1x2", kBoxed, 0).Obstacle("Cone1x1", {2, 3}, 0).Obstacle("Cone1x1", {2, 6}, 0);
}

// Even numbers swipe down and odd ones up, so a loop from 0 starts with the cone in row 6 and then
// goes back and forth.
Direction Alternate(int swipe) { return swipe % 2 ? Direction::up : Direction::down; }

struct TurnRulesTest : SessionTest {
  // Swipes the boxed car `count` times; each must be accepted.
  void SwipeBoxed(int count) {
    // A fatal gtest assertion needs a void function and leaves just this helper, so the calling
    // test carries on after a failure. The streamed number tells which swipe was refused.
    for (int swipe = 0; swipe < count; ++swipe) ASSERT_TRUE(SwipeAndSettle(kBoxed, Alternate(swipe))) << swipe;
  }
  // Takes the offer's play-on path. The half second covers both delays in turn: 0.1 s for the
  // reward and 0.17 s for the hiding panel make 0.27 s.
  void WatchVideo(SecondChancePanelController* panel) {
    panel->OnWatchVideoClicked();
    game.Advance(0.5);  // the reward arrives 0.1 s later; the panel hides in 0.17 s
  }
};

// Each case uses up a limit with accepted swipes, then makes one more and checks which offer
// opens. With both limits at 5 the sixth swipe breaks both, and the move limit's offer has to win.
TEST(TurnRules, TheFirstSwipePastALimitOpensItsOfferAndTheMoveLimitComesFirst) {
  struct Case {
    const char* name;
    int maximumMove;
    int maximumAmbulanceMove;
    bool ambulance;
    bool freeTheAmbulanceFirst;
    // Counts swipes of the boxed car alone. In the last case the ambulance's own swipe takes one
    // of the 8 moves, which leaves 7.
    int acceptedBoxedSwipes;  // before the refused one
    bool ambulanceOffer;      // which offer the refused swipe opens
  } cases[] = {
      {"move limit of 10", 10, kDefaultMoveLimit, false, false, 10, false},
      {"ambulance limit of 5 while it is on the lot", kDefaultMoveLimit, 5, true, false, 5, true},
      {"both limits used up: the move limit's offer", 5, 5, true, false, 5, false},
      {"ambulance gone: only the move limit counts", 8, 5, true, true, 7, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new session for each case keeps counters and panel flags of one case out of the next.
    SessionGame session;
    GameHarness& caseGame = session.game;
    LevelBuilder builder = BoxedCar();
    if (test.ambulance) builder.Car("Ambulance1x2", kAmbulance, 0);
    Level level = builder.MaximumMove(test.maximumMove).Build();
    level.maximumAmbulanceMove = test.maximumAmbulanceMove;
    caseGame.Play(caseGame.Keep(level));
    GameController& game = *GameController::instance;
    // Once the ambulance has left, its limit of 5 must no longer stop anything. The 7 boxed swipes
    // that follow go past that limit and are still accepted.
    if (test.freeTheAmbulanceFirst) {
      ASSERT_TRUE(caseGame.Swipe(kAmbulance, Direction::up));
      caseGame.RunUntil([&] { return !game.CheckHavingAmbulance(); }, 5);
    }
    for (int swipe = 0; swipe < test.acceptedBoxedSwipes; ++swipe) {
      ASSERT_TRUE(caseGame.Swipe(kBoxed, Alternate(swipe))) << "swipe " << swipe + 1;
      caseGame.RunUntilQuiet();
    }
    OutOfMovePanelController* offer = caseGame.play().scene().screens.outOfMove;
    // Using the last allowed move does not open an offer by itself; it takes the refused swipe
    // below.
    EXPECT_FALSE(offer->IsShowing());
    EXPECT_FALSE(caseGame.Swipe(kBoxed, Alternate(test.acceptedBoxedSwipes))) << "the swipe past the limit is refused";
    caseGame.RunUntilQuiet();
    EXPECT_TRUE(offer->IsShowing());
    EXPECT_EQ(offer->ambulanceFail, test.ambulanceOffer);
    // The two flags exclude each other: the offer that opened has its flag set and the other stays
    // false.
    EXPECT_EQ(game.counters.didShowOutOfMoveAmbulancePanel, test.ambulanceOffer);
    EXPECT_EQ(game.counters.didShowOutOfMovePanel, !test.ambulanceOffer);
    // An ambulance offer gives the level's whole ambulance limit again, here \"+ 5 moves\", while
    // a move offer gives the fixed bonus whatever the level's limit is.
    const int bonus = test.ambulanceOffer ? test.maximumAmbulanceMove : GameController::kMoveContinueBonus;
    EXPECT_EQ(offer->txtExtraMove->text, "+ " + std::to_string(bonus) + " moves");
    EXPECT_EQ(caseGame.CarCell(kBoxed), kBoxed) << "the refused car stays";
  }
}

// Follows two counts that part at the video: moveUsed is measured against the limit and is
// lowered, while the turn number keeps rising.
TEST_F(TurnRulesTest, AMoveLimitVideoGivesFourMovesAndTheTurnCountsOn) {
  Play(BoxedCar().MaximumMove(10).Build());
  SwipeBoxed(10);
  EXPECT_EQ(game.Turn(), 10);
  EXPECT_FALSE(SwipeAndSettle(kBoxed, Direction::up)) << "the eleventh swipe";
  OutOfMovePanelController* offer = screens().outOfMove;
  ASSERT_TRUE(offer->IsShowing());

  WatchVideo(offer);
  EXPECT_FALSE(offer->IsShowing());
  // The video takes four off the ten used moves. With the limit still at 10, 10 - 6 leaves exactly
  // four more swipes.
  EXPECT_EQ(controller().counters.moveUsed, 6);
  EXPECT_EQ(game.Turn(), 10);
  // Turns 11 to 14 are the four bonus moves. They bring moveUsed from 6 back to 10, so the swipe
  // after the loop is refused like the eleventh was.
  for (int turn = 11; turn <= 14; ++turn) {
    ASSERT_TRUE(SwipeAndSettle(kBoxed, Alternate(turn)));
    EXPECT_EQ(game.Turn(), turn);
  }
  EXPECT_FALSE(SwipeAndSettle(kBoxed, Direction::up)) << "the offer repeats once the bonus is used";
  EXPECT_TRUE(offer->IsShowing());
}

TEST_F(TurnRulesTest, AnAmbulanceVideoGivesItsLimitAgainAndAGoneAmbulanceNoLongerCounts) {
  Level level = BoxedCar().Car("Ambulance1x2", kAmbulance, 0).Build();
  level.maximumAmbulanceMove = 5;
  Play(level);
  SwipeBoxed(5);
  // The ambulance has not moved yet. Moves of the boxed car use up its allowance all the same.
  EXPECT_EQ(controller().counters.ambulanceMoveLeft, 0);
  EXPECT_FALSE(SwipeAndSettle(kBoxed, Direction::up));
  OutOfMovePanelController* offer = screens().outOfMove;
  ASSERT_TRUE(offer->IsShowing());
  ASSERT_TRUE(offer->ambulanceFail);

  WatchVideo(offer);
  // The allowance is set to the full 5 again, not to the four moves that the move limit's offer
  // gives.
  EXPECT_EQ(controller().counters.ambulanceMoveLeft, 5);
  ASSERT_TRUE(game.Swipe(kAmbulance, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return !controller().CheckHavingAmbulance(); }, 5));
  // Counting from 5, the ambulance's own swipe leaves 4 and these six take it to -2. A negative
  // count must not refuse a swipe or open the offer when no ambulance is on the lot.
  SwipeBoxed(6);  // beyond the ambulance's moves: it has left
  EXPECT_LT(controller().counters.ambulanceMoveLeft, 0) << "every accepted move counts down";
  EXPECT_FALSE(offer->IsShowing());
}

TEST_F(TurnRulesTest, TheCountdownOpensTheTimeOfferAndItsVideoAddsAMinute) {
  Level level = BoxedCar().Build();
  level.time = 30;
  Play(level);
  ASSERT_TRUE(controller().counters.countingTime);
  // Jumps to the last second instead of playing through 30. Clearing tick as well starts that
  // second from its beginning, which the 0.9 s and 0.15 s steps below depend on.
  controller().counters.timeLeft = 1;
  controller().counters.tick = 0;
  OutOfTimePanelController* offer = screens().outOfTime;

  // The two steps bracket the one-second mark: at 0.9 s nothing may have changed, and at 1.05 s
  // the offer must be open.
  game.Advance(0.9);
  EXPECT_FALSE(offer->IsShowing());
  EXPECT_EQ(controller().counters.timeLeft, 1);
  game.Advance(0.15);
  EXPECT_TRUE(offer->IsShowing()) << "one second after timeLeft 1";
  EXPECT_EQ(controller().counters.timeLeft, 0);
  EXPECT_FALSE(controller().counters.countingTime);
  EXPECT_EQ(screens().gameUI->txtTime->text, "00:00");

  offer->OnWatchVideoClicked();
  // Stops at the first frame in which the clock counts again, so the value read next is the full
  // 60 before a second has gone.
  ASSERT_TRUE(game.RunUntil([&] { return controller().counters.countingTime; }, 1));
  EXPECT_EQ(controller().counters.timeLeft, 60);
  game.Advance(1.05);
  EXPECT_EQ(controller().counters.timeLeft, 59) << "the countdown runs again";
  EXPECT_EQ(screens().gameUI->txtTime->text, "00:59");
}

// A robot walking south down column 2 meets a car driven north up the same column.
Level RobotLevel() {
  // The car fills rows 7 and 8, the last two of the nine, so backing out takes it straight to the
  // south road. The time limit of 60 lets the tests see the countdown stop and resume.
  Level level = LevelBuilder({5, 9}).Obstacle("Robot1x1", {2, 1}, 180).Car("Car1x2", {2, 7}, 0).Build();
  level.time = 60;
  return level;
}

// Walks through the hit in order: the robot stops, turns and strikes, the car is knocked loose,
// the offer opens, and the video puts both back in motion. Times are measured from the frame in
// which the robot stops.
TEST_F(TurnRulesTest, ARobotTurnsStrikesKnocksTheCarAndThenOffersTheVideo) {
  Play(RobotLevel());
  ObstacleController* robot = game.ObstacleAt({2, 1});
  MovableController* car = game.Car({2, 7});
  ASSERT_TRUE(game.Swipe({2, 7}, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return !robot->robotMoving; }, 5)) << "the robot stops at the hit";
  const double hit = game.GameTime();
  // The car's body is held by FreezeAll until the strike lands, so a change of constraints marks
  // the moment of the knock.
  ASSERT_TRUE(game.RunUntil([&] { return car->rb->constraints() != RigidbodyConstraints::FreezeAll; }, 3));
  const double knocked = game.GameTime() - hit;
  // The knock comes after the turn and the strike added together. The small margins on both sides
  // allow for checks that happen once per frame.
  EXPECT_GE(knocked, GameController::kRobotTurnSeconds + GameController::kRobotStrikeSeconds - 0.02);
  EXPECT_LE(knocked, GameController::kRobotTurnSeconds + GameController::kRobotStrikeSeconds + 0.1);

  HitRobotPanelController* offer = screens().hitRobot;
  ASSERT_TRUE(game.RunUntil([&] { return offer->IsShowing(); }, 5));
  const double shown = game.GameTime() - hit;
  EXPECT_GE(shown, knocked + GameController::kRobotAfterAttackSeconds - 0.02) << "0.5 s after the attack clip";
  EXPECT_FALSE(controller().counters.countingTime) << "the hit stops the countdown";
  // Kept for the last check. This video must not add time the way the time offer's video does, so
  // the clock may afterwards show this value or less.
  const int timeAtOffer = controller().counters.timeLeft;

  offer->OnWatchVideoClicked();
  ASSERT_TRUE(game.RunUntil([&] { return robot->robotMoving; }, 1)) << "the robot walks on after the video";
  EXPECT_EQ(car->rb->constraints(), RigidbodyConstraints::FreezeAll) << "the car has recovered";
  EXPECT_TRUE(car->isMoving) << "and drives back";
  EXPECT_TRUE(controller().counters.countingTime) << "a timed level goes on against the clock";
  ASSERT_TRUE(game.RunUntil([&] { return game.FreedCount() == 1; }, 10)) << "it backs out onto the south road";
  EXPECT_LE(controller().counters.timeLeft, timeAtOffer);
}

// A robot's strike shows the crash: the car flashes, sparks fly and the view shakes, and the
// knocked car stays in sight (tilted, off the ground) until the continue panel asks.
TEST_F(TurnRulesTest, ARobotHitShowsTheCrashAndTheKnockedCarStaysInView) {
  Play(RobotLevel());
  MovableController* car = game.Car({2, 7});
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->hitParticle, nullptr);
  ASSERT_NE(CameraController::instance, nullptr);
  Transform* view = CameraController::instance->transform();
  // The resting view and the car's own colour are read before the swipe, since the peaks below are
  // measured against them.
  const Vector3 rest = view->position();
  const Color own = car->movableRenderer->material()->color();
  ASSERT_TRUE(game.Swipe({2, 7}, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return car->rb->constraints() != RigidbodyConstraints::FreezeAll; }, 5)) << "knocked";
  // Taken at the moment of the knock, so the height and distance below leave out the drive up to
  // the robot.
  const Vector3 struck = car->Position();
  float lightest = 0, farthest = 0, highest = 0, tilted = 0;
  bool sparks = false;
  int frames = 0;
  HitRobotPanelController* offer = screens().hitRobot;
  // The flash, the shake and the sparks pass quickly, so the loop samples them frame by frame and
  // keeps the largest value. The cap of 240 frames ends the loop if the panel does not open.
  while (!offer->IsShowing() && frames < 240) {
    game.Frame();
    ++frames;
    const Color now = car->movableRenderer->material()->color();
    // Compares the sum of the three channels with the car's own colour. As the maximum starts at
    // 0, a darker frame does not count as a flash.
    lightest = std::max(lightest, (now.r + now.g + now.b) - (own.r + own.g + own.b));
    farthest = std::max(farthest, (view->position() - rest).magnitude());
    highest = std::max(highest, car->Position().y - struck.y);
    // Angle in degrees between the car's up axis and the world's: 0 when it stands level, 90 when
    // it lies on its side.
    tilted = std::max(tilted, Vector3::Angle(car->Rotation() * Vector3::up(), Vector3::up()));
    sparks = sparks || car->hitParticle->IsAlive();
    const Vector2 seen = game.play().ScreenPoint(car->Position());
    ASSERT_TRUE(seen.x > 0 && seen.x < float(Screen::width()) && seen.y > 0 && seen.y < float(Screen::height()))
        << "the knocked car left the screen at frame " << frames << ": " << seen.x << "," << seen.y;
  }
  ASSERT_LT(frames, 240) << "the continue panel opens";
  EXPECT_GT(lightest, 0.2f) << "the body flashed";
  EXPECT_GT(farthest, 0.02f) << "the view shook";
  EXPECT_TRUE(sparks) << "sparks where the robot struck";
  EXPECT_GT(highest, 0.2f) << "the car was thrown up";
  EXPECT_GT(tilted, 10.0f) << "the car was knocked over";
  EXPECT_LT((car->Position() - struck).magnitude(), 3.0f) << "near where it was struck";
}

// Gives up from whichever offer a trigger opens, and reads the loss event and the replay.
TEST(TurnRules, GivingUpSendsTheLossEventOfTheModeAndReplaysTheLevel) {
  using Trigger = std::function<SecondChancePanelController*(GameHarness&)>;
  // Meant for levels that allow one move: the first swipe uses it and the second is refused, which
  // opens the offer. The same trigger serves the move limit and the ambulance limit.
  const Trigger outOfMoves = [](GameHarness& game) -> SecondChancePanelController* {
    game.Swipe(kBoxed, Direction::up);
    game.RunUntilQuiet();
    game.Swipe(kBoxed, Direction::down);
    game.RunUntilQuiet();
    return game.play().scene().screens.outOfMove;
  };
  // Cuts the countdown to its last second and runs 1.1 s, just past its end.
  const Trigger outOfTime = [](GameHarness& game) -> SecondChancePanelController* {
    GameController::instance->counters.timeLeft = 1;
    game.Advance(1.1);
    return game.play().scene().screens.outOfTime;
  };
  const Trigger robotHit = [](GameHarness& game) -> SecondChancePanelController* {
    game.Swipe({2, 7}, Direction::up);
    HitRobotPanelController* panel = game.play().scene().screens.hitRobot;
    game.RunUntil([panel] { return panel->IsShowing(); }, 5);
    return panel;
  };
  // The lists are compared as vectors, so order matters as well as content. The ambulance list has
  // win before special_level, while the challenge list has them the other way round.
  const std::vector<std::string> normalParameters = {"level",       "win",          "star_earned",
                                                     "hint_used",   "destroycar_used", "total_play_time"};
  const std::vector<std::string> challengeParameters = {"challenge", "special_level", "win", "move_left",
                                                        "hint_used", "destroycar_used", "total_play_time",
                                                        "is_challenge_easy"};
  const std::vector<std::string> ambulanceParameters = {"challenge",  "win", "special_level", "move_left",
                                                        "ambulance_move_left", "hint_used", "destroycar_used",
                                                        "total_play_time", "is_challenge_easy"};
  Level movesLevel = BoxedCar().MaximumMove(1).Build();
  // One accepted swipe uses up the ambulance's single move but just one of the 20 general moves,
  // so the event reports a move_left of 19.
  Level ambulanceLevel = BoxedCar().Car("Ambulance1x2", kAmbulance, 0).MaximumMove(20).Build();
  ambulanceLevel.maximumAmbulanceMove = 1;
  Level timeLevel = BoxedCar().Build();
  timeLevel.time = 30;
  struct Case {
    const char* name;
    GameMode mode;
    const Level* level;
    Trigger trigger;
    std::string event;
    std::vector<std::string> parameters;
    // \"(absent)\" is the expected result of Parameter() when the event does not carry the name,
    // as for move_left in normal play.
    std::string moveLeft;
  } cases[] = {
      {"normal, moves", GameMode::NormalLevel, &movesLevel, outOfMoves, "game_end", normalParameters, "(absent)"},
      {"normal, time", GameMode::NormalLevel, &timeLevel, outOfTime, "game_end", normalParameters, "(absent)"},
      {"challenge, moves", GameMode::Challenge, &movesLevel, outOfMoves, "challenge_end", challengeParameters, "0"},
      {"easy challenge, time", GameMode::ChallengeEasy, &timeLevel, outOfTime, "challenge_end", challengeParameters,
       "0"},
      {"challenge, ambulance moves", GameMode::Challenge, &ambulanceLevel, outOfMoves, "challenge_end",
       ambulanceParameters, "19"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SessionGame session(test.mode);
    GameHarness& caseGame = session.game;
    caseGame.Play(*test.level);
    SecondChancePanelController* offer = test.trigger(caseGame);
    ASSERT_TRUE(offer->IsShowing());
    // On these panels OnContinueClicked gives the level up, while OnWatchVideoClicked is the way
    // to play on. The loss event is read right after the call, before the replay has run.
    offer->OnContinueClicked();
    const auto losses = session.Events(test.event);
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(ParameterNames(losses[0]), test.parameters);
    EXPECT_EQ(Parameter(losses[0], "win"), "False");
    EXPECT_EQ(Parameter(losses[0], "move_left"), test.moveLeft);
    if (test.mode == GameMode::ChallengeEasy) EXPECT_EQ(Parameter(losses[0], "is_challenge_easy"), "True");
    // Giving up starts a replay that takes several frames. The state below is checked once it has
    // ended, with 0.3 s more for the panel to go.
    ASSERT_TRUE(caseGame.RunUntil([] { return !LevelController::isReplaying; }, 10));
    caseGame.Advance(0.3);
    EXPECT_FALSE(offer->IsShowing());
    EXPECT_EQ(GameController::instance->counters.moveUsed, 0);
    EXPECT_FALSE(GameController::instance->counters.didShowOutOfMovePanel);
    EXPECT_EQ(caseGame.CarCell(kBoxed), kBoxed) << "the cars are back at their places";
    // A timed level starts its clock over from the full limit, 30 here, instead of going on from
    // the 0 at which it was lost.
    if (test.level->time > 0) {
      EXPECT_EQ(GameController::instance->counters.timeLeft, test.level->time);
      EXPECT_TRUE(GameController::instance->counters.countingTime);
    }
  }
}

TEST_F(TurnRulesTest, GivingUpAfterARobotHitRecoversTheCarAndReplays) {
  Play(RobotLevel());
  ObstacleController* robot = game.ObstacleAt({2, 1});
  MovableController* car = game.Car({2, 7});
  ASSERT_TRUE(game.Swipe({2, 7}, Direction::up));
  HitRobotPanelController* offer = screens().hitRobot;
  ASSERT_TRUE(game.RunUntil([&] { return offer->IsShowing(); }, 5));
  offer->OnContinueClicked();
  // The car is held again as soon as the player gives up, before the replay has run a frame.
  EXPECT_EQ(car->rb->constraints(), RigidbodyConstraints::FreezeAll);
  ASSERT_EQ(Events("game_end").size(), 1u);
  EXPECT_EQ(Parameter(Events("game_end")[0], "win"), "False");
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isReplaying; }, 10));
  // The robot pointer was taken before the hit, so this check relies on the replay keeping the
  // same robot object.
  EXPECT_TRUE(robot->robotMoving) << "robots walk again once the replay is over";
  EXPECT_EQ(game.CarCell({2, 7}), (Vector2Int{2, 7}));
}

TEST_F(TurnRulesTest, AGoalWinIsCountedOnceAndLeavesTheOtherCars) {
  // Free one Car1x3 (kind 1); a Car1x2 freed first does not count.
  Level level =
      LevelBuilder({6, 8}).Car("Car1x2", {0, 5}, 0).Car("Car1x3", {2, 4}, 0).Car("Car1x3", {4, 4}, 0).Car("Car1x2", {5, 5}, 0).Build();
  level.specificCarTypeIndex = 1;
  // One freed car of the goal kind wins. The lot holds two of them, so a second one can arrive
  // after the win.
  level.specificCarTypeCount = 1;
  Play(level);
  ASSERT_TRUE(SwipeAndSettle({0, 5}, Direction::up));
  EXPECT_FALSE(controller().counters.isGameEnded) << "a car of another kind";
  // Both goal cars are sent off without a pause, so the second is already driving when the first
  // one wins.
  ASSERT_TRUE(game.Swipe({2, 4}, Direction::up));
  ASSERT_TRUE(game.Swipe({4, 4}, Direction::up));
  // The second car may be finishing or already removed, and Car() then gives null. Either one
  // means it has got as far as it needs to for a double win to show.
  ASSERT_TRUE(game.RunUntil([&] { return game.Car({4, 4}) == nullptr || game.Car({4, 4})->IsFinishing; }, 5));
  EXPECT_TRUE(controller().counters.isGameEnded);
  game.Advance(0.5);
  EXPECT_EQ(Events("game_end").size(), 1u) << "the second goal car does not win again";
  EXPECT_EQ(Parameter(Events("game_end")[0], "win"), "True");
  EXPECT_FALSE(controller().counters.countingTime);
  EXPECT_EQ(services.feedback.Count(SessionSound::Fireworks), 1);
  PopupWinController* popup = screens().win;
  // Half a second has been run since the win, so the popup is still waiting. It must then open
  // within one more second.
  EXPECT_FALSE(popup->IsShowing()) << "the popup waits a second";
  ASSERT_TRUE(game.RunUntil([&] { return popup->IsShowing(); }, 1.0));
  EXPECT_NE(game.Car({5, 5}), nullptr) << "the remaining car stays on the lot";
}

// The goal here is an empty lot. Both cars leave side by side, so the check for the last car could
// succeed for each of them, yet a single win event may be sent.
TEST_F(TurnRulesTest, AnEmptyLotWinsOnceEvenWhenTheLastCarsLeaveTogether) {
  Play(LevelBuilder({6, 8}).Car("Car1x2", {1, 5}, 0).Car("Car1x2", {4, 5}, 0).Build());
  ASSERT_TRUE(game.Swipe({1, 5}, Direction::up));
  ASSERT_TRUE(game.Swipe({4, 5}, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return LevelObjectsSpawner::IsMovablesEmpty(); }, 10));
  game.Advance(0.5);
  ASSERT_EQ(Events("game_end").size(), 1u);
  EXPECT_EQ(Parameter(Events("game_end")[0], "star_earned"), std::to_string(controller().counters.star));
  EXPECT_TRUE(controller().counters.isGameEnded);
  // Both cars count as freed although the win is reported once.
  EXPECT_EQ(controller().counters.carFreed, 2);
}

}  // namespace
}  // namespace gridlot
