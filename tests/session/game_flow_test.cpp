// The game flow: level choice and its draws past the end of the list, the after-win flow, the
// level-start analytics, replay, challenges (hearts, first-clear coins, the ask-to-play offer,
// the unlocked panel) and the daily reward.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <set>
#include <vector>

#include "content/content.h"
#include "content/level_database.h"
#include "platform/services/clock.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input.h"
#include "progress/record_counts.h"
#include "session/level_choice.h"
#include "session/level_controller.h"
#include "session_fixture.h"
#include "support/recorded_meta_game.h"
#include "ui/challenge_panel_controller.h"
#include "ui/game_ui_controller.h"
#include "ui/popup_ask_to_play_challenge.h"
#include "ui/popup_challenge_win_controller.h"
#include "ui/popup_win_controller.h"

namespace gridlot {
namespace {

// A random source that first gives the queued values, then the low end of the range.
RandomRange Scripted(std::deque<int> values) {
  // The queue sits behind a shared pointer, so copies of the returned function draw from the same
  // queue and each value is given out once.
  auto queue = std::make_shared<std::deque<int>>(std::move(values));
  return [queue](int minimum, int maximum) {
    // With the queue used up every further call gives the minimum, so a case without draws still
    // has a defined result.
    if (queue->empty()) return minimum;
    // A queued value is returned as it is, without being fitted to the range asked for.
    const int value = queue->front();
    queue->pop_front();
    return value;
  };
}

// Valid positions run from 0 to levelsCount − 1, so 400 of 400 is the first one outside, and a
// negative one is treated like one past the end. The range starts at levelsCount − 150, but not
// below 0: 400 levels give 250 … 399 and 12 levels give 0 … 11.
TEST(LevelChoice, PositionsInsideTheListStandAndOthersAreDrawnFromItsEnd) {
  struct Case {
    const char* name;
    int actualLevelId, levelsCount;
    int low, high;  // the range the draw must land in; low == high: the value stands
  } cases[] = {
      {"inside the list", 17, 400, 17, 17},
      {"the last level", 399, 400, 399, 399},
      {"500 of 400: the last 150", 500, 400, 250, 399},
      {"just past the end", 400, 400, 250, 399},
      {"a short list: all of it", 30, 12, 0, 11},
      {"a damaged negative position", -3, 400, 250, 399},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::set<int> seen;
    // Many draws per case, since a single one could land in range by luck.
    for (int draw = 0; draw < 300; ++draw) {
      const int drawn = LevelChoice::CheckedActualLevelId(test.actualLevelId, test.levelsCount, LevelChoice::UniformRandom);
      EXPECT_GE(drawn, test.low);
      EXPECT_LE(drawn, test.high);
      // The two flags must be opposite. Where the range is a single value the position has to stay
      // the same; where it is wider the result has to differ from the old position.
      EXPECT_NE(drawn == test.actualLevelId, test.low != test.high) << "a redrawn position differs from the old one";
      seen.insert(drawn);
    }
    // Guards against a draw that gives the same end of the range each time; even the 12-level list
    // leaves room for more than five values.
    if (test.low != test.high) EXPECT_GT(seen.size(), 5u) << "the draw spreads over the range";
  }
}

// CurrentLevelId goes up by one with each win and may pass the end of the list, while
// ActualLevelId is the position played. The first decides whether to draw: {500, 10} draws 350
// although position 11 exists. From {400, 372} the draws 372 and 372 are refused and 351 is taken.
// With one level or none there is no other position to find, so the choice has to settle on 0
// instead of drawing on.
TEST(LevelChoice, AWinPastTheEndDrawsFromTheLast50LevelsAndNeverRepeats) {
  struct Case {
    const char* name;
    NormalLevelPosition now;
    int levelsCount;
    std::deque<int> draws;
    NormalLevelPosition next;
  } cases[] = {
      {"inside the list the next level follows", {7, 7}, 400, {}, {8, 8}},
      {"399 of 400: drawn from 350 … 399", {399, 399}, 400, {372}, {400, 372}},
      {"a draw equal to the previous level is drawn again", {400, 372}, 400, {372, 372, 351}, {401, 351}},
      {"the draws are not clamped by the start check's span", {500, 10}, 400, {350}, {501, 350}},
      {"a one-level list plays that level", {5, 0}, 1, {}, {6, 0}},
      {"an empty list", {5, 0}, 0, {}, {6, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(LevelChoice::NextAfterWin(test.now, test.levelsCount, Scripted(test.draws)), test.next);
  }
  // The same rule with real random numbers, where the scripted draws cannot hide a wrong range.
  for (int draw = 0; draw < 300; ++draw) {
    const NormalLevelPosition next = LevelChoice::NextAfterWin({399, 399}, 400, LevelChoice::UniformRandom);
    EXPECT_EQ(next.CurrentLevelId, 400);
    EXPECT_GE(next.ActualLevelId, 350);
    EXPECT_LE(next.ActualLevelId, 398) << "in 350 … 399 and not the previous 399";
  }
}

// A single swipe up empties the lot, so a win takes one move.
Level OneCar() { return LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Build(); }

// Wins the one-car level and waits until the win popup has moved on and the next level stands.
void WinAndMoveOn(SessionGame& session) {
  // Needs the car at {2, 5} with a free way north. Callers can use it for any level choice,
  // because the game plays the same one-car layout for each level.
  ASSERT_TRUE(session.SwipeAndSettle({2, 5}, Direction::up));
  ASSERT_TRUE(session.controller().counters.isGameEnded);
  // Waits for the win stage to go on before waiting for it to go off: right after the swipe it may
  // not have started, and the second wait could then end too early.
  ASSERT_TRUE(session.game.RunUntil([] { return GameController::WinStage; }, 10)) << "the after-win flow ran";
  ASSERT_TRUE(session.game.RunUntil(
      [] { return !GameController::WinStage && UITouchHandler::Enabled && !LevelController::isFinishingLevel; }, 10))
      << "the next level came in";
}

TEST_F(SessionTest, TheStartupLogsTheHomeScreenAndTheLevelStart) {
  record().CurrentLevelId = 4;
  record().ActualLevelId = 4;
  // A static flag, so it is set before Play, when the startup sends the properties, and reset
  // right after it to keep it from later tests.
  AnalyticsFlags::isFirebaseInitialized = true;  // user properties go out
  Play(OneCar());
  AnalyticsFlags::Reset();
  ASSERT_EQ(Events("game_start").size(), 1u);
  EXPECT_EQ(ParameterNames(Events("game_start")[0]), (std::vector<std::string>{"level", "special_level"}));
  // Analytics carry the raw id, without the one the HUD adds.
  EXPECT_EQ(Parameter(Events("game_start")[0], "level"), "4");
  EXPECT_EQ(Parameter(Events("game_start")[0], "special_level"), "False");
  ASSERT_EQ(Events("game_level").size(), 1u);
  EXPECT_EQ(Events("home_screen").size(), 1u);
  EXPECT_EQ(record().countGamePlayed, 1);
  const auto properties = services.analytics.UserProperties();
  // Vectors are compared in order, so the order in which the properties were sent is part of the
  // check.
  const std::vector<std::pair<std::string, std::string>> expected = {{"user_level", "4"}, {"connection", "online"}};
  EXPECT_EQ(properties, expected);
  EXPECT_EQ(recorded::MissionsInUse().generationChecks, 1) << "the missions are checked once per scene";
}

// Both challenge modes log the same event and differ in the is_challenge_easy parameter only; a
// normal game_start must not be logged beside it.
TEST(GameFlow, AChallengeStartIsLoggedAsSuch) {
  for (GameMode mode : {GameMode::Challenge, GameMode::ChallengeEasy}) {
    SessionGame session(mode);
    // Static state that the start reads, so it is set after the session exists and before Play.
    GameController::currentChallengeId = 3;
    session.Play(OneCar());
    const auto starts = session.Events("challenge_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(ParameterNames(starts[0]), (std::vector<std::string>{"challenge", "special_level", "is_challenge_easy"}));
    EXPECT_EQ(Parameter(starts[0], "challenge"), "3");
    EXPECT_EQ(Parameter(starts[0], "is_challenge_easy"), mode == GameMode::ChallengeEasy ? "True" : "False");
    EXPECT_EQ(session.Events("challenge_level").size(), 1u);
    EXPECT_TRUE(session.Events("game_start").empty());
  }
}

TEST_F(SessionTest, AStoredPositionPastTheEndStartsOnALevelDrawnFromTheLast150) {
  // Taken from the loaded database, so the test holds for a level list of any length.
  const int count = game.content().levelDatabase.LevelsCount();
  record().ActualLevelId = count + 100;
  // Boot is enough here: the stored position is corrected at startup, before play begins, and the
  // corrected value is written to the record.
  Boot(OneCar());
  // A list shorter than the span would give a negative bound, so it is held at 0.
  EXPECT_GE(record().ActualLevelId, std::max(0, count - LevelChoice::kStartDrawSpan));
  EXPECT_LT(record().ActualLevelId, count);
}

// Both ids start at 0 and go to 1 together, as they do inside the list. The checks after the
// transition look for effects that must come once per win, and for counters that must be fresh for
// the next level.
TEST_F(SessionTest, AWinAdvancesTheLevelAndTheNextOneComesInThroughTheTransition) {
  Play(OneCar());
  WinAndMoveOn(session);
  EXPECT_EQ(record().CurrentLevelId, 1);
  EXPECT_EQ(record().ActualLevelId, 1);
  EXPECT_EQ(recorded::RatingInUse().checks, 1);
  EXPECT_EQ(services.feedback.vibrations, 1) << "one vibration for the finish";
  EXPECT_EQ(controller().counters.moveUsed, 0);
  EXPECT_FALSE(controller().counters.isGameEnded);
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1) << "the next level's car stands";
  // One start from the startup and one from the next level; the second carries the new id, so the
  // record was advanced before the start was logged.
  ASSERT_EQ(Events("game_start").size(), 2u);
  EXPECT_EQ(Parameter(Events("game_start")[1], "level"), "1");
  EXPECT_EQ(Events("game_end").size(), 1u);
  EXPECT_EQ(recorded::MissionsInUse().ValueOf(MissionType::ClearNormal), 1) << "the win popup counts the normal win";
}

// The record a restarted process would read: what the store has flushed.
DataManager FlushedRecord(const SessionGame& session) {
  // Reads only the values that were flushed, so a record that was set but not yet written out does
  // not count as saved.
  Result<DataManager> read =
      DataManager::FromJson(session.services.preferences.FlushedValues().GetString(DataManager::kPreferencesKey, ""));
  EXPECT_TRUE(read.IsOk()) << read.ErrorMessage();
  // On a read error the EXPECT above has already failed the test, and the empty record merely lets
  // the caller run on.
  return read ? std::move(read).Value() : DataManager{};
}

// A crash in the next level must not cost the one just won, also for a record at the int edge.
TEST(GameFlow, EachWonLevelIsFlushedBeforeTheNextOneIsPlayed) {
  struct Case {
    const char* stored;
    int32_t before;
    int32_t after;
  } cases[] = {
      {nullptr, 0, 1},
      {"{\"CurrentLevelId\":2147483647,\"ActualLevelId\":2147483647}", 2147483647, kRecordCountLimit},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.stored ? test_case.stored : "a fresh record");
    SessionGame session;
    if (test_case.stored) {
      // Stored and flushed before Play, because the session reads its record from the preferences
      // when it starts.
      session.services.preferences.SetString(DataManager::kPreferencesKey, test_case.stored);
      ASSERT_TRUE(session.services.preferences.Flush());
    }
    session.Play(OneCar());
    // Starting a level must not move the stored id; only the win does.
    EXPECT_EQ(FlushedRecord(session).CurrentLevelId, test_case.before);
    WinAndMoveOn(session);
    const DataManager flushed = FlushedRecord(session);
    EXPECT_EQ(flushed.CurrentLevelId, test_case.after);
    // Compares with the record in memory, so the flush was not an older state.
    EXPECT_EQ(flushed.CurrentLevelId, session.record().CurrentLevelId);
  }
}

TEST_F(SessionTest, AWinAtTheEndOfTheListDrawsFromItsLast50Levels) {
  const int count = game.content().levelDatabase.LevelsCount();
  // With a single level there would be no other one to draw, and the last check could not hold.
  ASSERT_GT(count, 1);
  // The last valid position: the next id equals the list's length, which is the first that has to
  // be drawn.
  record().CurrentLevelId = count - 1;
  record().ActualLevelId = count - 1;
  Play(OneCar());
  WinAndMoveOn(session);
  EXPECT_EQ(record().CurrentLevelId, count);
  EXPECT_GE(record().ActualLevelId, std::max(0, count - LevelChoice::kNextLevelDrawSpan));
  // The position just played is count − 1, so a bound of less than that covers both the end of the
  // list and the ban on repeating.
  EXPECT_LT(record().ActualLevelId, count - 1) << "in range and not the level just played";
}

TEST_F(SessionTest, SkippingKeepsTheLevelChoiceAndTheScreenshotStepAdvancesItAtOnce) {
  Play(OneCar());
  controller().SkipLevel();
  // The win stage is on as soon as SkipLevel returns, although nothing was won; it marks the
  // change of level.
  EXPECT_TRUE(GameController::WinStage);
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isFinishingLevel && UITouchHandler::Enabled; }, 10));
  EXPECT_EQ(record().CurrentLevelId, 0) << "a skipped level is played again";
  EXPECT_FALSE(GameController::WinStage);

