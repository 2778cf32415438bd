#pragma once
// The garage: one page per skin built from pieces, in store order. A page shows the skin's 3D
// piece model turning (collected pieces painted, missing ones glass), the pieces counter and
// either the missions of the skin being assembled (claim a completed one to collect its piece)
// or the buttons of a complete skin (Unlock for coins, then Use / Used). Arrows move between
// pages; the right arrow's red dot points to the skin being assembled.
//
// Claiming runs as a routine with the whole popup's input off: the firework, the piece swelling
// into its paint, the counter counting up, and after the last piece the list moves on to the
// next skin.
//
// What the field must do after Use goes through SkinScreenCalls; the piece model is made by
// `pieceModelFactory` (the scene's model of that skin).
#include <functional>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progress/mission_data.h"
#include "ui/car_skin_in_garage_controller.h"
#include "ui/mission_row_controller.h"
#include "ui/popup_base_controller.h"
#include "ui/progress_bar_controller.h"

namespace gridlot {

class CarSkinProduct;

class PopupGarageController : public PopupBaseController {
 public:
  static constexpr float kPanelFadeSeconds = 0.3f;
  static constexpr float kNotEnoughCoinsSeconds = 2.0f;
  static constexpr const char* kNotEnoughCoins = "金币不足！  ";

  using PieceModelFactory = std::function<CarSkinInGarageController*(const CarSkinProduct&, Transform* parent)>;

  Ref<CanvasGroup> canvasGroup;  // input gate of the whole popup
  Ref<GameObject> carPlaceHolder;
  Ref<ProgressBarController> carPieceProgress;
  Ref<GameObject> firework;
  Ref<CanvasGroup> panelMission;
  Ref<GameObject> missionUnlockedContainer;
  Ref<GameObject> missionNotUnlockedContainer;
  std::vector<Ref<MissionRowController>> missionRowControllers;
  Ref<CanvasGroup> panelButton;
  Ref<Text> txtCoin;
  Ref<Button> btnArrowLeft;
  Ref<GameObject> redDotArrowLeft;
  Ref<Button> btnArrowRight;
  Ref<GameObject> redDotArrowRight;
  Ref<Button> btnUse;
  Ref<Button> btnUsed;
  Ref<Button> btnNext;
  Ref<Button> btnUnlock;
  Ref<Text> txtUnlockPrice;

  // The 3D stage that draws the piece model over the screens; on while the garage is shown.
  Ref<GameObject> modelStage;
  PieceModelFactory pieceModelFactory;

  void Show();
  using PopupBaseController::Show;
  void Hide(std::function<void()> onFinished, bool hideImeadiately) override;
  void RefreshAll();
  void RefreshCarModel();
  void RefreshCarPieces();
  void RefreshBottom(bool animated);
  void OnMissionClaimClicked(MissionRowController* row);
  void OnArrowRightClicked();
  void OnArrowLeftClicked();
  void OnButtonUnlockClicked();
  void OnButtonUseClicked();
  void OnCloseClicked() override;

  int page() const { return page_; }
  const CarSkinProduct* currentCarSkinProduct() const { return currentCarSkinProduct_; }
  CarSkinInGarageController* carSkinInGarageController() const { return carSkinInGarageController_.get(); }
  bool IsInputOn() const;
  // skinPieceUnlockPrices[piece-built skins owned], held at the last entry.
  static int UnlockPrice();

 private:
  Routine ClaimRoutine(MissionRowController* row);
  void ChoosePage();
  // Position of the skin being assembled in the page list; -1 when there is none.
  int ActivePosition() const;
  void ShowRows(std::vector<MissionDataItem>* missions);
  void SetInput(bool on);

  Ref<CarSkinInGarageController> carSkinInGarageController_;
  const CarSkinProduct* currentCarSkinProduct_ = nullptr;
  const CarSkinProduct* shownModelSkin_ = nullptr;
  bool didClickUse_ = false;
  int page_ = 0;
  std::vector<const CarSkinProduct*> carSkinRequiredPieceProducts_;
  std::vector<MissionDataItem> displayMissions_;  // a complete skin's missions, for display only
};

}  // namespace gridlot
