/*
 * Puts the product's preview sprite on the icon, if there is one, before opening.
 */
#include "ui/popup_skin_reward_controller.h"

#include "content/store_product.h"

namespace gridlot {

void PopupSkinRewardController::Show(const StoreProduct& product) {
  if (Image* icon = imgSkinIcon.get()) icon->sprite = product.PreviewSprite;
  PopupBaseController::Show(nullptr);
}

}  // namespace gridlot
