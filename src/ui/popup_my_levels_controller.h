#pragma once
// The list of the player's own levels (the ones saved by the level editor), opened from the
// home screen. A press on a row closes the list and hands the row's index to `onPick`; the
// close button and the back key close it and change nothing.
#include <functional>
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class PopupMyLevelsController : public PopupBaseController {
 public:
  std::vector<Ref<Button>> rows;  // one per level, in the list's order
  std::function<void(int)> onPick;

  void Pick(int index);
};

}  // namespace gridlot
