#pragma once
// The screens and scene objects the game controller drives, set by the scene that builds them.
// Any may be missing (tools and field tests build a scene without screens): whatever needs a
// missing one is skipped.
#include "platform/engine/object.h"

namespace gridlot {

class CanvasGroup;
class GameObject;
class GameUIController;
class HandPointerController;
class HitRobotPanelController;
class Image;
class MovingSpotLightController;
class OutOfMovePanelController;
class OutOfTimePanelController;
class PopupChallengeWinController;
class PopupWinController;
class PowerUpPannelController;
class RectTransform;
class Slider;
class Text;
class ToastGamePlayController;

struct GameScreenRefs {
  Ref<GameUIController> gameUI;
  Ref<ToastGamePlayController> gamePlayToast;
  Ref<PopupWinController> popupWinController;
  Ref<PopupChallengeWinController> popupChallengeWinController;
  Ref<OutOfMovePanelController> outOfMovePanelController;
  Ref<OutOfTimePanelController> outOfTimePanelController;
  Ref<HitRobotPanelController> hitRobotPanelController;
  Ref<PowerUpPannelController> powerUpPannelController;
  Ref<CanvasGroup> challengeUnlockedPanel;
  Ref<MovingSpotLightController> spotLight;
  Ref<Slider> comboBar;
  Ref<Text> starText, txtCombo;
  Ref<Image> imgStar;
  Ref<GameObject> confettiCanvas;
  Ref<RectTransform> theCanvas;          // the game canvas the flying icons cross
  Ref<RectTransform> rewardPopupCanvas;  // where coins and items fly while the reward popup is open
  Ref<RectTransform> coinEffectTarget, hintBtn, destroyCarBtn;

  // The first-time feature panels and their texts, and the two hands.
  Ref<CanvasGroup> moveLeftTutorialPanel, ambulanceTutorialPanel, timeTutorialPanel, vipTutorialPanel;
  Ref<CanvasGroup> robotTutorialPanel, redirectingArrowTutorialPanel, redGreenBollardTutorial;
  Ref<CanvasGroup> specificCarTypeTutorialPanel, skinTutorialPanel;
  Ref<Text> moveLeftTutorialText, ambulanceTutorialText, timeTutorialText, vipTutorialText;
  Ref<Text> specificCarTypeTutorialText;
  Ref<HandPointerController> handPointerController, handPointerController2;
};

}  // namespace gridlot
