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

// Picks the panel for the level on the field by testing its features in a fixed order, marks that
// panel as seen in the player record, fills its text, points the hands and fades it in. Showing a
// panel also schedules its hiding; the scheduled hide and the dismissal by the player both go
// through HidePanel and share one routine handle, so either can make the other unnecessary. The
// level's cars and obstacles must be spawned before a panel is chosen, because the hands are aimed
// at their current positions.
constexpr float kAmbulanceHandHeight = 2.5f;
constexpr float kHandHeight = 2.0f;

// Looks the term up in the current localisation and fills its placeholders with the arguments, so
// translations decide where the values stand.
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

// Tests the active flag, not the alpha, so a panel still fading out counts as visible until its
// fade completes.
bool IsVisible(const Ref<CanvasGroup>& panel) {
  const CanvasGroup* group = panel.get();
  return group && group->gameObject()->activeSelf();
}

}  // namespace

// The first matching feature decides. From the ambulance limit on, a feature whose panel was
// already seen ends the search with false: a timed level with a VIP car shows nothing once the
// time panel is known, even if the VIP panel is not. The move limit is the exception, as a seen
// move panel lets the search go on.
bool GameController::ShowFeaturePanel() {
  if (!level_) return false;
  DataManager& record = DataManager::Instance();
  const bool challenge = gameMode != GameMode::NormalLevel;
  // A reference into the record, so setting it below marks the right flag directly. Normal levels
  // have one flag and all other modes share the second, so the move panel can appear once for
  // each.
  bool& moveLeftShown = challenge ? record.didShowMoveLeftTutorialChallenge : record.didShowMoveLeftTutorialNormal;

  if (IsShownLimit(level_->maximumMove) && !moveLeftShown) {
    moveLeftShown = true;
    SetText(screens_.moveLeftTutorialText, Term("UI/Move Left Tutorial", level_->maximumMove));
    ShowPanel(screens_.moveLeftTutorialPanel, 0);
    return true;
  }
  if (IsShownLimit(level_->maximumAmbulanceMove)) {
    if (record.didShowAmbulanceTutorial) return false;
    record.didShowAmbulanceTutorial = true;
    SetText(screens_.ambulanceTutorialText, Term("UI/Ambulance Tutorial", level_->maximumAmbulanceMove));
    // Only the first ambulance that is not already finishing gets the hand. If there is none, the
    // panel is shown without one.
    for (const MovableController* car : LevelObjectsSpawner::movables) {
      if (car->isAmbulance && !car->IsFinishing) {
        Point(screens_.handPointerController, car->Position(), kAmbulanceHandHeight);
        break;
      }
    }
    ShowPanel(screens_.ambulanceTutorialPanel, 1);
    return true;
  }
  if (level_->time > 0) {
    if (record.didShowTimeTutorial) return false;
    record.didShowTimeTutorial = true;
    // The limit is split into minutes and seconds: 95 gives 1 and 35.
    SetText(screens_.timeTutorialText, Term("UI/Time Tutorial", level_->time / 60, level_->time % 60));
    ShowPanel(screens_.timeTutorialPanel, 1);
    return true;
  }
  if (level_->HaveVIP()) {
    if (record.didShowVIPTutorial) return false;
    record.didShowVIPTutorial = true;
    const MovableController* vip = LevelObjectsSpawner::GetTheVIPCar();
    SetText(screens_.vipTutorialText,
            Term("UI/VIP Tutorial", vip && vip->Kind() ? vip->Kind()->Name() : std::string()));
    if (vip) Point(screens_.handPointerController, vip->Position(), kHandHeight);
    ShowPanel(screens_.vipTutorialPanel, 1);
    return true;
  }
  if (level_->HaveRobot()) {
    if (record.didShowRobotTutorial) return false;
    record.didShowRobotTutorial = true;
    const std::vector<ObstacleController*> robots = LevelObjectsSpawner::GetAllRobots();
    if (!robots.empty()) Point(screens_.handPointerController, robots.front()->Position(), kHandHeight);
    ShowPanel(screens_.robotTutorialPanel, 1);
    return true;
  }
  if (level_->HaveRedirectingArrow()) {
    if (record.didShowRedirectingArrowTutorial) return false;
    record.didShowRedirectingArrowTutorial = true;
    if (const ObstacleController* arrow = LevelObjectsSpawner::GetRedirectingArrow()) {
      Point(screens_.handPointerController, arrow->Position(), kHandHeight);
    }
    ShowPanel(screens_.redirectingArrowTutorialPanel, 1);
    return true;
  }
  // Bollards are found by scanning the spawned obstacles. The flag is set only after one is found,
  // so levels without bollards do not use up the single showing.
  if (!record.didShowRedGreenBollardTutorial) {
    std::vector<const ObstacleController*> bollards;
    for (const ObstacleController* obstacle : LevelObjectsSpawner::obstacles) {
      if (obstacle->isRedGreenBollard) bollards.push_back(obstacle);
    }
    if (bollards.empty()) return false;
    record.didShowRedGreenBollardTutorial = true;
    Point(screens_.handPointerController, bollards[0]->Position(), kHandHeight);
    // The second hand is used only when there is a second bollard to point at.
    if (bollards.size() >= 2) Point(screens_.handPointerController2, bollards[1]->Position(), kHandHeight);
    ShowPanel(screens_.redGreenBollardTutorial, 2);
    return true;
  }
  return false;
}

