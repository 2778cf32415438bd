// The first-time feature panels (which one, its text, its hands, its flags, when it goes) and
// the scripted swipe tutorials (only the step's car, only the step's swipe).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/tutorial_database.h"
#include "field/obstacle_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/hand_pointer_controller.h"
#include "session/level_controller.h"
#include "session/tutorial_controller.h"
#include "session_fixture.h"
#include "ui/game_ui_controller.h"

namespace gridlot {
namespace {

using PanelOf = Ref<CanvasGroup> GameScreenRefs::*;
using TextOf = Ref<Text> GameScreenRefs::*;
using FlagOf = bool DataManager::*;
using SwipeDirection = TutorialInfo::SwipeDirection;

// Tests go through this table to prove that no other panel is open. A new panel has to be added
// here, or one opening by mistake would go unnoticed.
const PanelOf kPanels[] = {&GameScreenRefs::moveLeftTutorialPanel,   &GameScreenRefs::ambulanceTutorialPanel,
                           &GameScreenRefs::timeTutorialPanel,       &GameScreenRefs::vipTutorialPanel,
                           &GameScreenRefs::robotTutorialPanel,      &GameScreenRefs::redirectingArrowTutorialPanel,
                           &GameScreenRefs::redGreenBollardTutorial};
// There is one more flag than there are panels, because the move limit panel is remembered
// separately for normal play and for challenges.
const FlagOf kFlags[] = {&DataManager::didShowMoveLeftTutorialNormal,    &DataManager::didShowMoveLeftTutorialChallenge,
                         &DataManager::didShowAmbulanceTutorial,         &DataManager::didShowTimeTutorial,
                         &DataManager::didShowVIPTutorial,               &DataManager::didShowRobotTutorial,
                         &DataManager::didShowRedirectingArrowTutorial,  &DataManager::didShowRedGreenBollardTutorial};

// A panel that is not set counts as hidden. The test looks at the object's own active switch and
// not at its alpha, so a panel that is still fading out counts as shown.
bool Shown(const GameController& game, PanelOf panel) {
  const CanvasGroup* group = (game.screens().*panel).get();
  return group && group->gameObject()->activeSelf();
}

// A plain lot with one ordinary car and no feature that has a panel. Each case adds just the
// feature it is about.
LevelBuilder Lot() { return LevelBuilder({7, 9}).Car("Car1x2", {0, 6}, 0); }

// Like the two helpers below, changes its own copy and returns it, so the calls can stand inside
// the table of cases.
Level WithMoves(Level level, int moves) {
  level.maximumMove = moves;
  return level;
}
Level WithAmbulanceMoves(Level level, int moves) {
  level.maximumAmbulanceMove = moves;
  return level;
}
Level WithTime(Level level, int seconds) {
  level.time = seconds;
  return level;
}

// When a level has several features the first in order gets the panel: the move limit and the
// ambulance limit both come before the VIP car. An ambulance limit that was explained earlier
// still blocks the VIP panel instead of passing the turn on to it.
TEST(FeaturePanels, OnePanelPerLevelStartInTheirOrderEachOncePerPlayer) {
  struct Case {
    const char* name;
    GameMode mode;
    Level level;
    std::vector<FlagOf> shownBefore;
    PanelOf panel;  // null: none
    // Null for panels whose caption is not checked. Where it is set, the numbers come from the
    // level: 125 s is 2 x 60 + 5 and reads 02:05.
    TextOf text;
    std::string caption;
    // Hands are used in order: 1 means the first alone, 2 means both, as for the pair of bollards.
    int hands;
    std::vector<FlagOf> shownAfter;  // every flag set afterwards
  } cases[] = {
      {"move limit in normal play", GameMode::NormalLevel, WithMoves(Lot().Build(), 20), {},
       &GameScreenRefs::moveLeftTutorialPanel, &GameScreenRefs::moveLeftTutorialText,
       "Only 20 moves to clear this lot!", 0, {&DataManager::didShowMoveLeftTutorialNormal}},
      {"move limit met in normal play, first met in a challenge", GameMode::Challenge, WithMoves(Lot().Build(), 12),
       {&DataManager::didShowMoveLeftTutorialNormal}, &GameScreenRefs::moveLeftTutorialPanel,
       &GameScreenRefs::moveLeftTutorialText, "Only 12 moves to clear this lot!", 0,
       {&DataManager::didShowMoveLeftTutorialNormal, &DataManager::didShowMoveLeftTutorialChallenge}},
      {"move limit already met in this mode", GameMode::NormalLevel, WithMoves(Lot().Build(), 20),
       {&DataManager::didShowMoveLeftTutorialNormal}, nullptr, nullptr, "", 0,
       {&DataManager::didShowMoveLeftTutorialNormal}},
      {"move limit before the VIP car", GameMode::NormalLevel, WithMoves(Lot().Car("VIP1x2", {3, 5}, 0).Build(), 9), {},
       &GameScreenRefs::moveLeftTutorialPanel, &GameScreenRefs::moveLeftTutorialText, "Only 9 moves to clear this lot!",
       0, {&DataManager::didShowMoveLeftTutorialNormal}},
      {"ambulance limit with a VIP car", GameMode::NormalLevel,
       WithAmbulanceMoves(Lot().Car("Ambulance1x2", {3, 5}, 0).Car("VIP1x2", {5, 5}, 0).Build(), 5), {},
       &GameScreenRefs::ambulanceTutorialPanel, &GameScreenRefs::ambulanceTutorialText,
       "Get the ambulance out within 5 moves!", 1, {&DataManager::didShowAmbulanceTutorial}},
      {"ambulance limit met before: no VIP panel either", GameMode::NormalLevel,
       WithAmbulanceMoves(Lot().Car("Ambulance1x2", {3, 5}, 0).Car("VIP1x2", {5, 5}, 0).Build(), 5),
       {&DataManager::didShowAmbulanceTutorial}, nullptr, nullptr, "", 0, {&DataManager::didShowAmbulanceTutorial}},
      {"a time limit of 125 s", GameMode::NormalLevel, WithTime(Lot().Build(), 125), {},
       &GameScreenRefs::timeTutorialPanel, &GameScreenRefs::timeTutorialText, "Clear the lot in 02:05!", 0,
       {&DataManager::didShowTimeTutorial}},
      {"a VIP car", GameMode::NormalLevel, Lot().Car("VIP1x2", {3, 5}, 0).Build(), {},
       &GameScreenRefs::vipTutorialPanel, &GameScreenRefs::vipTutorialText, "Get the VIP Car out to win!", 1,
       {&DataManager::didShowVIPTutorial}},
      {"a robot", GameMode::NormalLevel, Lot().Obstacle("Robot1x1", {4, 1}, 90).Build(), {},
       &GameScreenRefs::robotTutorialPanel, nullptr, "", 1, {&DataManager::didShowRobotTutorial}},
      {"a redirecting arrow", GameMode::NormalLevel, Lot().Obstacle("Arrow1x1", {4, 2}, 0).Build(), {},
       &GameScreenRefs::redirectingArrowTutorialPanel, nullptr, "", 1, {&DataManager::didShowRedirectingArrowTutorial}},
      {"two red/green bollards", GameMode::NormalLevel,
       Lot().Obstacle("BollardGreen_3x1", {2, 2}, 0).Obstacle("BollardRed_3x1", {2, 4}, 0).Build(), {},
       &GameScreenRefs::redGreenBollardTutorial, nullptr, "", 2, {&DataManager::didShowRedGreenBollardTutorial}},
      {"a bollard that is not red/green", GameMode::NormalLevel, Lot().Obstacle("Bollard_3x1", {2, 2}, 0).Build(), {},
       nullptr, nullptr, "", 0, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SessionGame session(test.mode);
    // The flags are set before the level is played, so the session starts as it would for a player
    // who has already seen these panels.
    for (FlagOf flag : test.shownBefore) session.record().*flag = true;
    session.Play(test.level);
    GameController& game = session.controller();
    // Starting the first level opens nothing, so the panel found below can only come from the
    // direct call to ShowFeaturePanel().
    for (PanelOf panel : kPanels) ASSERT_FALSE(Shown(game, panel)) << "no panel at the first level of a run";

    EXPECT_EQ(game.ShowFeaturePanel(), test.panel != nullptr);
    // Compares all panels with the expected one, which catches a wrong panel as well as a missing
    // one. With a null expectation, all must be hidden.
    for (PanelOf panel : kPanels) EXPECT_EQ(Shown(game, panel), panel == test.panel);
    if (test.text) EXPECT_EQ((game.screens().*test.text)->text, test.caption);
    EXPECT_EQ(game.screens().handPointerController->IsShown(), test.hands >= 1);
    EXPECT_EQ(game.screens().handPointerController2->IsShown(), test.hands >= 2);
    // Flags that should stay false matter too. In the lot with 9 moves and a VIP car just the move
    // limit's flag is set, so the VIP panel is still to come on a later level.
    for (FlagOf flag : kFlags) {
      const bool expected = std::find(test.shownAfter.begin(), test.shownAfter.end(), flag) != test.shownAfter.end();
      EXPECT_EQ(session.record().*flag, expected);
    }
  }
}

TEST(FeaturePanels, TheHandPointsAboveTheObjectItExplains) {
  SessionGame session;
  session.Play(WithAmbulanceMoves(Lot().Car("Ambulance1x2", {3, 5}, 0).Build(), 5));
  ASSERT_TRUE(session.controller().ShowFeaturePanel());
  const Vector3 hand = session.controller().screens().handPointerController->transform()->position();
  const Vector3 ambulance = session.game.Car({3, 5})->Position();
  EXPECT_NEAR(hand.x, ambulance.x, 1e-4);
  // The hand floats 2.5 units above the ambulance in the world and shares its x and z.
  EXPECT_NEAR(hand.y, ambulance.y + 2.5f, 1e-4);
  EXPECT_NEAR(hand.z, ambulance.z, 1e-4);
}

TEST_F(SessionTest, APanelComesWithTheNextLevelAndGoesAfterSixSecondsOrAtTheFirstSwipe) {
  Play(WithTime(Lot().Build(), 30));
  // The first level of a run shows no panel, so the test has to move on once to see it.
  controller().SkipLevel();
  ASSERT_TRUE(game.RunUntil([&] { return Shown(controller(), &GameScreenRefs::timeTutorialPanel); }, 10))
      << "the transition start shows it";
  ASSERT_TRUE(game.RunUntil([] { return UITouchHandler::Enabled; }, 1));
  // The clock starts when touches are accepted again, not when the panel first appears during the
  // transition. The stay and the fade are both counted from here.
  const double shownAt = game.GameTime();
  EXPECT_TRUE(record().didShowTimeTutorial);
  ASSERT_TRUE(game.RunUntil([&] { return !Shown(controller(), &GameScreenRefs::timeTutorialPanel); }, 8));
  EXPECT_NEAR(game.GameTime() - shownAt, GameController::kFeaturePanelSeconds + GameController::kPanelFadeSeconds, 0.1);

  // The level after this also comes through a transition, but the flag set by the first showing
  // now keeps the panel away.
  controller().SkipLevel();
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isFinishingLevel && UITouchHandler::Enabled; }, 10));
  EXPECT_FALSE(Shown(controller(), &GameScreenRefs::timeTutorialPanel)) << "shown once per player";
}

