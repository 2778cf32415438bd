// The first-time feature panels: each explains a level feature the first time the player meets
// it (remembered by a flag in the player record), at most one per level start, with a 3D hand
// over the object concerned. A panel fades out after 6 s, or at the level's first swipe.
#include <string>
#include <vector>

#include "content/level.h"
#include "content/movable_object.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/engine/tween.h"
#include "platform/services/format.h"
#include "platform/services/localisation.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"
#include "session/hand_pointer_controller.h"

namespace gridlot {

namespace {

constexpr float kAmbulanceHandHeight = 2.5f;
constexpr float kHandHeight = 2.0f;

template <typename... Args>
std::string Term(std::string_view term, const Args&... args) {
  return FormatComposite(Localisation::Instance().Get(term), args...);
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* target = label.get()) target->text = text;
}

void Point(const Ref<HandPointerController>& hand, Vector3 target, float height) {
  if (HandPointerController* pointer = hand.get()) pointer->PointAt(target, height);
}

void HideHand(const Ref<HandPointerController>& hand) {
  if (HandPointerController* pointer = hand.get()) pointer->Hide();
}

bool IsVisible(const Ref<CanvasGroup>& panel) {
  const CanvasGroup* group = panel.get();
  return group && group->gameObject()->activeSelf();
}

}  // namespace

bool GameController::ShowFeaturePanel() {
  if (!level) return false;
  DataManager& record = DataManager::Instance();
  const bool challenge = gameMode != GameMode::NormalLevel;
  bool& moveLeftShown = challenge ? record.didShowMoveLeftTutorialChallenge : record.didShowMoveLeftTutorialNormal;

  if (IsShownLimit(level->maximumMove) && !moveLeftShown) {
    moveLeftShown = true;
    SetText(moveLeftTutorialText, Term("UI/Move Left Tutorial", level->maximumMove));
    ShowPanel(moveLeftTutorialPanel, 0);
    return true;
  }
  if (IsShownLimit(level->maximumAmbulanceMove)) {
    if (record.didShowAmbulanceTutorial) return false;
    record.didShowAmbulanceTutorial = true;
    SetText(ambulanceTutorialText, Term("UI/Ambulance Tutorial", level->maximumAmbulanceMove));
    for (const MovableController* car : LevelObjectsSpawner::movables) {
      if (car->isAmbulance && !car->IsFinishing) {
        Point(handPointerController, car->Position(), kAmbulanceHandHeight);
        break;
      }
    }
    ShowPanel(ambulanceTutorialPanel, 1);
    return true;
  }
  if (level->time > 0) {
    if (record.didShowTimeTutorial) return false;
    record.didShowTimeTutorial = true;
    SetText(timeTutorialText, Term("UI/Time Tutorial", level->time / 60, level->time % 60));
    ShowPanel(timeTutorialPanel, 1);
    return true;
  }
  if (level->HaveVIP()) {
    if (record.didShowVIPTutorial) return false;
    record.didShowVIPTutorial = true;
    const MovableController* vip = LevelObjectsSpawner::GetTheVIPCar();
    SetText(vipTutorialText, Term("UI/VIP Tutorial", vip && vip->Kind() ? vip->Kind()->Name() : std::string()));
    if (vip) Point(handPointerController, vip->Position(), kHandHeight);
    ShowPanel(vipTutorialPanel, 1);
    return true;
  }
  if (level->HaveRobot()) {
    if (record.didShowRobotTutorial) return false;
    record.didShowRobotTutorial = true;
    const std::vector<ObstacleController*> robots = LevelObjectsSpawner::GetAllRobots();
    if (!robots.empty()) Point(handPointerController, robots.front()->Position(), kHandHeight);
    ShowPanel(robotTutorialPanel, 1);
    return true;
  }
  if (level->HaveRedirectingArrow()) {
    if (record.didShowRedirectingArrowTutorial) return false;
    record.didShowRedirectingArrowTutorial = true;
    if (const ObstacleController* arrow = LevelObjectsSpawner::GetRedirectingArrow()) {
      Point(handPointerController, arrow->Position(), kHandHeight);
    }
    ShowPanel(redirectingArrowTutorialPanel, 1);
    return true;
  }
  if (!record.didShowRedGreenBollardTutorial) {
    std::vector<const ObstacleController*> bollards;
    for (const ObstacleController* obstacle : LevelObjectsSpawner::obstacles) {
      if (obstacle->isRedGreenBollard) bollards.push_back(obstacle);
    }
    if (bollards.empty()) return false;
    record.didShowRedGreenBollardTutorial = true;
    Point(handPointerController, bollards[0]->Position(), kHandHeight);
    if (bollards.size() >= 2) Point(handPointerController2, bollards[1]->Position(), kHandHeight);
    ShowPanel(redGreenBollardTutorial, 2);
    return true;
  }
  return false;
}

void GameController::ShowPanel(const Ref<CanvasGroup>& panel, int handsToHide) {
  CanvasGroup* group = panel.get();
  if (!group) return;
  group->alpha = 0;
  group->gameObject()->SetActive(true);
  Tween::Fade(group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, 1.0f,
              kPanelFadeSeconds);
  StopRoutine(featurePanelHide_);
  Ref<GameController> self = this;
  featurePanelHide_ = InvokeAndWaitForAds(
      this,
      [self, panel, handsToHide] {
        if (self) self->HidePanel(panel, handsToHide);
      },
      kFeaturePanelSeconds);
}

void GameController::HidePanel(const Ref<CanvasGroup>& panel, int handsToHide) {
  if (handsToHide >= 1) HideHand(handPointerController);
  if (handsToHide >= 2) HideHand(handPointerController2);
  CanvasGroup* group = panel.get();
  if (!group) return;
  Ref<CanvasGroup> faded = group;
  Tween::Kill(group);
  Tween::Fade(group, [faded] { return faded ? faded->alpha : 0.0f; },
              [faded](float alpha) {
                if (faded) faded->alpha = alpha;
              },
              0.0f, kPanelFadeSeconds)
      .OnComplete([faded] {
        if (faded) faded->gameObject()->SetActive(false);
      });
}

void GameController::DismissFeaturePanels() {
  struct Dismissed {
    const Ref<CanvasGroup>& panel;
    int handsToHide;
  };
  const Dismissed panels[] = {
      {moveLeftTutorialPanel, 0},         {ambulanceTutorialPanel, 1}, {redGreenBollardTutorial, 2},
      {skinTutorialPanel, 0},             {timeTutorialPanel, 0},      {specificCarTypeTutorialPanel, 0},
      {vipTutorialPanel, 2},              {robotTutorialPanel, 2},     {redirectingArrowTutorialPanel, 2},
  };
  bool any = false;
  for (const Dismissed& dismissed : panels) {
    if (!IsVisible(dismissed.panel)) continue;
    HidePanel(dismissed.panel, dismissed.handsToHide);
    any = true;
  }
  if (any) StopRoutine(featurePanelHide_);
}

}  // namespace gridlot
