/*
 * Drops an index outside the rows, otherwise copies onPick and lets Hide's callback run the copy.
 */
#include "ui/popup_my_levels_controller.h"

namespace gridlot {

void PopupMyLevelsController::Pick(int index) {
  if (index < 0 || index >= int(rows.size())) return;
  std::function<void(int)> picked = onPick;
  Hide([picked, index] {
    if (picked) picked(index);
  }, false);
}

}  // namespace gridlot
