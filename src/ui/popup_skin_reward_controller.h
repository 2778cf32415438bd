#pragma once
// The popup that shows the skin just won in the store.
#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class StoreProduct;

class PopupSkinRewardController : public PopupBaseController {
 public:
  Ref<Image> imgSkinIcon;

  void Show(const StoreProduct& product);
  using PopupBaseController::Show;
};

}  // namespace gridlot
