// Challenges played as a player plays them, through the real screens over the real game: the
// list opened from the HUD, a challenge started from its cell (a heart for every start but the
// first), won and paid once, the list back after the coins, the invitation between levels, the
// hearts coming back with the clock and the heart for a video.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/clock.h"
#include "platform/ui/input.h"
#include "session/level_controller.h"
#include "session_fixture.h"
#include "ui/challenge_panel_controller.h"
#include "ui/game_ui_controller.h"
#include "ui/popup_ask_to_play_challenge.h"
#include "ui/popup_challenge_win_controller.h"
#include "ui/popup_watch_video_for_heart_controller.h"

namespace gridlot {
namespace {

// A car that leaves south in one swipe, or bumps into the cone north of it first.
Level CarAndCone() { return LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Obstacle("Cone1x1", {2, 1}, 0).Build(); }

// The injected clock is process-wide state, so the fixture puts its own clock in for each test and
// takes it out afterwards. The helpers below assert inside void functions: a failed ASSERT leaves
// only the helper, which is why nested calls are wrapped in ASSERT_NO_FATAL_FAILURE.
struct ChallengeFlowTest : SessionTest {
  // Stands still until a test advances it, so running game frames does not bring hearts back.
  ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'717'243'200))};

  ChallengeFlowTest() { TamperResistantClock::InjectSourceForTests(&clock); }
  // Runs before the member clock is destroyed, so the service never holds a pointer to a dead
  // clock.
  ~ChallengeFlowTest() override { TamperResistantClock::InjectSourceForTests(nullptr); }

  ChallengePanelController& panel() { return *screens().challenges.panel; }
  GameUIController& hud() { return *screens().gameUI; }
  ChallengePanelCellController& Cell(int index) { return *panel().cellControllers().at(size_t(index)).get(); }