TEST(FeaturePanels, TheFirstSwipeDismissesAVisiblePanelAndItsHands) {
  SessionGame session;
  session.Play(Lot().Car("VIP1x2", {3, 5}, 0).Build());
  GameController& game = session.controller();
  game.SkipLevel();
  ASSERT_TRUE(session.game.RunUntil([&] { return Shown(game, &GameScreenRefs::vipTutorialPanel); }, 10));
  ASSERT_TRUE(session.game.RunUntil([] { return UITouchHandler::Enabled; }, 2));
  ASSERT_TRUE(game.screens().handPointerController->IsShown());
  // The swiped car is the ordinary one and not the VIP car under the hand, so the panel does not
  // wait for the car it talks about.
  ASSERT_TRUE(session.game.Swipe({0, 6}, Direction::up));
  EXPECT_FALSE(game.screens().handPointerController->IsShown()) << "the hands go as the fade starts";
  // The panel stays active while it fades, so it is checked just after the fade has ended.
  session.game.Advance(GameController::kPanelFadeSeconds + 0.05);
  EXPECT_FALSE(Shown(game, &GameScreenRefs::vipTutorialPanel));
}

TEST(ScriptedTutorial, SwipesAreClassifiedByTheirLongerAxis) {
  struct Case {
    Vector2 swipe;  // press minus pointer, screen pixels (y up)
    SwipeDirection direction;
  } cases[] = {
      {{80, 5}, SwipeDirection::Left},   // the finger went left
      {{-80, 30}, SwipeDirection::Right},
      {{5, 80}, SwipeDirection::Down},   // the finger went down
      {{-30, -80}, SwipeDirection::Top},
      {{60, 60}, SwipeDirection::Down},  // a tie counts as vertical
  };
  // The vector runs from the pointer back to the press, so its signs are the reverse of the
  // finger's motion. For (-80, 30) the x part is longer and negative, which means the finger went
  // right.
  for (const Case& test : cases) EXPECT_EQ(TutorialController::Classify(test.swipe), test.direction);
}