  // The checks after it run without a single frame between, so the ids, the cars and their size
  // must all be set inside the call.
  controller().LoadNextLevelImmediately();
  EXPECT_EQ(record().CurrentLevelId, 1);
  EXPECT_EQ(record().ActualLevelId, 1);
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
  EXPECT_EQ(LevelObjectsSpawner::movables[0]->transform()->localScale(), Vector3::one()) << "placed at once";
}

// The win moves the id from 2 × unlock − 1 to 2 × unlock, the second multiple of the unlock level.
TEST_F(SessionTest, AWinOnAMultipleOfTheUnlockLevelAnnouncesNewChallenges) {
  const int unlock = game.content().levelDatabase.getLevelUnlockChallenge();
  record().CurrentLevelId = 2 * unlock - 1;
  record().ActualLevelId = 2 * unlock - 1;
  // With the flag unset the win could lead to the unlocked panel in place of the toast.
  record().didShowChallengeTutorial = true;
  record().challengeDatas.resize(10);  // 2 × 5 records: the second batch exists
  Play(OneCar());
  GameObject* toast = screens().gameUI->newChallengeToast.get();
  ASSERT_FALSE(toast->activeSelf());
  ASSERT_TRUE(SwipeAndSettle({2, 5}, Direction::up));
  ASSERT_TRUE(game.RunUntil([] { return GameController::WinStage; }, 5));
  EXPECT_EQ(record().CurrentLevelId, 2 * unlock);
  EXPECT_TRUE(toast->activeSelf());
}

