#pragma once
// The HUD panel of the two power-ups. The hint asks the solver for the next good move (the
// item is spent only when one is found); destroy car lets the player pick a car, which the
// magnet lifts off the lot (the item is spent at the press). With none in stock, a button
// offers one for a rewarded video instead. The counters show "x" and the stock at the end of
// each frame and at once when a press spends an item, with a "+" badge when it is 0.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace gridlot {

class Button;
class GameObject;
class Image;
class Text;
class UITouchHandler;

class PowerUpPannelController final : public Component {
 public:
  static constexpr float kThinkingToastSeconds = 100000.0f;  // stays until the solver answers
  static constexpr const char* kThinkingTerm = "UI/I'm thinking";

  Ref<Image> selectCarToDestroyPanel;
  Ref<UITouchHandler> uITouchHandler;
  Ref<Text> txtHintItemCount, txtDestroyCarItemCount;
  Ref<GameObject> hintIconPlus, destroyCarIconPlus;
  Ref<Button> btnHint, btnDestroyCar;
  bool isUsingDestroyCar = false;

  void OnClickItemHint();
  void OnClickItemDestroyCar();
  // Runs once the car to destroy has been picked.
  void UserDestroyedCar();

  void Start() override;
  void LateUpdate() override;

 private:
  void RefreshCounts();
  void SetSelectPanelShown(bool shown);
};

}  // namespace gridlot
