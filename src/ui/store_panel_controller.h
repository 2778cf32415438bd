#pragma once
// The skin store: a cell per car skin (those built from pieces in one group, the store-random
// ones in the other), the random purchase for the price of the next skin, and coins for a
// rewarded video once every 12 hours, with a cover and its countdown over the video button
// while it waits. Clicking an owned skin wears it; closing the store after a change rebuilds the
// field in the new skin.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"
#include "ui/popup_skin_reward_controller.h"
#include "ui/store_panel_skin_preview_cell_controller.h"

namespace gridlot {

class StorePanelController : public PopupBaseController {
 public:
  static constexpr int kVideoCoolDownSeconds = 12 * 60 * 60;
  static constexpr int kRandomSkinId = 2;  // the first random purchase always brings this skin

  // Makes a cell under the parent (the authored cell template).
  using CellTemplate = std::function<StorePanelSkinPreviewCellController*(RectTransform* parent)>;

  Ref<PopupSkinRewardController> popupSkinRewardController;
  Ref<Text> randomPriceText;
  Ref<Text> coinText;
  Ref<Text> watchAdsForGoldText;
  CellTemplate skinPreviewCellController;
  Ref<RectTransform> cellMissionParent;
  Ref<RectTransform> cellRandomParent;
  std::vector<Ref<StorePanelSkinPreviewCellController>> skinPreviewCells;
  Ref<GameObject> adButtonCover;
  Ref<Text> adRemainingCoolDown;
  Ref<GameObject> randomSkinAnimation;  // authored decoration; not driven
  int watchAdsForGoldReward = 50;
  bool didChangeSkin = false;

  // Uniform in [0, count); unset: a generator seeded once per run.
  std::function<int(int count)> randomIndex;

  void Show();
  using PopupBaseController::Show;
  void Refresh();
  void CellOnClicked(int id);
  void RandomOnClick();
  void WatchAdOnClick();
  void OnCloseClicked() override;
  void Update() override;

  // Seconds until the next video for coins; 0 or less once it may be taken.
  static double VideoCoolDownLeft();
  // "hh:mm:ss" of a positive number of seconds (fractions dropped).
  static std::string CoolDownText(double seconds);

 private:
  int RandomIndex(int count);
};

}  // namespace gridlot