// Two cars, so that freeing one earns a star and a combo without winning the level, and there is
// something left to replay.
TEST_F(SessionTest, AReplayResetsTheCountersButNotTheCombo) {
  Play(LevelBuilder({6, 8}).Car("Car1x2", {1, 5}, 0).Car("Car1x2", {4, 5}, 0).Build());
  ASSERT_TRUE(SwipeAndSettle({1, 5}, Direction::up));
  ASSERT_EQ(controller().counters.carFreed, 1);
  ASSERT_EQ(controller().counters.star, 1);
  ASSERT_EQ(controller().counters.currentCombo, 1);
  const int played = record().countGamePlayed;

  screens().gameUI->replayButton->onClick.Invoke();  // the HUD's replay button
  // Read straight after the click, without a frame between: the counters are reset in the handler
  // itself and do not wait for the cars to return. It also means that no time has passed in which
  // the combo could run out.
  EXPECT_EQ(controller().counters.moveUsed, 0);
  EXPECT_EQ(controller().counters.star, 0);
  EXPECT_EQ(controller().counters.carFreed, 0);
  EXPECT_EQ(controller().counters.currentCombo, 1) << "the chain survives a replay";
  EXPECT_EQ(record().countGamePlayed, played + 1) << "a replay is a level start";
  // The cars are put back over several frames, so their number and cells are checked only once the
  // replay has ended.
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isReplaying; }, 10));
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 2) << "both cars are back";
  // The cell in the call names the car by where it started, and the result is where it is now;
  // equal means it stands at its start again.
  EXPECT_EQ(game.CarCell({1, 5}), (Vector2Int{1, 5}));
}

