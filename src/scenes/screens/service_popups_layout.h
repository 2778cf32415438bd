#pragma once
// The service screens that live for the whole run, on a canvas above everything and kept
// across scene changes: the back-key dispatcher, the notice dialog and the toast. Built once
// per run; a second build's copies destroy themselves.
#include "platform/ui/canvas.h"

namespace gridlot {

class PopupNoticeController;
class PressBackKeyController;
class ToastManager;

struct ServicePopups {
  Canvas* canvas = nullptr;
  PressBackKeyController* backKey = nullptr;
  PopupNoticeController* notice = nullptr;
  ToastManager* toast = nullptr;
};

ServicePopups BuildServicePopups(int sortingOrder = 30);

}  // namespace gridlot
