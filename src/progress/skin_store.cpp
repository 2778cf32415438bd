#include "progress/skin_store.h"

#include <algorithm>
#include <vector>

#include "content/game_information.h"
#include "content/product_database.h"

namespace gridlot {

namespace {

SkinStore* g_skin_store = nullptr;

template <class Skin>
const Skin* DefaultOrFirst(const std::vector<const Skin*>& skins) {
  for (const Skin* skin : skins) {
    if (skin->IsDefault) return skin;
  }
  return skins.empty() ? nullptr : skins.front();
}

}  // namespace

DefaultSkinsStore& DefaultSkinStore() {
  static DefaultSkinsStore store;
  return store;
}

SkinStore& SkinStore::Instance() { return g_skin_store ? *g_skin_store : DefaultSkinStore(); }

void SkinStore::Use(SkinStore* store) { g_skin_store = store; }

void DefaultSkinsStore::UseProducts(const ProductDatabase* products) {
  products_ = products;
  record_.reset();
}

StoreSaveData& DefaultSkinsStore::Record() {
  if (record_) return *record_;
  record_.emplace();
  if (!products_) return *record_;
  for (const auto& product : products_->products) {
    if (!product->IsDefault) continue;
    record_->UnlockProduct(product->ID);
    std::erase(record_->notSelectedProductIds, product->ID);
    if (product->Type == StoreProductType::CharacterSkin) {
      record_->selectedCharacterSkinId = product->ID;
    } else {
      record_->selectedEnvironmentSkinId = product->ID;
    }
  }
  return *record_;
}

const CarSkinProduct* DefaultSkinsStore::SelectedCarSkin(const ProductDatabase& products) {
  return DefaultOrFirst(products.CarSkins());
}

const EnvironmentSkinProduct* DefaultSkinsStore::SelectedEnvironmentSkin(const ProductDatabase& products) {
  return DefaultOrFirst(products.EnvironmentSkins());
}

int DefaultSkinsStore::SelectedCarSkinId() { return int(Record().selectedCharacterSkinId); }

int DefaultSkinsStore::GetCurrentSkinPrice(const GameInformation& information) {
  const std::vector<int>& prices = information.skinPrices;
  if (prices.empty()) return 0;
  const int owned = int(Record().unlockedProductsIds.size());
  const int index = std::clamp(owned - 1, 0, int(prices.size()) - 1);
  return prices[size_t(index)];
}

bool DefaultSkinsStore::HasLockedPieceBuiltCarSkin() {
  if (!products_) return false;
  for (const CarSkinProduct* skin : products_->PieceBuiltCarSkins()) {
    if (!Record().IsProductUnlocked(skin->ID)) return true;
  }
  return false;
}

bool DefaultSkinsStore::HasNotSelectedProduct() { return !Record().notSelectedProductIds.empty(); }

}  // namespace gridlot