TEST(GameFlow, TheFirstPlayOfAChallengeCostsNoHeartAndTheSecondOne) {
  SessionGame session;
  session.Play(OneCar());
  const int hearts = session.record().energyData.energy;
  // The first argument is the challenge's index and the second picks the easy list. The test never
  // resizes challengeDatas, so the entry at index 2 has to exist once the switch is made.
  session.controller().SwitchToChallengeMode(2, false);
  EXPECT_EQ(GameController::gameMode, GameMode::Challenge);
  EXPECT_EQ(GameController::currentChallengeId, 2);
  EXPECT_TRUE(session.record().challengeDatas[2].playedForFirstTime);
  EXPECT_EQ(session.record().energyData.energy, hearts);
  // The first switch must be complete, with its level in, before the same challenge is started
  // again.
  ASSERT_TRUE(session.game.RunUntil([] { return UITouchHandler::Enabled && !LevelController::isFinishingLevel; }, 10));
  ASSERT_EQ(session.Events("challenge_start").size(), 1u);

  // Same index and same list: the mark left by the first start now makes it cost a heart.
  session.controller().SwitchToChallengeMode(2, false);
  EXPECT_EQ(session.record().energyData.energy, hearts - 1);
  // The easy list has not been played at all, so its start is free even after hearts were spent on
  // the other one.
  session.controller().SwitchToChallengeMode(0, true);
  EXPECT_EQ(GameController::gameMode, GameMode::ChallengeEasy);
  EXPECT_EQ(session.record().energyData.energy, hearts - 1) << "each list counts its own first plays";
}

