#pragma once
// The in-game HUD as authored content: a canvas over the play field with the level caption and
// counters at the top, the settings, replay, store, challenge and garage buttons in the top
// corners with their red dots, the star counter and combo bar on the left, the power-up buttons
// at the bottom with their counters and "+" badges, the new-challenge toast and the hint's
// toast. Everything sits inside the safe-area panel; nothing but buttons takes a press, so
// swipes on the field pass through.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace gridlot {

class GameObject;
class GameUIController;
class ToastGamePlayController;

// A power-up button with its stock counter and the "+" badge shown when the stock is 0.
struct PowerUpButtonWidgets {
  Button* button = nullptr;
  Image* icon = nullptr;
  GameObject* countBadge = nullptr;
  Text* countText = nullptr;
  GameObject* plusBadge = nullptr;
};

// What the HUD's other users bind: the game controller's star, combo and toast references and
// the power-up panel's buttons.
struct GameHudLayout {
  Canvas* canvas = nullptr;
  GameUIController* gameUI = nullptr;
  ToastGamePlayController* gamePlayToast = nullptr;
  Text* starText = nullptr;
  Image* imgStar = nullptr;
  Text* txtCombo = nullptr;
  Slider* comboBar = nullptr;
  Button* storeButton = nullptr;
  PowerUpButtonWidgets hint;
  PowerUpButtonWidgets destroyCar;
};

// Builds the HUD on a canvas of its own. The buttons call the HUD's handlers; the replay button
// (GameUIController::replayButton) and the power-up buttons are left for the session's wiring.
GameHudLayout BuildGameHud(int sortingOrder = 10);

}  // namespace gridlot
