/*
 * Draws one skin's state from StoreModule and hands clicks to onClicked. SetData must run first,
 * as it sets the id that Refresh and OnClick use; Refresh can then be repeated after a purchase or
 * selection. The red dot is set in SetData and cleared by a click, so Refresh leaves it alone.
 */
#include "ui/store_panel_skin_preview_cell_controller.h"

#include <algorithm>

#include "content/store_product.h"
#include "platform/engine/game_object.h"
#include "progress/store_module.h"

namespace gridlot {

namespace {
bool IsNotLookedAt(int id) {
  const auto& ids = StoreModule::Data().notSelectedProductIds;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void StorePanelSkinPreviewCellController::SetData(int id) {
  carSkinId = id;
  if (Image* icon = skinPreviewIcon.get()) {
    if (const StoreProduct* product = StoreModule::GetProduct(id)) icon->sprite = product->PreviewSprite;
  }
  if (GameObject* dot = redDot.get()) dot->SetActive(IsNotLookedAt(id));
  Refresh();
}

void StorePanelSkinPreviewCellController::Refresh() {
  if (GameObject* lock = lockImage.get()) lock->SetActive(!StoreModule::IsProductUnlocked(carSkinId));
  if (GameObject* border = selectedBorder.get())
    border->SetActive(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin) == carSkinId);
}

void StorePanelSkinPreviewCellController::OnClick() {
  GameObject* dot = redDot.get();
  if (dot && dot->activeSelf()) {
    // The id leaves the shared store data too, or the dot would be back at the next SetData.
    std::erase(StoreModule::Data().notSelectedProductIds, carSkinId);
    dot->SetActive(false);
  }
  if (onClicked) onClicked(carSkinId);
}

}  // namespace gridlot
