/*
 * Drives the in-game HUD built by BuildGameHud and reads back its texts, its visible parts and
 * where presses end up. Many tests call one HUD method with chosen numbers; others tap buttons and
 * run frames, while `field` notes the presses that get past the interface. An inactive
 * GameController supplies the counters, so no level has to run. The HUD takes some values from its
 * arguments and others from those counters or from static state, so a test may have to set both.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "field/level_objects_spawner.h"
#include "field/obstacle_controller.h"
#include "scenes/screens/hud_layout.h"
#include "scenes/screens/screen_widgets.h"
#include "screens_fixture.h"
#include "support/game_harness.h"
#include "ui/game_ui_controller.h"

namespace gridlot {
namespace {

struct GameHudTest : ScreensFixture {
  GameHudLayout layout = BuildGameHud();
  // Read from `layout`, so it has to stay declared after it.
  GameUIController* hud = layout.gameUI;
  GameController* game = nullptr;

  GameHudTest() {
    // The game controller's counters, without a level being played.
    GameObject* object = GameObject::Create("GameController");
    // Switched off before the component is added, so the controller is never added to an active
    // object.
    object->SetActive(false);
    game = object->AddComponent<GameController>();
    GameController::instance = game;
    driver.Frame();
  }
  // The obstacle list is static and outlives the test, so it is emptied here even when a failed
  // ASSERT ends a test early.
  ~GameHudTest() override { LevelObjectsSpawner::obstacles.clear(); }

  // Asks for the whole chain of parents, so a widget that is on inside a hidden container counts
  // as hidden.
  static bool Shown(const Ref<GameObject>& object) { return object->activeInHierarchy(); }
  template <class Widget>
  static bool Shown(const Ref<Widget>& widget) {
    return widget->gameObject()->activeInHierarchy();
  }
  // A bare frame with the base controller, enough to test opening, closing and who takes a press.
  PopupBaseController* MakePopup(const std::string& name) {
    return screens::AttachPopup<PopupBaseController>(screens::MakePopupFrame(ui(), name, {800, 600}));
  }
};

TEST_F(GameHudTest, TheLevelCaptionNamesTheModeAndCountsFromOne) {
  struct Case {
    GameMode mode;
    int level;
    const char* text;
  } cases[] = {
      {GameMode::NormalLevel, 0, "LEVEL 1"},
      {GameMode::NormalLevel, 41, "LEVEL 42"},
      {GameMode::ChallengeEasy, 4, "CHALLENGE 5"},
      {GameMode::Challenge, 0, "CHALLENGE 1"},
  };
  for (const Case& test : cases) {
    // Levels come in counted from zero, so 41 reads "LEVEL 42"; both challenge modes share one
    // caption.
    hud->SetLevelText(test.mode, test.level);
    EXPECT_EQ(hud->levelText->text, test.text);
  }
}

TEST_F(GameHudTest, TheTimePanelShowsMinutesAndSecondsOrHides) {
  struct Case {
    bool limit;
    int seconds;
    bool shown;
    const char* text;
  } cases[] = {
      {true, 59, true, "00:59"}, {true, 75, true, "01:15"}, {true, 600, true, "10:00"},
      {true, 0, true, "00:00"},  {false, 59, false, nullptr},
  };
  for (const Case& test : cases) {
    // Overwritten before each call, so a right text cannot be left over from the case before.
    hud->txtTime->text = "unchanged";
    // 75 seconds are split into 1 minute and 15 seconds, and both halves are padded to two digits:
    // "01:15".
    hud->SetTimeText(test.limit, test.seconds);
    EXPECT_EQ(Shown(hud->timeBar), test.shown) << test.seconds;
    if (test.text) {
      EXPECT_EQ(hud->txtTime->text, test.text);
    }
  }
}

TEST_F(GameHudTest, MoveCountersUseTheSingularBelowTwo) {
  struct Case {
    const char* name;
    bool limit;
    int used, maximum, ambulanceLeft;
    bool ambulance;
    const char* text;
  } cases[] = {
      {"1 of 20 left", true, 19, 20, 9980, false, "1 move"},
      {"2 of 20 left", true, 18, 20, 9981, false, "2 moves"},
      {"none left", true, 20, 20, 9979, false, "0 move"},
      {"no limit, no ambulance", false, 3, 9999, 9996, false, ""},
      {"ambulance, 1 left", true, 2, 20, 1, true, "1 move"},
      {"ambulance, 4 left", false, 1, 9999, 4, true, "4 moves"},
      {"ambulance, none left", false, 5, 9999, 0, true, "0 move"},
  };
  for (const Case& test : cases) {
    // In the cases without an ambulance, ambulanceLeft is 9999 less the moves used (9999 - 19 =
    // 9980) and must not reach the text. With an ambulance it takes the place of the limit: 2 of
    // 20 moves used and 1 left for the ambulance reads "1 move", not "18 moves".
    hud->SetMoveUsed(test.limit, test.used, test.maximum, test.ambulanceLeft, test.ambulance, false);
    EXPECT_EQ(hud->moveLeftText->text, test.text) << test.name;
    EXPECT_EQ(Shown(hud->moveLeftContainer), std::string(test.text) != "") << test.name;
    EXPECT_EQ(Shown(hud->ambulance), test.ambulance) << test.name;
    if (test.ambulance) {
      EXPECT_EQ(hud->ambulanceText->text, "1/1") << test.name;
    }
  }
}

TEST_F(GameHudTest, WithoutALimitAnAmbulanceLevelWithObstaclesAsksToFreeAllCars) {
  GameObject* bollard = GameObject::Create("Bollard");
  bollard->SetActive(false);
  LevelObjectsSpawner::obstacles.push_back(bollard->AddComponent<ObstacleController>());
  // The arguments are the same in all three calls, the ambulance one false throughout. What
  // changes the text is the controller's counter and the obstacle list.
  hud->SetMoveUsed(false, 0, 9999, 9999, false, false);
  EXPECT_EQ(hud->moveLeftText->text, "") << "not an ambulance level";
  game->counters.thisLevelHaveAmbulance = true;
  hud->SetMoveUsed(false, 0, 9999, 9999, false, false);
  EXPECT_EQ(hud->moveLeftText->text, "Free all cars");
  EXPECT_TRUE(Shown(hud->moveLeftContainer));
  // Both conditions are needed: the ambulance flag is still set, but without obstacles the text
  // goes away.
  LevelObjectsSpawner::obstacles.clear();
  hud->SetMoveUsed(false, 0, 9999, 9999, false, false);
  EXPECT_EQ(hud->moveLeftText->text, "");
}

TEST_F(GameHudTest, TheMovesCounterShowsTheTurnAcrossAContinue) {
  game->counters.moveUsed = 6;
  hud->SetMoveUsed(true, 6, 10, 9993, false, false);
  EXPECT_EQ(hud->moveText->text, "Moves:6");
  game->counters.didShowOutOfMovePanel = true;  // the continue gave 4 moves back
  // The arguments have not changed, yet the turn now reads 6 + 4 = 10, while the moves left stay
  // at 10 - 6 = 4.
  hud->SetMoveUsed(true, 6, 10, 9993, false, false);
  EXPECT_EQ(hud->moveText->text, "Moves:10");
  EXPECT_EQ(hud->moveLeftText->text, "4 moves");
}

TEST_F(GameHudTest, AnimatedCountersPunchAndUnlimitedOnesDoNot) {
  Transform* text = hud->moveLeftText->transform();
  hud->SetMoveUsed(true, 1, 10, 9998, false, true);
  // The text is at its largest, 1.1, after 0.2 s and back at its own size after 0.4 s.
  Seconds(0.2);
  EXPECT_NEAR(text->localScale().x, 1.1f, 1e-4);
  Seconds(0.2);
  EXPECT_NEAR(text->localScale().x, 1.0f, 1e-4);
  // Animation is asked for again, but there is no limit to count down, so the scale must not have
  // moved a tenth of a second later.
  hud->SetMoveUsed(false, 1, 9999, 9998, false, true);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(text->localScale().x, 1.0f);
}

TEST_F(GameHudTest, TheGoalPanelCountsTheCarsStillToFree) {
  struct Case {
    const char* name;
    int levelCount, currentCount, conditionCount;
    const char* text;  // null: hidden
  } cases[] = {
      {"5 in the level, 4 on the grid", 5, 4, 3, "2/3"},
      {"3 have left", 5, 2, 3, "0/3"},
      {"none has left", 5, 5, 3, "3/3"},
      {"more left than needed", 5, 1, 3, nullptr},
      {"no goal", 5, 5, 0, nullptr},
  };
  for (const Case& test : cases) {
    // The cars that have left are levelCount less currentCount, and the panel shows the goal less
    // those. 5 in the level and 4 on the grid gives 3 - 1 = 2, so "2/3"; with 1 on the grid it
    // would be 3 - 4 = -1, and the panel hides.
    hud->SetSpecificCarTypeCount(0, test.levelCount, test.currentCount, test.conditionCount);
    EXPECT_EQ(Shown(hud->specificCarType), test.text != nullptr) << test.name;
    if (test.text) {
      EXPECT_EQ(hud->specificCarTypeText->text, test.text) << test.name;
    }
  }
}

TEST_F(GameHudTest, TheGoalPanelShowsTheKindsIconOfTheSelectedSkin) {
  // Held for the whole test, because the controller and `kind` point into it.
  std::shared_ptr<const Content> content = GameHarness::ShippedContent();
  GamePlayContent played;
  played.levelDatabase = &content->levelDatabase;
  game->SetContent(played);
  const MovableObject* kind = content->levelDatabase.GetMovableObject(1);
  ASSERT_NE(kind, nullptr);
  ASSERT_FALSE(kind->icons.empty());
  // The HUD asks for the skin through this callback, so skin 1 can be chosen here without touching
  // the record.
  hud->selectedCarSkinId = [] { return 1; };
  hud->SetSpecificCarTypeCount(1, 4, 4, 2);
  EXPECT_EQ(hud->specificCarTypeIcon->sprite, kind->Icon(1));
  // Two empty names would also pass the check above, so the icon has to have a name as well.
  EXPECT_FALSE(hud->specificCarTypeIcon->sprite.empty());
}

TEST_F(GameHudTest, ChallengeModeSwapsTheStarAreaForTheBackButtonAndMovesTheSettings) {
  RectTransform* setting = hud->btnSetting->gameObject()->GetComponent<RectTransform>();
  const Vector2 authored = setting->anchoredPosition;
  // Read before the mode changes, while both buttons are still where the layout put them.
  const Vector2 challengePlace = hud->btnChallenge->gameObject()->GetComponent<RectTransform>()->anchoredPosition;
  Seconds(0.1);  // the first frame remembers the settings button's place

  GameController::gameMode = GameMode::ChallengeEasy;
  hud->RefreshUINormalOrChallengeMode();
  EXPECT_FALSE(Shown(hud->starContainer));
  EXPECT_FALSE(Shown(hud->comboBar));
  EXPECT_FALSE(Shown(hud->btnChallenge));
  EXPECT_TRUE(Shown(hud->backOfChallengeMode));
  EXPECT_EQ(setting->anchoredPosition, challengePlace);
  // An anchored position is relative to the anchors, so equal values alone do not prove the same
  // place; the canvas rectangle does.
  EXPECT_EQ(setting->CanvasRect().x,
            hud->btnChallenge->gameObject()->GetComponent<RectTransform>()->CanvasRect().x)
      << "the settings button stands where the challenge button was";

  GameController::gameMode = GameMode::NormalLevel;
  hud->RefreshUINormalOrChallengeMode();
  EXPECT_TRUE(Shown(hud->starContainer));
  EXPECT_TRUE(Shown(hud->comboBar));
  EXPECT_TRUE(Shown(hud->btnChallenge));
  EXPECT_FALSE(Shown(hud->backOfChallengeMode));
  EXPECT_EQ(setting->anchoredPosition, authored);
}

TEST_F(GameHudTest, ASwitchToChallengeModeBeforeTheFirstFrameStillKeepsTheAuthoredPlace) {
  // A second HUD that has not run a frame yet; the fixture's own had one in the constructor.
  GameHudLayout fresh = BuildGameHud(11);
  RectTransform* setting = fresh.gameUI->btnSetting->gameObject()->GetComponent<RectTransform>();
  const Vector2 authored = setting->anchoredPosition;
  GameController::gameMode = GameMode::Challenge;
  // The settings button moves before the first frame. If that frame took the current place for the
  // authored one, the way back would leave it where the challenge button stands.
  fresh.gameUI->RefreshUINormalOrChallengeMode();
  Seconds(0.1);
  GameController::gameMode = GameMode::NormalLevel;
  fresh.gameUI->RefreshUINormalOrChallengeMode();
  EXPECT_EQ(setting->anchoredPosition, authored);
}

TEST_F(GameHudTest, TheDeveloperButtonsShowNeitherOnTheFirstFrameNorLater) {
  // Built anew, so that the state before any frame can be checked too.
  GameHudLayout fresh = BuildGameHud(11);
  EXPECT_FALSE(Shown(fresh.gameUI->btnNext));
  EXPECT_FALSE(Shown(fresh.gameUI->btnPrevious));
  Seconds(0.1);
  EXPECT_FALSE(Shown(fresh.gameUI->btnNext));
  EXPECT_FALSE(Shown(fresh.gameUI->btnPrevious));
}

TEST_F(GameHudTest, ASecondNewChallengeToastStaysForItsOwnFullTime) {
  hud->ShowToastNewChallenge();
  Seconds(3.0);
  hud->ShowToastNewChallenge();
  // The toast lasts more than 3 s and at most 4.1 s here, so a timer left running from the first
  // call would have hidden it by now.
  Seconds(3.0);  // 6 s after the first
  EXPECT_TRUE(Shown(hud->newChallengeToast));
  Seconds(1.1);
  EXPECT_FALSE(Shown(hud->newChallengeToast));
}

TEST_F(GameHudTest, TheGarageMarkersShowACompletedUnclaimedMissionFromLevelThreeOn) {
  GameInformation catalogue;
  catalogue.missionInfos = {{0, MissionType::FreeCar, 10}, {1, MissionType::ClearNormal, 3}};
  hud->gameInformation = &catalogue;
  struct Case {
    const char* name;
    int freeCars;
    bool received;
    int level;
    bool shown;
  } cases[] = {
      {"completed, level 3", 10, false, 3, true},
      {"completed, level 2", 10, false, 2, false},
      {"in progress", 9, false, 5, false},
      {"completed and claimed", 10, true, 5, false},
  };
  for (const Case& test : cases) {
    MissionData missions;
    MissionDataItem car(0);
    car.currentValue = test.freeCars;
    car.isReceived = test.received;
    MissionDataItem clear(1);
    // Stays at 1 of 3, so only the car mission can switch the markers on.
    clear.currentValue = 1;
    missions.missions = std::vector<MissionDataItem>{car, clear};
    record().missionData = missions;
    record().CurrentLevelId = test.level;
    hud->RefreshMissionRedDot();
    // The dot may be switched on while its button is hidden, so being visible takes both. The next
    // two checks read the switches themselves.
    EXPECT_EQ(Shown(hud->redDotBuildCarButton), test.shown && Shown(hud->btnBuildCar)) << test.name;
    EXPECT_EQ(hud->redDotBuildCarButton->activeSelf(), test.shown) << test.name;
    EXPECT_EQ(hud->collectBuildCarButton->activeSelf(), test.shown) << test.name;
  }
}

TEST_F(GameHudTest, TheGarageButtonShowsWhileASkinIsStillToBuild) {
  hud->RefreshMission();
  EXPECT_FALSE(Shown(hud->btnBuildCar)) << "nothing known to build";
  // The button follows this callback, and RefreshMission has to be called again for a new answer
  // to show.
  hud->hasLockedPieceBuiltCarSkin = [] { return true; };
  hud->RefreshMission();
  EXPECT_TRUE(Shown(hud->btnBuildCar));
}

TEST_F(GameHudTest, TheRedDotsFollowTheirSwitches) {
  hud->SetRedDotChallenge(true);
  hud->SetRedDotStoreButton(true);
  // Both are switched on before either is read, so one switch undoing the other would be noticed.
  EXPECT_TRUE(Shown(hud->redDotChallenge));
  EXPECT_TRUE(Shown(hud->redDotStoreButton));
  hud->SetRedDotChallenge(false);
  EXPECT_FALSE(Shown(hud->redDotChallenge));
}

TEST_F(GameHudTest, TheGarageFadesTheHudOutAndGivesItBackWhenClosed) {
  auto* garage = screens::AttachPopup<PopupGarageController>(screens::MakePopupFrame(ui(), "Garage", {800, 600}));
  hud->popupGarageController = garage;
  int closedCalls = 0;
  Tap(CentreOf(hud->btnBuildCar.get()));  // hidden: nothing happens, the field gets the press
  hud->btnBuildCar->gameObject()->SetActive(true);
  // Drops the press that went through to the field while the button was hidden, so that the last
  // check covers only what follows.
  field.calls.clear();
  Tap(CentreOf(hud->btnBuildCar.get()));
  EXPECT_EQ(EventNames().back(), "build_car_button");
  EXPECT_TRUE(garage->IsShowing());
  // Input is cut at once, while the fade to zero still needs its frames.
  EXPECT_FALSE(hud->canvasGroup->interactable);
  EXPECT_FALSE(hud->canvasGroup->blocksRaycasts);
  Seconds(0.4);
  EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 0.0f);

  // The garage is still open from the tap. Its callback is cleared, and the call below opens it
  // with one that counts, so the single close has to give exactly 1.
  garage->onClosed = nullptr;
  hud->ShowPopupGarage([&closedCalls] { ++closedCalls; });
  Seconds(0.4);
  BackKey();
  Seconds(0.5);
  EXPECT_FALSE(garage->IsShowing());
  EXPECT_EQ(closedCalls, 1);
  EXPECT_TRUE(hud->canvasGroup->interactable);
  EXPECT_TRUE(hud->canvasGroup->blocksRaycasts);
  EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(field.calls.empty());
}

TEST_F(GameHudTest, APressOnAHudButtonNeverReachesThePlayFieldButOneBesideThemDoes) {
  PopupBaseController* settings = MakePopup("Settings");
  hud->popupSettingController = settings;
  Tap(CentreOf(hud->btnSetting.get()));
  EXPECT_TRUE(settings->IsShowing());
  EXPECT_TRUE(field.calls.empty());
  // Lets the popup finish opening before its backdrop is tapped.
  Seconds(0.4);
  Tap({540, 1000});  // on the popup's backdrop
  EXPECT_TRUE(field.calls.empty());
  BackKey();
  Seconds(0.4);
  EXPECT_FALSE(settings->IsShowing());

  Tap({540, 1000});  // the middle of the screen: the lot
  EXPECT_EQ(field.calls, (std::vector<std::string>{"press", "release"}));
  field.calls.clear();
  Tap(CentreOf(layout.hint.button));  // a power-up button, not yet bound
  Tap(CentreOf(hud->levelText.get()));  // the caption takes no press
  // Two taps but one pair of calls: the power-up button kept its press although nothing is bound
  // to it, and the caption let its press through to the field.
  EXPECT_EQ(field.calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(GameHudTest, TheHudWhileCarsAnimateSwallowsPressesWithoutActing) {
  PopupBaseController* settings = MakePopup("Settings");
  hud->popupSettingController = settings;
  // Only `interactable` is switched off. The HUD still takes the press, so the button does not act
  // and the field does not get it either.
  hud->canvasGroup->interactable = false;
  Tap(CentreOf(hud->btnSetting.get()));
  EXPECT_FALSE(settings->IsShowing());
  EXPECT_TRUE(field.calls.empty());
}

}  // namespace
}  // namespace gridlot
