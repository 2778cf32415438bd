// The challenge screens on their own, built from the shipped layout over the shipped lists:
// the cells' faces and texts, the hearts and their countdown, the tabs, the tutorial hand, the
// heart offer with the house video, the invitation's answers and the coin popup.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/firebase_init.h"
#include "app/zr_mobile_ads_manager.h"
#include "content/content.h"
#include "content/level.h"
#include "platform/services/clock.h"
#include "progress/heart_catalogue.h"
#include "scenes/screens/challenge_screens_layout.h"
#include "screens_fixture.h"
#include "support/game_harness.h"
#include "ui/challenge_panel_controller.h"
#include "ui/play_session_calls.h"
#include "ui/popup_ask_to_play_challenge.h"
#include "ui/popup_challenge_win_controller.h"
#include "ui/popup_watch_video_for_heart_controller.h"

namespace gridlot {
namespace {

// A session that plays the given mode and notes the challenges it was asked to play.
struct RecordingSession final : PlaySessionCalls {
  GameMode mode = GameMode::NormalLevel;
  std::vector<std::pair<int, bool>> started;
  GameMode gameMode() const override { return mode; }
  int currentChallengeId() const override { return 0; }
  int turn() const override { return 0; }
  int star() const override { return 0; }
  bool thisLevelHaveAmbulance() const override { return false; }
  const LevelDatabase* levelDatabase() const override { return nullptr; }
  void OnChallengeListClosed() override {}
  // Notes the request and leaves `mode` alone, so a test can collect several requests in order
  // from one session.
  void SwitchToChallengeMode(int index, bool easy) override { started.emplace_back(index, easy); }
};

// Which face of a cell is on.
std::string Face(const ChallengePanelCellController& cell) {
  // The names are joined without a separator, so a cell with two faces on gives something like
  // "unlockedfailed" and fails the comparison, as does a cell with no face on.
  std::string face;
  if (cell.unlockedContainer->activeSelf()) face += "unlocked";
  if (cell.failedContainer->activeSelf()) face += "failed";
  if (cell.clearedContainer->activeSelf()) face += "cleared";
  if (cell.notUnlockedContainer->activeSelf()) face += "locked";
  return face;
}

// Builds the screens over the shipped content and a clock that the tests move by hand. The clock
// source, the heart catalogue and the analytics flags are global, so what a test sets there has to
// be undone in the destructor.
struct ChallengeScreensTest : ScreensFixture {
  std::shared_ptr<const Content> content = GameHarness::ShippedContent();
  // The screens are built from pointers into `content`, so `content` must stay declared above
  // them: members are built from top to bottom and destroyed in reverse.
  ChallengeScreens screens = BuildChallengeScreens(&content->levelDatabase, &content->gameInformation);
  ChallengePanelController* panel = screens.panel;
  // Noon on a fixed day: the hearts' "now".
  ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'717'243'200))};

  ChallengeScreensTest() {
    TamperResistantClock::InjectSourceForTests(&clock);
    SetRunningHeartCatalogue(HeartCatalogue{content->gameInformation.maxHeart, content->gameInformation.timeFor1Heart});
    // One record entry for each shipped challenge, so the tests can write to an entry by its
    // index.
    record().challengeDatas.resize(content->levelDatabase.challenges.size());
    record().challengeEasyDatas.resize(content->levelDatabase.challengeEasys.size());
  }
  ~ChallengeScreensTest() override {
    SetRunningHeartCatalogue(std::nullopt);
    // `clock` is destroyed after this body ends, so the global source has to let go of it here.
    TamperResistantClock::InjectSourceForTests(nullptr);
    AnalyticsFlags::Reset();
  }

