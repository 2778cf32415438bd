/*
 * Answers skin questions through one replaceable object, by default an adapter that keeps no state
 * and asks StoreModule. Worn skins are looked up in the database the caller passes, by the id the
 * module has selected. Prices likewise come from the caller's information, while the count of
 * owned skins comes from the module.
 */
#include "progress/skin_store.h"

#include <algorithm>
#include <vector>

#include "content/game_information.h"
#include "content/product_database.h"
#include "progress/store_module.h"

namespace gridlot {

namespace {

SkinStore* g_skin_store = nullptr;

// The first skin marked default wins; without one, the first in the list, and null only for an
// empty list.
template <class Skin>
const Skin* DefaultOrFirst(const std::vector<const Skin*>& skins) {
  for (const Skin* skin : skins) {
    if (skin->IsDefault) return skin;
  }
  return skins.empty() ? nullptr : skins.front();
}

}  // namespace

SkinStore& SkinStore::Instance() {
  // Built on the first call and kept until exit; a replacement set by Use is borrowed, so its
  // owner must keep it alive.
  static StoreModuleSkinStore saved;
  return g_skin_store ? *g_skin_store : saved;
}

void SkinStore::Use(SkinStore* store) { g_skin_store = store; }

const CarSkinProduct* StoreModuleSkinStore::SelectedCarSkin(const ProductDatabase& products) {
  if (const CarSkinProduct* skin = products.GetCarSkin(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin)))
    return skin;
  return DefaultOrFirst(products.CarSkins());
}

const EnvironmentSkinProduct* StoreModuleSkinStore::SelectedEnvironmentSkin(const ProductDatabase& products) {
  const int id = StoreModule::GetSelectedProductSkinID(StoreProductType::EnvironmentSkin);
  if (const EnvironmentSkinProduct* skin = products.GetEnvironmentSkin(id)) return skin;
  return DefaultOrFirst(products.EnvironmentSkins());
}

int StoreModuleSkinStore::SelectedCarSkinId() {
  return StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin);
}

int StoreModuleSkinStore::GetCurrentSkinPrice(const GameInformation& information) {
  return StoreModule::PriceForOwned(information.skinPrices);
}

bool StoreModuleSkinStore::HasLockedPieceBuiltCarSkin() { return StoreModule::HasLockedPieceBuiltCarSkin(); }

bool StoreModuleSkinStore::HasNotSelectedProduct() { return !StoreModule::Data().notSelectedProductIds.empty(); }

}  // namespace gridlot