// didOpenSkinPanel decides which popup pays. The event list tells the ways apart: one gold_earned
// for the plain reward, and a second one with its own location for the doubling.
TEST(GameFlow, AFirstChallengeClearPaysItsCoinsOnceAndTwiceWithTheVideo) {
  struct Case {
    const char* name;
    bool openedSkinPanel;  // the reward popup with its doubling, else the challenge win popup
    bool doubleIt;
    int coins;
    std::vector<std::string> goldLocations;
  } cases[] = {
      {"challenge win popup", false, false, 50, {"game_challenge"}},
      {"reward popup, okay", true, false, 50, {"game_challenge"}},
      {"reward popup, doubled", true, true, 100, {"game_challenge", "double_gold"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SessionGame session(GameMode::Challenge);
    session.record().didOpenSkinPanel = test.openedSkinPanel;
    // Keeps the recorded reward popup open until the test answers it; the choice between okay and
    // double needs that pause.
    recorded::RewardsInUse().holdForPlayer = true;
    session.Play(OneCar());
    // The amounts in the table are built on 50 coins per challenge, so a changed setting stops the
    // test here with a clear cause.
    ASSERT_EQ(session.game.content().gameInformation.challengeGoldRewardPerLevel, 50);
    ASSERT_TRUE(session.SwipeAndSettle({2, 5}, Direction::up));
    ASSERT_TRUE(session.game.RunUntil([] { return GameController::WinStage; }, 5));
    ASSERT_EQ(session.Events("challenge_end").size(), 1u);
    // Logged at the win, before the player answers, so it says 50 even in the case that ends with
    // 100.
    EXPECT_EQ(Parameter(session.Events("challenge_end")[0], "gold_earned"), "50");
    EXPECT_TRUE(session.record().challengeDatas[0].IsCleared());
    EXPECT_EQ(recorded::MissionsInUse().ValueOf(MissionType::ClearChallenge), 1);
    if (test.openedSkinPanel) {
      ASSERT_TRUE(recorded::RewardsInUse().IsShown());
      EXPECT_EQ(recorded::RewardsInUse().requests.back().coin, 50);
      if (test.doubleIt) {
        recorded::RewardsInUse().OnDoubleRewardClicked();
        // The doubled reward arrives only after the video, so it needs some time where okay needs
        // none.
        session.game.Advance(0.3);
      } else {
        recorded::RewardsInUse().OnOkayClicked();
      }
    } else {
      // This popup closes by itself once its coins have flown, so the test waits for the list
      // instead of pressing anything.
      PopupChallengeWinController* popup = session.screens().challenges.win;
      ChallengePanelController* panel = session.screens().challenges.panel;
      EXPECT_TRUE(popup->IsShowing());
      EXPECT_EQ(popup->txtGold->text, "+50");
      ASSERT_TRUE(session.game.RunUntil([panel] { return panel->IsShowing(); }, 10))
          << "the challenge list opens again once the coins have landed";
      EXPECT_FALSE(popup->IsShowing());
    }
    EXPECT_EQ(session.record().coin, test.coins);
    EXPECT_TRUE(session.screens().challenges.panel->IsShowing()) << "the challenge list is back once the coins are taken";
    std::vector<std::string> locations;
    for (const auto& event : session.Events("gold_earned")) locations.push_back(Parameter(event, "location"));
    // Compared in order: the challenge's own reward comes first and the doubling after it.
    EXPECT_EQ(locations, test.goldLocations);
  }
}

TEST(GameFlow, ClearingAChallengeAgainPaysNothing) {
  SessionGame session(GameMode::Challenge);
  session.record().challengeDatas.resize(1);
  // A stored move count is what makes the challenge count as cleared, so this win is a repeated
  // one.
  session.record().challengeDatas[0].moveUsed = 7;
  session.Play(OneCar());
  ASSERT_TRUE(session.SwipeAndSettle({2, 5}, Direction::up));
  ASSERT_TRUE(session.game.RunUntil([] { return GameController::WinStage; }, 5));
  EXPECT_EQ(session.record().coin, 0);
  EXPECT_TRUE(session.Events("gold_earned").empty());
  EXPECT_FALSE(session.screens().challenges.win->IsShowing());
  EXPECT_TRUE(session.screens().challenges.panel->IsShowing()) << "straight back to the challenge list";
  // 7 is replaced by 1 because the last win counts, not because it is better; a worse count
  // replaces a better one just the same.
  EXPECT_EQ(session.record().challengeDatas[0].moveUsed, 1) << "the record keeps the moves of the last win";
}

// The first win that reaches the unlock level shows the panel and sets didShowChallengeTutorial,
// the flag other tests set beforehand to keep the panel away.
TEST_F(SessionTest, ReachingTheChallengeLevelForTheFirstTimeShowsTheUnlockedPanelOverTheNextLevel) {
  const int unlock = game.content().levelDatabase.getLevelUnlockChallenge();
  record().CurrentLevelId = unlock - 1;
  record().ActualLevelId = unlock - 1;
  Play(OneCar());
  CanvasGroup* panel = controller().screens().challengeUnlockedPanel.get();
  // Passes with the panel open, so the panel must hold up neither the transition nor the next
  // level.
  WinAndMoveOn(session);
  EXPECT_EQ(record().CurrentLevelId, unlock);
  EXPECT_TRUE(record().didShowChallengeTutorial);
  ASSERT_TRUE(panel->gameObject()->activeSelf()) << "the next level loaded behind the panel";
  EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
  EXPECT_TRUE(screens().gameUI->redDotChallenge->activeSelf()) << "the first challenge is now reached";

  // The press is near a corner of the screen and not on a button: a touch anywhere is meant to
  // close the panel.
  Input::InjectPointerDown(30, 30);
  game.Frame();
  Input::InjectPointerUp(30, 30);
  // Gives the panel time to go away, as it is still active in the frame of the release.
  game.Advance(0.4);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(SessionTest, AtAnOfferLevelTheAskToPlayPopupCanSwitchToTheFirstOpenChallenge) {
  const int unlock = game.content().levelDatabase.getLevelUnlockChallenge();
  // The win raises the id to unlock + 5, the one level listed for the offer; the popup is given
  // the level reached, not the one just played.
  record().CurrentLevelId = unlock + 4;
  record().ActualLevelId = unlock + 4;
  record().didShowChallengeTutorial = true;
  ApplicationController::Instance()->levelShowPopupAskForChallenges = {unlock + 5};
  Play(OneCar());
  ASSERT_TRUE(SwipeAndSettle({2, 5}, Direction::up));
  PopupAskToPlayChallenge* ask = screens().challenges.askToPlay;
  ASSERT_TRUE(game.RunUntil([ask] { return ask->IsAsking(); }, 5));
  EXPECT_EQ(ask->levelIndex, unlock + 5);
  // No challenge has been cleared in this record, so the first open one is index 0 of the normal
  // list.
  EXPECT_EQ(ask->challengeIndex, 0);
  EXPECT_FALSE(ask->useChallengeEasy);
  ask->OnPlayChallengeClicked();
  // The mode and the id change inside the click handler, so they can be checked before the
  // challenge level is in.
  EXPECT_EQ(GameController::gameMode, GameMode::Challenge);
  EXPECT_EQ(GameController::currentChallengeId, 0);
}

TEST_F(SessionTest, TheDailyRewardAppearsAtTheFirstLevelStartOfADay) {
  using namespace std::chrono;
  // Noon local time on a fixed day, so the day does not change under the test by itself.
  std::tm noon{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is the third month. The −1 for tm_isdst
  // leaves it to mktime to find out whether summer time applies.
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 2;
  noon.tm_mday = 14;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  // mktime reads the fields as local time, so the day is 14 in whatever time zone the test runs.
  // Noon also leaves room for a summer time change: 24 hours later it is still the next day.
  ManualClock clock(system_clock::from_time_t(std::mktime(&noon)));
  TamperResistantClock::InjectSourceForTests(&clock);
  Play(OneCar());
  EXPECT_EQ(recorded::DailyRewardInUse().shows, 1);
  // The stored date is what stops a second reward, so it must hold the day itself without the time
  // at which the reward was shown.
  const Result<DateTime> stored = DateTime::FromBinary(record().lastReceivePremiumRewardDate);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored.Value().Day(), 14);
  EXPECT_EQ(stored.Value().Hour(), 0) << "the date part only";

  // A skip loads the level again and so gives another level start while the clock stands still on
  // the same day.
  controller().SkipLevel();  // the same level again through the transition
  ASSERT_TRUE(game.RunUntil([] { return UITouchHandler::Enabled && !LevelController::isFinishingLevel; }, 10));
  EXPECT_EQ(recorded::DailyRewardInUse().shows, 1) << "not again that day";
  // 86400 s takes the clock to the next day; the reward then waits for a level start, which the
  // skip below provides.
  clock.Advance(24 * 3600);
  controller().SkipLevel();
  ASSERT_TRUE(game.RunUntil([] { return UITouchHandler::Enabled && !LevelController::isFinishingLevel; }, 10));
  EXPECT_EQ(recorded::DailyRewardInUse().shows, 2) << "the next day's first level start";
  // The clock is a local variable, so it is taken out of the service before it goes out of scope.
  TamperResistantClock::InjectSourceForTests(nullptr);
}

}  // namespace
}  // namespace gridlot