  // at() throws on a cell that does not exist, and a negative index becomes a huge one and throws
  // too.
  ChallengePanelCellController& Cell(int index) { return *panel->cellControllers().at(size_t(index)).get(); }
  void Open() {
    panel->Show();
    // Gives the opening animation its frames before a test reads or taps the panel.
    Seconds(0.3);
  }
};

TEST_F(ChallengeScreensTest, CellsShowTheUnlockRuleAndTheResultOfEachChallenge) {
  // The faces below rest on this shipped value. At level 10 the first cell is open, the second has
  // its level but waits for a win on the first, and the sixth still needs level 20.
  ASSERT_EQ(content->levelDatabase.getLevelUnlockChallenge(), 10);
  record().CurrentLevelId = 10;
  Open();
  ASSERT_EQ(panel->cellControllers().size(), content->levelDatabase.challenges.size());
  EXPECT_EQ(Face(Cell(0)), "unlocked");
  EXPECT_EQ(Cell(0).txtName->text, "1");
  EXPECT_EQ(Cell(0).txtGoldReward2->text, "+50");
  EXPECT_TRUE(Cell(0).buttonPlay->gameObject()->activeSelf());
  EXPECT_EQ(Face(Cell(1)), "locked");
  EXPECT_EQ(Cell(1).txtRequireLv->text, "") << "reached, waiting for challenge 1";
  EXPECT_FALSE(Cell(1).buttonPlay->gameObject()->activeSelf()) << "a locked challenge cannot be started";
  EXPECT_EQ(Face(Cell(5)), "locked");
  EXPECT_EQ(Cell(5).txtRequireLv->text, "Require level 20");

  record().challengeDatas[0] = {7, true};
  // Only the played mark is set and no moves are recorded, which is what separates a failed cell
  // from the cleared one above. Without a win here the third cell stays locked.
  record().challengeDatas[1].playedForFirstTime = true;
  // The record was changed behind an open panel; Refresh fills the cells from it again.
  panel->Refresh();
  EXPECT_EQ(Face(Cell(0)), "cleared");
  EXPECT_EQ(Face(Cell(1)), "failed") << "started, never won";
  EXPECT_EQ(Cell(1).txtGoldReward->text, "+50");
  EXPECT_EQ(Face(Cell(2)), "locked");
}

TEST_F(ChallengeScreensTest, AClearedCellCountsTheMovesTheLastWinLeft) {
  record().CurrentLevelId = 10;
  Open();
  Level limited;
  // The text shows the limit less the moves used: 20 - 19 gives "1 move left" and 20 - 15 gives "5
  // moves left". The plural starts at two, so zero takes the singular.
  limited.maximumMove = 20;
  struct Case {
    int moveUsed;
    const char* shown;
  } cases[] = {{19, "1 move left"}, {20, "0 move left"}, {18, "2 moves left"}, {15, "5 moves left"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.moveUsed);
    // The cell is filled directly, so the limit of 20 does not depend on the shipped challenge.
    Cell(0).SetData(0, limited, ChallengeData{test.moveUsed, true}, true, 10);
    EXPECT_EQ(Face(Cell(0)), "cleared");
    EXPECT_EQ(Cell(0).txtMoveLeft->text, test.shown);
  }
}

TEST_F(ChallengeScreensTest, CellsAreMadeOnceAndTheTabsShareThem) {
  record().CurrentLevelId = 200;
  AnalyticsFlags::isFirebaseInitialized = true;  // user properties go out
  Open();
  EXPECT_EQ(panel->currentTab(), ChallengePanelController::kChallengesTab);
  // The two images are in opposite states: on this tab the first is off and the second on, and the
  // easy tab turns them round.
  EXPECT_FALSE(panel->tabImages[0]->activeSelf());
  EXPECT_TRUE(panel->tabImages[1]->activeSelf());
  // A copy of the list, so that the references can be compared after the tab change.
  const std::vector<Ref<ChallengePanelCellController>> made = panel->cellControllers();
  ASSERT_FALSE(made.empty());

  // Two wins on the easy list open its third cell and leave the fourth waiting for the third. The
  // normal list has no win, so these faces can only come from the easy records.
  record().challengeEasyDatas[0].moveUsed = 3;
  record().challengeEasyDatas[1].moveUsed = 4;
  panel->OnTabClicked(ChallengePanelController::kEasyChallengesTab);
  EXPECT_TRUE(panel->tabImages[0]->activeSelf());
  EXPECT_FALSE(panel->tabImages[1]->activeSelf());
  EXPECT_EQ(panel->cellControllers(), made) << "the same cells, refilled";
  EXPECT_EQ(Face(Cell(0)), "cleared");
  EXPECT_EQ(Face(Cell(2)), "unlocked");
  EXPECT_EQ(Face(Cell(3)), "locked");

  const auto properties = analytics.UserProperties();
  // Other properties may have gone out earlier, so only the last two are read: "0" from opening on
  // the normal list without a win, then "2" from the easy tab with its two wins.
  ASSERT_GE(properties.size(), 2u);
  EXPECT_EQ(properties[properties.size() - 2], (std::pair<std::string, std::string>{"challenge_level", "0"}));
  EXPECT_EQ(properties.back(), (std::pair<std::string, std::string>{"challenge_level", "2"}));
  // Changing the tab is not another opening, so the screen is reported once.
  EXPECT_EQ(analytics.EventsNamed("challenge_screen").size(), 1u);

  panel->Hide(nullptr, true);
  RecordingSession session;
  session.mode = GameMode::ChallengeEasy;
  PlaySessionCalls::Register(&session);
  Open();
  // The registered pointer is to a local object, so it is taken back as soon as the panel has
  // opened.
  PlaySessionCalls::Unregister(&session);
  EXPECT_EQ(panel->currentTab(), ChallengePanelController::kEasyChallengesTab) << "opens on the mode being played";
}

TEST_F(ChallengeScreensTest, TheHeartsCountDownOnceASecondAndRefillFromTheClock) {
  struct Case {
    const char* name;
    int energy;
    double dueInSeconds;
    const char* count;
    const char* countdown;
  } cases[] = {
      {"full", 5, 0, "5/5", ""},
      {"one missing, a full period ahead", 4, 1800, "4/5", "30:00"},
      {"below zero", -1, 61, "-1/5", "01:01"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    record().energyData.energy = test.energy;
    // A due time is counted from the injected clock, so 1800 seconds ahead reads "30:00" and 61
    // reads "01:01". A case with 0 stores zeroTime instead and expects no countdown.
    record().energyData.timeToRegainEnergy = test.dueInSeconds > 0 ? EnergyData::Now().AddSeconds(test.dueInSeconds)
                                                                   : EnergyData::zeroTime;
    Open();
    EXPECT_EQ(panel->txtEnergy->text, test.count);
    EXPECT_EQ(panel->txtEnergyCountdown->text, test.countdown);
    panel->Hide(nullptr, true);
  }

  record().energyData.energy = 3;
  record().energyData.timeToRegainEnergy = EnergyData::Now().AddSeconds(2);
  Open();
  EXPECT_EQ(panel->txtEnergyCountdown->text, "00:02");
  // The clock and the frames move separately: the clock decides how much time is left, and the
  // frames let the panel's update run and show it.
  clock.Advance(1);
  Seconds(1.0);
  EXPECT_EQ(panel->txtEnergyCountdown->text, "00:01");
  // The clock is now 2.5 s past the start, half a second after the heart was due. The next period
  // of 1800 s runs from the due time and not from the moment of the refill, so 1799.5 s are left
  // and the text reads "29:59".
  clock.Advance(1.5);
  Seconds(1.0);
  EXPECT_EQ(panel->txtEnergy->text, "4/5") << "a heart came back while the panel was open";
  EXPECT_EQ(panel->txtEnergyCountdown->text, "29:59");

  EXPECT_EQ(ChallengePanelController::TimeLeftText(7200), "120:00") << "minutes go past 59";
}

TEST_F(ChallengeScreensTest, TheTutorialHandPointsAtTheFirstPlayOnlyOnTheFirstOpeningAfterTheUnlock) {
  record().needShowChallengeTutorialInChallengePanel = true;
  // One level short of the unlock level, 10.
  record().CurrentLevelId = 9;
  Open();
  EXPECT_FALSE(panel->tutorialHand->gameObject()->activeSelf()) << "challenges not reached yet";
  EXPECT_TRUE(record().needShowChallengeTutorialInChallengePanel) << "kept until the hand shows";
  panel->Hide(nullptr, true);

  record().CurrentLevelId = 10;
  Open();
  ASSERT_TRUE(panel->tutorialHand->gameObject()->activeSelf());
  EXPECT_FALSE(record().needShowChallengeTutorialInChallengePanel);
  // Both places are read in canvas coordinates, so the comparison does not depend on the parents
  // of the button and the hand.
  const Vector2 play = Cell(0).buttonPlay->gameObject()->GetComponent<RectTransform>()->CanvasPosition();
  const Vector2 hand = panel->tutorialHand->CanvasPosition();
  EXPECT_NEAR(hand.x, play.x, 0.5f);
  EXPECT_NEAR(hand.y, play.y, 0.5f);
  panel->Hide(nullptr, true);

  Open();
  EXPECT_FALSE(panel->tutorialHand->gameObject()->activeSelf()) << "never again once shown";
}

TEST_F(ChallengeScreensTest, PlayingACellAsksTheSessionAndHidesThePanelForNow) {
  record().CurrentLevelId = 10;
  RecordingSession session;
  PlaySessionCalls::Register(&session);
  Open();
  // The first start goes through a tap on the button, which also proves its wiring; the second
  // calls the handler directly. The open tab decides the flag, so the same cell index gives {0,
  // false} and then {0, true}.
  Tap(CentreOf(Cell(0).buttonPlay.get()));
  panel->OnTabClicked(ChallengePanelController::kEasyChallengesTab);
  panel->OnCellClicked(&Cell(0));
  PlaySessionCalls::Unregister(&session);
  EXPECT_EQ(session.started, (std::vector<std::pair<int, bool>>{{0, false}, {0, true}}));
  Seconds(0.3);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_TRUE(panel->isTemporaryHide());
}

TEST_F(ChallengeScreensTest, TheHeartOfferPaysOneHeartPastTheMaximumOncePerOpening) {
  // Already at the maximum, so the paid heart has to go past it.
  record().energyData.energy = 5;
  Open();
  panel->OnButtonMoreHeartClicked();
  PopupWatchVideoForHeartController* offer = screens.heartOffer;
  Seconds(0.3);
  ASSERT_TRUE(offer->IsShowing());
  EXPECT_EQ(offer->txtQuantity->text, "x1");
  EXPECT_EQ(analytics.EventsNamed("out_of_heart_screen").size(), 1u);
  offer->OnWatchVideoClicked();
  // A second press in the same opening must not pay again: the energy below is 6, not 7.
  offer->OnWatchVideoClicked();
  EXPECT_EQ(ZrMobileAdsManager::Instance()->rewardedPlacement(), "out_of_heart");
  EXPECT_FALSE(ZrMobileAdsManager::Instance()->rewardedThemeName().has_value());
  // Enough frames for the video to end, the heart to be paid and the offer to close.
  Seconds(0.5);
  EXPECT_EQ(record().energyData.energy, 6);
  DataManager::RegisterJsonImporter();
  // Read back from the stored preferences and not from record(), which would show the heart even
  // if it had not been written.
  const Result<DataManager> saved = DataManager::FromJson(preferences.GetString(DataManager::kPreferencesKey));
  ASSERT_TRUE(saved.IsOk()) << saved.ErrorMessage();
  EXPECT_EQ(saved.Value().energyData.energy, 6) << "the paid heart is saved at once";
  EXPECT_FALSE(offer->IsShowing());
  EXPECT_EQ(panel->txtEnergy->text, "6/5") << "the panel shows the heart at once";
  // The countdown is refreshed once a second, so a further second must not bring it back at 6 of
  // 5.
  Seconds(1.0);
  EXPECT_EQ(panel->txtEnergyCountdown->text, "") << "full: no countdown";
}

TEST_F(ChallengeScreensTest, TheInvitationRunsOneAnswerAndTheBackKeyDeclines) {
  PopupAskToPlayChallenge* ask = screens.askToPlay;
  struct Case {
    const char* name;
    int answer;  // 0 play the level, 1 play the challenge, 2 back key
    const char* ran;
    const char* option;
    bool shownAfter;
  } cases[] = {
      {"play the level", 0, "level", "False", false},
      {"play the challenge", 1, "challenge", "True", false},
      {"back key", 2, "level", "False", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case expects exactly one answer event, so those of the case before are dropped.
    analytics.Clear();
    std::string ran;
    // Both handlers append to the same string, so a second answer would show up as
    // "levelchallenge" and not go unseen.
    ask->onPlayLevelClicked = [&ran] { ran += "level"; };
    ask->onPlayChallengeClicked = [&ran] { ran += "challenge"; };
    // The challenge index counts from zero, so 2 is shown as "CHALLENGE 3"; the 15 comes back as
    // the event's "level" parameter.
    ask->Show(15, 2, true);
    Seconds(0.3);
    EXPECT_EQ(ask->txtChallenge->text, "CHALLENGE 3");
    EXPECT_EQ(ask->txtGoldReward->text, "50");
    if (test.answer == 0) {
      ask->OnPlayLevelClicked();
      // The other button is pressed while the popup is still closing, with no frames in between,
      // and must do nothing.
      ask->OnPlayChallengeClicked();
    } else if (test.answer == 1) {
      ask->OnPlayChallengeClicked();
      ask->OnPlayLevelClicked();
    } else {
      // The back key must run the level handler and report "False", just like the play-level
      // button.
      BackKey();
    }
    Seconds(0.3);
    EXPECT_EQ(ran, test.ran) << "one answer per opening";
    EXPECT_EQ(ask->IsShowing(), test.shownAfter);
    const auto answers = analytics.EventsNamed("popup_force_challenge_screen");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Parameter(answers[0], "level"), "15");
    EXPECT_EQ(Parameter(answers[0], "option"), test.option);
    if (test.answer == 1) {
      BackKey();  // the temporary hide left its back-key entry: the press only drops it
      Seconds(0.3);
      EXPECT_EQ(ran, "challenge");
    }
  }
}

TEST_F(ChallengeScreensTest, TheCoinPopupFliesItsCoinsOnceShownAndClosesWhenTheyLand) {
  PopupChallengeWinController* win = screens.win;
  std::vector<int> flights;
  std::function<void()> land;
  // Takes the place of the coin flight: it notes the count and keeps the end callback, so the test
  // itself decides when the coins land.
  win->flyCoins = [&](int count, RectTransform* from, std::function<void()> landed) {
    EXPECT_EQ(from, win->imgGold->rectTransform());
    flights.push_back(count);
    land = std::move(landed);
  };
  int closed = 0;
  win->onClosed = [&closed] { ++closed; };
  win->Show();
  EXPECT_EQ(win->txtGold->text, "+50");
  EXPECT_TRUE(flights.empty()) << "not before the show animation ends";
  Seconds(0.3);
  ASSERT_EQ(flights, std::vector<int>{50});
  EXPECT_TRUE(win->IsShowing());
  land();
  // Landing has already started the close, so the back key comes too late to close the popup again
  // and `closed` stays at 1.
  BackKey();
  Seconds(0.3);
  EXPECT_FALSE(win->IsShowing());
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace gridlot