  // A press and release at the widget's centre, through the event system.
  void Press(const Component* widget) {
    // An inactive widget still has a rectangle, so without this check the press would go to
    // whatever lies at that place.
    ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << widget->gameObject()->name << " is not on screen";
    const Rect rect = widget->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    Input::InjectPointerDown(centre.x, centre.y);
    // Press and release each get a frame of their own, so the input system sees them as two
    // separate steps.
    game.Frame();
    Input::InjectPointerUp(centre.x, centre.y);
    game.Frame();
  }
  // Ready means three things at once: the win stage is over, the old level is no longer being
  // finished, and the new one accepts play. One flag alone can already be in its final state while
  // the others are still changing.
  void WaitForLevel() {
    ASSERT_TRUE(game.RunUntil(
        [] {
          return !GameController::WinStage && !LevelController::isFinishingLevel && HeadlessPlay::IsLevelReadyNow();
        },
        10))
        << "the level came in";
  }
  // Plays the cell's challenge from the open list and waits until it stands.
  void PlayCell(int index) {
    ASSERT_TRUE(panel().IsShowing());
    game.Advance(0.3);  // the list has grown to its full size
    ASSERT_NO_FATAL_FAILURE(Press(Cell(index).buttonPlay.get()));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
  }
  // Each swipe names the car by its starting cell {2, 5}, also after an earlier swipe. Returns as
  // soon as the win stage is on, so the caller sees the popups as they first appear and not after
  // they have moved on.
  void WinWith(std::vector<Direction> swipes) {
    for (Direction swipe : swipes) ASSERT_TRUE(SwipeAndSettle({2, 5}, swipe));
    ASSERT_TRUE(game.RunUntil([] { return GameController::WinStage; }, 10)) << "the challenge was won";
  }
  void BackKey() {
    Input::InjectBackKey();
    game.Frame();
  }
  void OpenListFromHud() {
    ASSERT_NO_FATAL_FAILURE(Press(hud().btnChallenge.get()));
    game.Advance(0.3);
    ASSERT_TRUE(panel().IsShowing());
  }
};

// The record is filled before Play because the start of the game reads it. One session carries the
// whole story: a free first start, a paid win, a replay for a heart, and the way back to the
// levels.
TEST_F(ChallengeFlowTest, AChallengeFromTheListIsPaidOnceAndAReplaySpendsAHeartAndKeepsTheWorseCount) {
  record().CurrentLevelId = 10;
  record().ActualLevelId = 10;
  Play(CarAndCone());
  OpenListFromHud();
  ASSERT_TRUE(Cell(0).unlockedContainer->activeSelf());

  PlayCell(0);
  EXPECT_EQ(GameController::gameMode, GameMode::Challenge);
  // Only the first start of a challenge is free, and the start itself marks the challenge as
  // played, so the replay further down goes from 5 to 4.
  EXPECT_EQ(record().energyData.energy, 5) << "the first start of a challenge is free";
  // Challenge ids count from 0 and the HUD adds one, so cell 0 reads as challenge 1.
  EXPECT_EQ(hud().levelText->text, "CHALLENGE 1");
  EXPECT_TRUE(hud().backOfChallengeMode->gameObject()->activeSelf());
  EXPECT_FALSE(hud().btnChallenge->gameObject()->activeSelf());

  WinWith({Direction::down});
  // The coins are in the record as soon as the win stage begins, while the popup is still showing
  // them.
  EXPECT_EQ(record().coin, 50);
  PopupChallengeWinController& coins = *screens().challenges.win;
  EXPECT_TRUE(coins.IsShowing());
  EXPECT_EQ(coins.txtGold->text, "+50");
  // Both halves are needed: the list must be open and the win popup gone, since the next press has
  // to reach a cell of the list.
  ASSERT_TRUE(game.RunUntil([this] { return panel().IsShowing() && !screens().challenges.win->IsShowing(); }, 10))
      << "the list comes back once the coins have landed";
  EXPECT_TRUE(Cell(0).clearedContainer->activeSelf());
  EXPECT_TRUE(Cell(1).unlockedContainer->activeSelf()) << "the next challenge opened";

  PlayCell(0);
  EXPECT_EQ(record().energyData.energy, 4) << "a replay costs a heart";
  // Up and then down makes two moves where the first win took one, so the stored count has to
  // change from 1 to 2.
  WinWith({Direction::up, Direction::down});
  EXPECT_EQ(record().challengeDatas[0].moveUsed, 2) << "the last win's moves, though worse";
  EXPECT_EQ(record().coin, 50) << "a repeated win pays nothing";
  EXPECT_FALSE(screens().challenges.win->IsShowing());
  EXPECT_TRUE(panel().IsShowing()) << "straight back to the list";
  // Counted over both wins, so the replay logged no payment either.
  EXPECT_EQ(Events("gold_earned").size(), 1u);

  // The list was opened by a challenge win, so closing it has to load a normal level again and not
  // just hide the panel.
  BackKey();
  ASSERT_NO_FATAL_FAILURE(WaitForLevel());
  EXPECT_EQ(GameController::gameMode, GameMode::NormalLevel) << "closing the list leaves the challenges";
  // Level ids count from 0 as well: the untouched id 10 is shown as 11.
  EXPECT_EQ(hud().levelText->text, "LEVEL 11");
}

// A plain TEST with its own SessionGame in each pass, because the two answers need two fresh
// games.
TEST(ChallengeFlow, TheInvitationBetweenLevelsLeadsIntoTheChallengeOrOnToTheNextLevel) {
  for (bool play_challenge : {true, false}) {
    SCOPED_TRACE(play_challenge ? "play the challenge" : "play the level");
    SessionGame session;
    // The win takes the id from 14 to 15, and 15 is the single entry in the list of levels that
    // invite.
    session.record().CurrentLevelId = 14;
    session.record().ActualLevelId = 14;
    // Marks the unlocked panel as already shown, so it cannot take the invitation's place after
    // the win.
    session.record().didShowChallengeTutorial = true;
    ApplicationController::Instance()->levelShowPopupAskForChallenges = {15};
    session.Play(CarAndCone());
    ASSERT_TRUE(session.SwipeAndSettle({2, 5}, Direction::down));
    PopupAskToPlayChallenge* ask = session.screens().challenges.askToPlay;
    ASSERT_TRUE(session.game.RunUntil([ask] { return ask->IsAsking(); }, 10));
    EXPECT_EQ(ask->txtChallenge->text, "CHALLENGE 1");
    EXPECT_FALSE(LevelController::isFinishingLevel) << "the next level waits for the answer";
    if (play_challenge) {
      ask->OnPlayChallengeClicked();
    } else {
      ask->OnPlayLevelClicked();
    }
    ASSERT_TRUE(session.game.RunUntil(
        [] {
          return !GameController::WinStage && !LevelController::isFinishingLevel && HeadlessPlay::IsLevelReadyNow();
        },
        10));
    EXPECT_EQ(GameController::gameMode, play_challenge ? GameMode::Challenge : GameMode::NormalLevel);
    // Declining goes on to id 15, shown as 16; accepting starts challenge 0, shown as 1.
    EXPECT_EQ(session.screens().gameUI->levelText->text, play_challenge ? "CHALLENGE 1" : "LEVEL 16");
    // Logged once whichever answer is given.
    EXPECT_EQ(session.Events("popup_force_challenge_screen").size(), 1u);
    if (!play_challenge) continue;

    // The challenge has the same car in the same cell, so the same single swipe wins it.
    ASSERT_TRUE(session.SwipeAndSettle({2, 5}, Direction::down));
    ChallengePanelController* list = session.screens().challenges.panel;
    ASSERT_TRUE(session.game.RunUntil([list] { return list->IsShowing(); }, 10)) << "won: the list, after the coins";
    EXPECT_EQ(session.record().coin, 50);
    // 15 is the value reached by the normal win before the invitation; the challenge win leaves it
    // there.
    EXPECT_EQ(session.record().CurrentLevelId, 15) << "a challenge does not advance the levels";
  }
}

TEST_F(ChallengeFlowTest, HeartsComeBackWithTheClockAndOneMoreForAVideo) {
  record().CurrentLevelId = 10;
  record().ActualLevelId = 10;
  // A challenge already marked as played costs a heart at once, which brings the hearts from 5 to
  // 4 without a first free round.
  record().challengeDatas.resize(1);
  record().challengeDatas[0].playedForFirstTime = true;
  Play(CarAndCone());
  OpenListFromHud();
  PlayCell(0);
  ASSERT_EQ(record().energyData.energy, 4);

  ASSERT_NO_FATAL_FAILURE(Press(hud().backOfChallengeMode.get()));
  game.Advance(1.0);
  ASSERT_TRUE(panel().IsShowing());
  EXPECT_EQ(panel().txtEnergy->text, "4/5");
  // A second of game time has passed, yet the full half hour is left, because the countdown
  // follows the injected clock and that has not moved.
  EXPECT_EQ(panel().txtEnergyCountdown->text, "30:00");
  // 1801 s is one second more than the 30 minutes a heart takes.
  clock.Advance(1801);
  // The panel rewrites its texts while the game runs, so it needs frames after the clock has
  // jumped.
  game.Advance(1.0);

  EXPECT_EQ(panel().txtEnergy->text, "5/5");
  EXPECT_EQ(panel().txtEnergyCountdown->text, "");

  const std::vector<Button*> buttons = panel().gameObject()->GetComponentsInChildren<Button>();
  Button* more_hearts = nullptr;
  // The button is looked up by its object's name among the panel's children; the assertion below
  // stops the test if the name is not there.
  for (Button* button : buttons) {
    if (button->gameObject()->name == "OnButtonMoreHeartClicked") more_hearts = button;
  }
  ASSERT_NE(more_hearts, nullptr);
  ASSERT_NO_FATAL_FAILURE(Press(more_hearts));
  PopupWatchVideoForHeartController& offer = *screens().challenges.heartOffer;
  game.Advance(0.3);
  ASSERT_TRUE(offer.IsShowing());
  offer.OnWatchVideoClicked();
  game.Advance(0.5);
  EXPECT_FALSE(offer.IsShowing());
  // The clock stops at 5 of 5, but the video's heart is added on top of a full count.
  EXPECT_EQ(record().energyData.energy, 6) << "past the maximum";
  EXPECT_EQ(panel().txtEnergy->text, "6/5");
}

}  // namespace
}  // namespace gridlot
