#pragma once
// One row of the garage's mission list: what to do, the progress bar, and the claim button
// (clickable once the mission is completed, with a red dot) or the claimed mark.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/progress_bar_controller.h"

namespace gridlot {

struct MissionDataItem;

class MissionRowController : public Component {
 public:
  std::function<void(MissionRowController*)> onClaimClicked;
  Ref<Text> txtMissionDescription;
  Ref<ProgressBarController> missionProgress;
  Ref<Button> btnClaim;
  Ref<GameObject> redDotOnButtonClaim;
  Ref<GameObject> btnClaimed;
  // The row's mission: an entry of the live list, or of a list the garage keeps for display.
  MissionDataItem* missionDataItem = nullptr;

  void SetData(MissionDataItem* item);
  void OnClaimClick();

  // "UI/Mission2" followed by the type's name, formatted "{0} ({1}/{2})".
  static std::string Description(const MissionDataItem& item);
};

// The mission area of the garage; a marker with no behaviour of its own.
class MissionPanelController : public Component {};

}  // namespace gridlot
