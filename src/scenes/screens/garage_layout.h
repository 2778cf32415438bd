#pragma once
// The garage popup as authored content: the title and coins, the showroom where the piece
// model turns (drawn by a model stage) between the page arrows, the pieces counter, the mission
// rows (one per piece, at most six) or the Unlock / Use / Used buttons, and the close button.
// Widgets are named after the fields they fill; the close button after its handler.
#include "platform/ui/canvas.h"

namespace gridlot {

class ModelStage;
class PopupGarageController;

struct GarageLayout {
  Canvas* canvas = nullptr;
  PopupGarageController* garage = nullptr;
  ModelStage* stage = nullptr;
};

inline constexpr int kGarageMissionRows = 6;

GarageLayout BuildGarage(int sortingOrder = 22);

}  // namespace gridlot
