#pragma once
// The skin store popup as authored content: the title and coins, a grid of skin cells for the
// skins built in the garage and one for those won here, the random purchase with its price, the
// coins-for-a-video button with the cover and countdown shown while it waits, the close button;
// and the popup that shows the skin just won. Widgets are named after the fields they fill,
// controls without a field after their handler.
#include "platform/ui/canvas.h"

namespace gridlot {

class PopupSkinRewardController;
class StorePanelController;

struct StoreLayout {
  Canvas* canvas = nullptr;
  StorePanelController* store = nullptr;
  PopupSkinRewardController* skinReward = nullptr;
};

StoreLayout BuildStore(int sortingOrder = 22);

}  // namespace gridlot
