/*
 * Plays whole wins on the win popup in a headless engine and checks what each leaves behind: the
 * bar and its text, the player record, the mission count, the analytics events and the after-win
 * flow. A test sets the record and the round's stars through Win, lets frames pass, then reads
 * afterWinFlows, filled by the callback the fixture installs. A win that opens a chest needs its
 * random draws queued beforehand, because an unplanned draw fails the test. Where the reward popup
 * is held for the player, the test answers it itself, so the states before and after the answer
 * can be told apart.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "content/game_information.h"
#include "scenes/screens/end_of_level_panels_layout.h"
#include "screens_fixture.h"
#include "support/recorded_meta_game.h"
#include "ui/popup_win_controller.h"

namespace gridlot {
namespace {

struct PopupWinTest : ScreensFixture {
  GameInformation catalogue;
  EndOfLevelPanels panels;
  PopupWinController* win = nullptr;
  GameController* game = nullptr;
  std::vector<bool> afterWinFlows;  // the showInterstitial argument of each run
  // Taken from the front: the first draw settles the quantity, the second the item. So {0.8, 0.7}
  // gives two hints and {0.1, 0.1} gives one destroy-car item.
  std::deque<float> randoms;

  PopupWinTest() {
    catalogue.chestStarCounts = {8};
    panels = BuildEndOfLevelPanels(&catalogue);
    win = panels.win;
    win->TaskDoWhenUserClickNextLevel = [this](bool showInterstitial) { afterWinFlows.push_back(showInterstitial); };
    win->randomValue = [this] {
      EXPECT_FALSE(randoms.empty()) << "an unplanned random draw";
      // Popping an empty deque is undefined, so the failed test gets a middle value and runs on to
      // its end.
      if (randoms.empty()) return 0.5f;
      float value = randoms.front();
      randoms.pop_front();
      return value;
    };
    GameObject* object = GameObject::Create("GameController");
    // The controller is added to an object already switched off; the tests use its counters and
    // the static instance pointer, which is set by hand below.
    object->SetActive(false);
    game = object->AddComponent<GameController>();
    GameController::instance = game;
  }

  // `collected` is the count before this win and `stars` what the round earned. Both are stored
  // before Show because the popup starts from them: Win(5, 2) opens at 5/8 and ends at 7/8.
  void Win(int collected, int stars) {
    record().countStarForReward = collected;
    game->counters.star = stars;
    win->Show();
  }
  float Bar() const { return win->scoreBar->value(); }
  bool NextInteractable() const { return win->nextButton->interactable; }
  // Runs frames for `seconds`, noting every chest-bar text shown.
  std::set<std::string> WatchTexts(double seconds) {
    // Starts with the text already on screen, which would be missed if only the frames after this
    // call were noted.
    std::set<std::string> seen{win->scoreProgressText->text};
    for (double t = 0; t < seconds; t += kFrameSeconds) {
      driver.Frame();
      seen.insert(win->scoreProgressText->text);
    }
    return seen;
  }
};

TEST_F(PopupWinTest, ACountKeptPastTheTargetShowsAFullBarAndOpensTheChest) {
  recorded::Rewards& rewardPopup = recorded::RewardsInUse();
  rewardPopup.holdForPlayer = true;
  randoms = {0.8f, 0.7f};
  Win(76, 1);  // a record from when the chest needed more stars than the eight it needs now
  // A set with one member means that no frame showed 76 or a running count.
  EXPECT_EQ(WatchTexts(0.6), std::set<std::string>{"8/8"});
  EXPECT_FLOAT_EQ(Bar(), 1.0f);
  EXPECT_EQ(record().numberOfChestReceived, 1) << "the chest opens";
}

TEST_F(PopupWinTest, TwoStarsOnFiveOfEightFillTheBarAndMoveOnHalfASecondLater) {
  Win(5, 2);
  EXPECT_TRUE(win->starPanel->activeSelf());
  EXPECT_EQ(win->starText->text, "2");
  EXPECT_FLOAT_EQ(Bar(), 0.625f);
  EXPECT_EQ(win->scoreProgressText->text, "5/8");
  EXPECT_EQ(win->chestAnimation->currentState(), "ChestAnimationDefault");

  // Partway through the fill the bar lies strictly between 5/8 = 0.625 and 7/8 = 0.875; by 0.55 s
  // it has arrived and the record holds 5 + 2 = 7.
  Seconds(0.25);
  EXPECT_GT(Bar(), 0.625f);
  EXPECT_LT(Bar(), 0.875f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Bar(), 0.875f);
  EXPECT_EQ(win->scoreProgressText->text, "7/8");
  EXPECT_EQ(record().countStarForReward, 7);
  EXPECT_TRUE(NextInteractable());
  EXPECT_TRUE(afterWinFlows.empty());

  // The flow has not run at 0.55 s but has by 1.05 s; the popup then gets 0.3 s more to close.
  Seconds(0.5);
  EXPECT_EQ(afterWinFlows, std::vector<bool>{true});
  Seconds(0.3);
  EXPECT_FALSE(win->IsShowing());
  EXPECT_EQ(record().numberOfChestReceived, 0);
  EXPECT_EQ(recorded::MissionsInUse().ValueOf(MissionType::ClearNormal), 1);
}

TEST_F(PopupWinTest, TheCountShowsEveryStarOnTheWay) {
  Win(5, 2);
  // A set keeps neither order nor repeats, so this proves that 6/8 appeared in some frame, not
  // when.
  EXPECT_EQ(WatchTexts(0.6), (std::set<std::string>{"5/8", "6/8", "7/8"}));
}

TEST_F(PopupWinTest, AFullBarOpensTheChestAndTheExtraStarIsNotCarriedOver) {
  recorded::Rewards& rewardPopup = recorded::RewardsInUse();
  rewardPopup.holdForPlayer = true;
  randoms = {0.8f, 0.7f};  // two, hints
  record().hintItemCount = 1;

  Win(7, 2);
  Seconds(0.1);
  // 7 + 2 = 9 passes the target of 8, so Next is already off while the bar is still filling.
  EXPECT_FALSE(NextInteractable()) << "a chest is coming";
  Seconds(0.45);
  EXPECT_FLOAT_EQ(Bar(), 1.0f) << "the bar stops at the end";
  EXPECT_EQ(record().numberOfChestReceived, 1);
  EXPECT_EQ(win->chestAnimation->currentState(), "ChestAnimation");
  // The length is read from the popup, so the test keeps step if the opening time changes.
  Seconds(win->chestOpeningSeconds + 0.1);
  ASSERT_TRUE(rewardPopup.shown);
  ASSERT_EQ(rewardPopup.requests.size(), 1u);
  EXPECT_EQ(rewardPopup.requests[0].quantity, 2);
  EXPECT_EQ(rewardPopup.requests[0].itemType, HelpItemType::Hint);
  EXPECT_EQ(rewardPopup.requests[0].coin, 0);
  EXPECT_TRUE(rewardPopup.requests[0].showDoubleReward);
  EXPECT_FALSE(win->chest->activeSelf());
  Seconds(2.0);
  EXPECT_TRUE(afterWinFlows.empty()) << "waits for the reward popup";
  EXPECT_FALSE(NextInteractable());

  rewardPopup.OnOkayClicked();
  // Two frames are allowed for the waiting popup to notice the answer and move on.
  driver.Frame();
  driver.Frame();
  EXPECT_EQ(afterWinFlows, std::vector<bool>{true});
  // 9 collected against a target of 8 leaves 0, not 1, while the two hints join the one already
  // held: 1 + 2 = 3.
  EXPECT_EQ(record().countStarForReward, 0) << "the star beyond the target is dropped";
  EXPECT_EQ(record().hintItemCount, 3);
  const auto events = analytics.Events();
  ASSERT_FALSE(events.empty());
  const auto& earned = events.back();
  EXPECT_EQ(earned.name, "hint_earned");
  EXPECT_EQ(Parameter(earned, "quantity"), "2");
  EXPECT_EQ(Parameter(earned, "location"), "normal");
}

TEST_F(PopupWinTest, ARewardPopupTakenAtOnceGrantsTheChestItemAndMovesOn) {
  randoms = {0.1f, 0.1f};  // one, destroy car
  record().CurrentLevelId = 12;
  Win(6, 3);
  // Time for the fill, then the chest, then a small margin. The reward popup is not held here, so
  // it answers without a press.
  Seconds(0.6 + win->chestOpeningSeconds + 0.1);
  EXPECT_EQ(record().destroyCarItemCount, 1);
  EXPECT_EQ(record().countStarForReward, 0);
  EXPECT_EQ(afterWinFlows, std::vector<bool>{true});
  EXPECT_TRUE(NextInteractable());
  const auto events = analytics.Events();
  ASSERT_FALSE(events.empty());
  const auto& earned = events.back();
  EXPECT_EQ(earned.name, "destroycar_earned");
  EXPECT_EQ(Parameter(earned, "quantity"), "1");
  EXPECT_EQ(Parameter(earned, "level"), "12");
}

TEST_F(PopupWinTest, DoublingTheChestPaysTwiceAndTellsTheFlowAVideoWasWatched) {
  recorded::Rewards& rewardPopup = recorded::RewardsInUse();
  rewardPopup.holdForPlayer = true;
  randoms = {0.9f, 0.9f};  // two hints
  Win(8, 1);
  Seconds(0.6 + win->chestOpeningSeconds + 0.2);
  ASSERT_TRUE(rewardPopup.shown);
  rewardPopup.OnDoubleRewardClicked();  // the video pays after 0.1 s of real time
  Seconds(0.3);
  // Two hints from the chest and two more for the video make 4, sent as two events of 2 rather
  // than one of 4.
  EXPECT_EQ(record().hintItemCount, 4);
  EXPECT_TRUE(win->didWatchVideo);
  // False means no interstitial, as the player has just watched a video.
  EXPECT_EQ(afterWinFlows, std::vector<bool>{false});
  int earnedEvents = 0;
  for (const auto& event : analytics.Events()) {
    if (event.name != "hint_earned") continue;
    ++earnedEvents;
    EXPECT_EQ(Parameter(event, "quantity"), "2");
  }
  EXPECT_EQ(earnedEvents, 2);
}

TEST_F(PopupWinTest, TheChestTargetIsTheEntryOfTheChestsReceivedAndTheLastOneRepeats) {
  catalogue.chestStarCounts = {10, 20, 30};
  struct Case {
    int chestsReceived;
    // The number of chests received picks the entry, held at the last index: 0, 1 and 2 give 10,
    // 20 and 30, while 3 and 9 stay at 30.
    const char* text;
  } cases[] = {{0, "1/10"}, {1, "1/20"}, {2, "1/30"}, {3, "1/30"}, {9, "1/30"}};
  for (const Case& test : cases) {
    record().numberOfChestReceived = test.chestsReceived;
    afterWinFlows.clear();
    // No stars are earned, so the count stays at 1, no chest opens and no random draw is needed.
    Win(1, 0);
    EXPECT_EQ(win->scoreProgressText->text, test.text) << test.chestsReceived;
    Seconds(1.5);
    EXPECT_EQ(afterWinFlows.size(), 1u) << test.chestsReceived;
    EXPECT_EQ(record().numberOfChestReceived, test.chestsReceived) << "no chest";
  }
}

TEST_F(PopupWinTest, AChallengeWinShowsNoStarsAndMovesOnAtOnce) {
  // The mode is static; the base fixture's destructor puts it back to a normal level.
  GameController::gameMode = GameMode::Challenge;
  Win(5, 2);
  EXPECT_FALSE(win->starPanel->activeSelf());
  EXPECT_EQ(afterWinFlows, std::vector<bool>{true});
  // The two stars of the round are not added and no mission progress is made.
  EXPECT_EQ(record().countStarForReward, 5);
  EXPECT_EQ(recorded::MissionsInUse().ValueOf(MissionType::ClearNormal), 0);
  Seconds(0.3);
  EXPECT_FALSE(win->IsShowing());
}

TEST_F(PopupWinTest, TheAfterWinFlowRunsOncePerWinWhateverMovesOnFirst) {
  struct Case {
    const char* name;
    double pressAt;  // seconds after the popup opened
    bool backKey;
  } cases[] = {{"next during the fill", 0.2, false},
               {"next during the last wait", 0.9, false},
               {"back key during the wait", 0.7, true}};
  for (const Case& test : cases) {
    afterWinFlows.clear();
    Win(1, 1);
    Seconds(test.pressAt);
    if (test.backKey) {
      BackKey();
    } else {
      Tap(CentreOf(win->nextButton.get()));
    }
    // Runs well past the moment the popup would have moved on by itself, so a second run of the
    // flow would show in the list.
    Seconds(1.5);
    EXPECT_EQ(afterWinFlows, std::vector<bool>{true}) << test.name;
    EXPECT_FALSE(win->IsShowing()) << test.name;
    // The tap on Next must not also reach the play field behind the popup.
    EXPECT_TRUE(field.calls.empty()) << test.name;
  }
}

TEST_F(PopupWinTest, TheBackKeyWaitsWhileTheChestOpens) {
  randoms = {0.5f, 0.5f};
  Win(7, 1);
  // 7 + 1 reaches the target exactly, and by 0.6 s the fill is done and the chest is opening.
  Seconds(0.6);
  ASSERT_TRUE(win->IsChestOpening());
  BackKey();
  EXPECT_TRUE(afterWinFlows.empty());
  Seconds(win->chestOpeningSeconds + 0.2);
  // The ignored key is not remembered: the flow runs once, after the chest.
  EXPECT_EQ(afterWinFlows, std::vector<bool>{true});
}

}  // namespace
}  // namespace gridlot
