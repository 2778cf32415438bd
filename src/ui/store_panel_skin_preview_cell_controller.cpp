#include "ui/store_panel_skin_preview_cell_controller.h"

#include <algorithm>

#include "content/store_product.h"
#include "platform/engine/game_object.h"
#include "progress/skin_store.h"

namespace gridlot {

namespace {
bool IsNotLookedAt(int id) {
  const auto& ids = SkinStore::Data().notSelectedProductIds;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void StorePanelSkinPreviewCellController::SetData(int id) {
  carSkinId = id;
  if (Image* icon = skinPreviewIcon.get()) {
    if (const StoreProduct* product = SkinStore::GetProduct(id)) icon->sprite = product->PreviewSprite;
  }
  if (GameObject* dot = redDot.get()) dot->SetActive(IsNotLookedAt(id));
  Refresh();
}

void StorePanelSkinPreviewCellController::Refresh() {
  if (GameObject* lock = lockImage.get()) lock->SetActive(!SkinStore::IsProductUnlocked(carSkinId));
  if (GameObject* border = selectedBorder.get())
    border->SetActive(SkinStore::GetSelectedProductSkinID(StoreProductType::CharacterSkin) == carSkinId);
}

void StorePanelSkinPreviewCellController::OnClick() {
  GameObject* dot = redDot.get();
  if (dot && dot->activeSelf()) {
    std::erase(SkinStore::Data().notSelectedProductIds, carSkinId);
    dot->SetActive(false);
  }
  if (onClicked) onClicked(carSkinId);
}

}  // namespace gridlot
