/*
 * Fills one mission row from its item: the description, the progress bar and one of two end
 * states, claimed or claimable. A press on claim is only passed on to onClaimClicked, with the row
 * itself.
 */
#include "ui/mission_row_controller.h"

#include <string>

#include "content/mission_info.h"
#include "content/mission_type.h"
#include "platform/engine/game_object.h"
#include "progress/mission_data.h"
#include "ui/localised_text.h"

namespace gridlot {

std::string MissionRowController::Description(const MissionDataItem& item) {
  const MissionInfo* info = item.Info();
  // An item without info is described as ClearNormal with a target of 0.
  const MissionType type = info ? info->missionType : MissionType::ClearNormal;
  const std::string what = Localised("UI/Mission2" + std::string(MissionTypeName(type)));
  return FormatComposite("{0} ({1}/{2})", what, item.currentValue, info ? info->target : 0);
}

void MissionRowController::SetData(MissionDataItem* item) {
  missionDataItem = item;
  if (!item) return;
  if (Text* text = txtMissionDescription.get()) text->text = Description(*item);
  const MissionInfo* info = item->Info();
  // Without info the bar gets a target of 1, which keeps its range above zero.
  if (ProgressBarController* bar = missionProgress.get()) bar->SetData(item->currentValue, info ? info->target : 1);

  Button* claim = btnClaim.get();
  // Both are switched off first, so a row filled again does not keep the last item's state.
  if (claim) claim->gameObject()->SetActive(false);
  if (GameObject* claimed = btnClaimed.get()) claimed->SetActive(false);
  if (item->isReceived) {
    if (GameObject* claimed = btnClaimed.get()) claimed->SetActive(true);
    return;
  }
  const bool completed = item->IsCompleted();
  if (claim) {
    claim->gameObject()->SetActive(true);
    // An unfinished mission still shows its claim button, but it cannot be pressed.
    claim->interactable = completed;
  }
  if (GameObject* dot = redDotOnButtonClaim.get()) dot->SetActive(completed);
}

void MissionRowController::OnClaimClick() {
  if (onClaimClicked) onClaimClicked(this);
}

}  // namespace gridlot