// RunFor takes the two ends of the car on the screen and picks the start so that the pointer moves
// the way the step asks, even when that is backwards for the car.
TEST(ScriptedTutorial, ThePointerRunsAlongTheCarInTheStepsDirection) {
  const Vector2 front{300, 500}, back{200, 500};  // a car facing right on the screen
  struct Case {
    SwipeDirection direction;
    Vector2 from, to;
  } cases[] = {
      {SwipeDirection::Right, back, front},
      {SwipeDirection::Left, front, back},
  };
  for (const Case& test : cases) {
    // For Left the pointer starts at the front, x 300, and ends at the back, x 200. Right swaps
    // the two ends.
    const TutorialController::PointerRun run = TutorialController::RunFor(front, back, test.direction);
    EXPECT_EQ(run.from, test.from);
    EXPECT_EQ(run.to, test.to);
  }
  const Vector2 up{250, 600}, down{250, 400};  // a car facing up
  // With y pointing up, a Down run starts at the higher end, y 600, and a Top run at the lower
  // one, y 400.
  EXPECT_EQ(TutorialController::RunFor(up, down, SwipeDirection::Down).from, up);
  EXPECT_EQ(TutorialController::RunFor(up, down, SwipeDirection::Top).from, down);
}

TEST(ScriptedTutorial, OnlyTheStepsCarAndSwipeAreAcceptedUntilTheLastStep) {
  SessionGame session;
  // Car 0 lies east–west in row 3; car 1 faces north in column 0.
  const Level& level = session.game.Keep(LevelBuilder({6, 8}).Car("Car1x2", {3, 3}, 90).Car("Car1x2", {0, 6}, 0).Build());
  TutorialDatabase database;
  // The entry points at the very level that is booted. The numbers in the steps follow the order
  // in which the cars were added to the builder: 0 is the car in row 3, 1 the car in column 0.
  database.tutorials.push_back({&level, {{0, SwipeDirection::Left}, {1, SwipeDirection::Top}}});
  session.game.Boot(level);
  // The database has to be in place before StartPlay(), because the tutorial is expected to be
  // active as soon as play starts.
  TutorialController::instance->database = &database;
  ASSERT_TRUE(session.game.play().StartPlay());
  MovableController* first = session.game.Car({3, 3});
  MovableController* second = session.game.Car({0, 6});
  ASSERT_TRUE(TutorialController::Active);
  EXPECT_EQ(TutorialController::CurrentStepId, 0);
  EXPECT_TRUE(first->IsInteractable);
  EXPECT_FALSE(second->IsInteractable) << "only the step's car takes touches";
  EXPECT_FALSE(session.screens().gameUI->canvasGroup->interactable) << "nor does the HUD";
  EXPECT_TRUE(TutorialController::instance->tutorialCanvas->gameObject()->activeSelf());
  session.game.Advance(0.6);
  EXPECT_NEAR(TutorialController::instance->pointerImage->color.a, 1.0f, 0.05) << "the pointer fades in";

  EXPECT_FALSE(session.game.Swipe({0, 6}, Direction::up)) << "another car";
  // The drag is about 80.6 pixels long, well past the length a swipe needs, so it is refused for
  // its direction: the step asks for Left.
  EXPECT_FALSE(session.game.Drag({3, 3}, {80, -10})) << "a swipe mostly to the right";
  session.game.RunUntilQuiet();
  EXPECT_EQ(session.game.CarCell({3, 3}), (Vector2Int{3, 3})) << "the car has not moved";
  EXPECT_EQ(TutorialController::CurrentStepId, 0);

  ASSERT_TRUE(session.game.Swipe({3, 3}, Direction::left)) << "the step's swipe";
  // The step moves on as soon as the swipe is accepted. The next car becomes touchable a little
  // later, hence the wait below.
  EXPECT_EQ(TutorialController::CurrentStepId, 1);
  ASSERT_TRUE(session.game.RunUntil([&] { return second->IsInteractable; }, 1)) << "the next step's car";
  ASSERT_TRUE(session.game.Swipe({0, 6}, Direction::up));
  EXPECT_FALSE(TutorialController::Active);
  // -1 marks that no step is running, since 0 is a real step.
  EXPECT_EQ(TutorialController::CurrentStepId, -1);
  EXPECT_TRUE(session.screens().gameUI->canvasGroup->interactable) << "the HUD takes presses again at once";
  // The HUD is free at once, but the tutorial canvas needs a moment before it is switched off.
  session.game.Advance(0.6);
  EXPECT_FALSE(TutorialController::instance->tutorialCanvas->gameObject()->activeSelf());
}

// Does one of two steps, then compares a replay with a fresh load of the level.
TEST_F(SessionTest, AReplayDoesNotRestartTheTutorialButTheNextLoadDoes) {
  const Level& level = game.Keep(LevelBuilder({6, 8}).Car("Car1x2", {1, 5}, 0).Car("Car1x2", {4, 5}, 0).Build());
  TutorialDatabase database;
  database.tutorials.push_back({&level, {{0, SwipeDirection::Top}, {1, SwipeDirection::Top}}});
  game.Boot(level);
  TutorialController::instance->database = &database;
  ASSERT_TRUE(game.play().StartPlay());
  ASSERT_TRUE(game.Swipe({1, 5}, Direction::up));
  ASSERT_EQ(TutorialController::CurrentStepId, 1);
  controller().ReplayLevel();
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isReplaying; }, 10));
  // The replay puts the cars back but leaves the step where it was, neither returning to 0 nor
  // going on.
  EXPECT_EQ(TutorialController::CurrentStepId, 1);
  controller().SkipLevel();
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isFinishingLevel && UITouchHandler::Enabled; }, 10));
  EXPECT_EQ(TutorialController::CurrentStepId, 0) << "a load starts the tutorial from its first step";
}

}  // namespace
}  // namespace gridlot