void GameController::ShowPanel(const Ref<CanvasGroup>& panel, int handsToHide) {
  CanvasGroup* group = panel.get();
  if (!group) return;
  // Set before the object is activated, so the panel does not appear at its old opacity before the
  // fade-in starts.
  group->alpha = 0;
  group->gameObject()->SetActive(true);
  Tween::Fade(group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, 1.0f,
              kPanelFadeSeconds);
  // One handle serves all panels. A hide still pending from an earlier panel would otherwise fire
  // during this one and take away the hand it is using.
  StopRoutine(featurePanelHide_);
  Ref<GameController> self = this;
  featurePanelHide_ = InvokeAndWaitForAds(
      this,
      [self, panel, handsToHide] {
        if (self) self->HidePanel(panel, handsToHide);
      },
      kFeaturePanelSeconds);
}

// handsToHide is a count: 0 leaves both hands, 1 hides the first, 2 hides both. Hands vanish at
// once, even when the panel itself is missing, while the panel fades and is deactivated
// afterwards.
void GameController::HidePanel(const Ref<CanvasGroup>& panel, int handsToHide) {
  if (handsToHide >= 1) HideHand(screens_.handPointerController);
  if (handsToHide >= 2) HideHand(screens_.handPointerController2);
  CanvasGroup* group = panel.get();
  if (!group) return;
  Ref<CanvasGroup> faded = group;
  // A swipe can come within the 0.2 s fade-in. Without the kill, that tween would keep raising the
  // alpha while the new one lowers it.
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
  // Each panel is paired with its hand count for HidePanel. The list also covers the skin and
  // specific-car-type panels, which ShowFeaturePanel does not show.
  const Dismissed panels[] = {
      {screens_.moveLeftTutorialPanel, 0},  {screens_.ambulanceTutorialPanel, 1},
      {screens_.redGreenBollardTutorial, 2}, {screens_.skinTutorialPanel, 0},
      {screens_.timeTutorialPanel, 0},       {screens_.specificCarTypeTutorialPanel, 0},
      {screens_.vipTutorialPanel, 2},        {screens_.robotTutorialPanel, 2},
      {screens_.redirectingArrowTutorialPanel, 2},
  };
  bool any = false;
  for (const Dismissed& dismissed : panels) {
    // Skipping inactive panels matters for the hands too, since HidePanel would hide them even for
    // a panel that is not up.
    if (!IsVisible(dismissed.panel)) continue;
    HidePanel(dismissed.panel, dismissed.handsToHide);
    any = true;
  }
  // The panels are already on their way out, so the scheduled hide is dropped; left running, it
  // would hide the panel and its hands a second time later.
  if (any) StopRoutine(featurePanelHide_);
}

}  // namespace gridlot
