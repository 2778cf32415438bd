/*
 * Checks the panels shown when a round is lost by running out of moves, running out of time or
 * hitting the robot. Each has two ways out: a rewarded video that continues the round, or giving
 * up, which the back key does too. Arm records which of the two callbacks ran, and the ads manager
 * answers a video request about 0.1 s later, so tests must let time pass before reading the
 * result. The last tests look at the ads manager itself: its full-screen flag and the order in
 * which a reward is announced.
 */
#include <gtest/gtest.h>

#include "app/zr_mobile_ads_manager.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "scenes/screens/end_of_level_panels_layout.h"
#include "screens_fixture.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"

namespace gridlot {
namespace {

struct SecondChancePanelsTest : ScreensFixture {
  EndOfLevelPanels panels = BuildEndOfLevelPanels(nullptr);
  std::vector<std::string> actions;

  // Mind the names: onVideoRewarded is the way to play on, while onContinueClicked accepts the
  // loss, hence "give up". Callbacks are set before the panel is used.
  void Arm(SecondChancePanelController* panel) {
    panel->onVideoRewarded = [this] { actions.push_back("continue"); };
    panel->onContinueClicked = [this] { actions.push_back("give up"); };
  }
  // Presses the video button's handler and reads back the placement the ads manager kept from that
  // request.
  std::string RequestedPlacement(SecondChancePanelController* panel) {
    panel->OnWatchVideoClicked();
    return ZrMobileAdsManager::Instance()->rewardedPlacement();
  }
};

TEST_F(SecondChancePanelsTest, EachPanelAsksForThePlacementOfItsCaseAndMode) {
  // The ambulance changes the placement of the moves panel alone, and ChallengeEasy shares the
  // challenge names.
  struct Case {
    const char* panel;
    GameMode mode;
    bool ambulanceFail;
    const char* placement;
  } cases[] = {
      {"moves", GameMode::NormalLevel, false, "out_of_move_normal"},
      {"moves", GameMode::NormalLevel, true, "out_of_move_normal_ambulance"},
      {"moves", GameMode::Challenge, false, "out_of_move_challenge"},
      {"moves", GameMode::Challenge, true, "out_of_move_challenge_ambulance"},
      {"moves", GameMode::ChallengeEasy, true, "out_of_move_challenge_ambulance"},
      {"time", GameMode::NormalLevel, false, "out_of_time_normal"},
      {"time", GameMode::ChallengeEasy, false, "out_of_time_challenge"},
      {"robot", GameMode::NormalLevel, false, "hit_robot_normal"},
      {"robot", GameMode::Challenge, false, "hit_robot_challenge"},
  };
  for (const Case& test : cases) {
    GameController::gameMode = test.mode;
    SecondChancePanelController* panel = nullptr;
    const std::string which = test.panel;
    if (which == "moves") {
      panels.outOfMove->Show(4, test.ambulanceFail);
      panel = panels.outOfMove;
    } else if (which == "time") {
      panels.outOfTime->Show();
      panel = panels.outOfTime;
    } else {
      panels.hitRobot->Show();
      panel = panels.hitRobot;
    }
    EXPECT_EQ(RequestedPlacement(panel), test.placement) << test.panel << " " << int(test.mode);
    // The requested reward arrives within this half second, so it cannot land in the next case,
    // which may show the same panel again.
    Seconds(0.5);
  }
}

TEST_F(SecondChancePanelsTest, TheVideosRewardRunsTheSecondChanceOnceAndHides) {
  Arm(panels.outOfMove);
  panels.outOfMove->Show(4, false);
  Seconds(0.3);
  // Taps go by screen position, so the label's centre serves as a point on the button beneath it.
  Tap(CentreOf(panels.outOfMove->txtExtraMove.get()));  // on the video button
  Tap(CentreOf(panels.outOfMove->txtExtraMove.get()));  // pressed again before the reward
  // Two taps of two frames each take 4 x 0.02 = 0.08 s, still short of the reward.
  EXPECT_TRUE(actions.empty()) << "the reward comes 0.1 s after the request";
  Seconds(0.2);
  // One entry despite two presses: the second press must not earn a second continue.
  EXPECT_EQ(actions, std::vector<std::string>{"continue"});
  Seconds(0.3);
  EXPECT_FALSE(panels.outOfMove->IsShowing());
  EXPECT_TRUE(field.calls.empty());
}

TEST_F(SecondChancePanelsTest, TheRewardArrivesAfterARealTenthOfASecondEvenWhenTheGameIsPaused) {
  Arm(panels.outOfTime);
  panels.outOfTime->Show();
  // With a scale of 0, game time stands still, so a reward that waited on game time would never
  // come.
  Time::SetTimeScale(0);
  panels.outOfTime->OnWatchVideoClicked();
  driver.Frame();
  EXPECT_TRUE(actions.empty());
  Seconds(0.1);
  // The scale is set through a static call, so it is put back before the test ends.
  Time::SetTimeScale(1);
  EXPECT_EQ(actions, std::vector<std::string>{"continue"});
}

TEST_F(SecondChancePanelsTest, GivingUpAndTheBackKeyBothRunTheLossOnce) {
  struct Case {
    const char* name;
    bool backKey;
    std::vector<std::string> actions;
  } cases[] = {{"give up", false, {"give up"}}, {"back key", true, {"give up"}}};
  for (const Case& test : cases) {
    actions.clear();
    // The callbacks are set again for each case, before the panel is shown.
    Arm(panels.hitRobot);
    panels.hitRobot->Show();
    Seconds(0.3);
    if (test.backKey) {
      BackKey();
    } else {
      panels.hitRobot->OnContinueClicked();
    }
    // Long enough for the panel to close, and for a second run of the loss to show up in the list.
    Seconds(0.4);
    EXPECT_FALSE(panels.hitRobot->IsShowing()) << test.name;
    EXPECT_EQ(actions, test.actions) << test.name;
    // A handler left behind would let a later back key act on a closed panel.
    EXPECT_EQ(backKey->onKeyBackClicked.size(), 0u) << test.name;
  }
}

TEST_F(SecondChancePanelsTest, TheOutOfMovesPanelNamesTheBonusAndWhatFailed) {
  struct Case {
    int bonus;
    bool ambulanceFail;
    const char* extra;
    const char* reason;
  } cases[] = {{4, false, "+ 4 moves", "Level failed!"}, {5, true, "+ 5 moves", "Failed to save the Ambulance!"}};
  for (const Case& test : cases) {
    panels.outOfMove->Show(test.bonus, test.ambulanceFail);
    EXPECT_EQ(panels.outOfMove->txtExtraMove->text, test.extra);
    EXPECT_EQ(panels.outOfMove->txtLevelFailReason->text, test.reason);
    EXPECT_EQ(panels.outOfMove->ambulanceFail, test.ambulanceFail);
    // No frame runs between the cases, so the panel must be ready to be shown again straight away.
    panels.outOfMove->Hide(nullptr, true);
  }
}

TEST_F(SecondChancePanelsTest, AReasonWithoutATranslationIsEmptyNotTheTerm) {
  // Drops the English texts the fixture loaded, so the lookup of the reason finds nothing; the
  // next test's fixture loads them again.
  Localisation::Instance().Clear();
  panels.outOfMove->Show(4, false);
  EXPECT_EQ(panels.outOfMove->txtLevelFailReason->text, "");
}

TEST_F(SecondChancePanelsTest, EachPanelReportsThatItWasShown) {
  panels.outOfMove->Show(4, false);
  panels.outOfTime->Show();
  panels.hitRobot->Show();
  // The events come in the order of the Show calls, with no frame needed in between.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"out_of_move_screen", "out_of_time_screen", "hit_robot_screen"}));
}

TEST_F(SecondChancePanelsTest, TheFullScreenAdFlagIsTheEnginesFlag) {
  // Set through one class and read through the other, in both directions, which two separate flags
  // would fail.
  ZrMobileAdsManager::SetShowingFullScreenAds(true);
  EXPECT_TRUE(FullScreenAdFlag::IsShowing());
  FullScreenAdFlag::Set(false);
  EXPECT_FALSE(ZrMobileAdsManager::isShowingFullScreenAds());
}

TEST_F(SecondChancePanelsTest, TheRewardAlsoReachesTheListenersInOrder) {
  std::vector<std::string> order;
  ZrMobileAdsManager* ads = ZrMobileAdsManager::Instance();
  ZrMobileAdsManager::onRewardedVideoAdRewarded.Add([&order] { order.push_back("rewarded"); });
  ZrMobileAdsManager::onRewardedVideoAdClosed.Add([&order] { order.push_back("closed"); });
  // The callback given with the request runs first, then the rewarded listeners, then the closed
  // ones; code that acts on closing can rely on the reward having been paid.
  ads->ShowRewardedVideo([&order] { order.push_back("reward"); }, "double_reward");
  Seconds(0.2);
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "rewarded", "closed"}));
  EXPECT_EQ(ads->rewardedPlacement(), "double_reward");
  // No theme was named in the request, so the optional stays empty.
  EXPECT_FALSE(ads->rewardedThemeName().has_value());
}

}  // namespace
}  // namespace gridlot
