#include "progress/skin_store.h"

#include <algorithm>
#include <optional>

#include "content/car_skin_product.h"
#include "content/game_information.h"
#include "content/product_database.h"
#include "platform/services/log.h"

namespace gridlot {
namespace {

struct Statics {
  SkinStoreSetup setup;
  std::optional<StoreSaveData> data;
};

Statics& State() {
  static Statics statics;
  return statics;
}

bool Contains(const std::vector<int32_t>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

StoreSaveData WithDefaultSkins() {
  StoreSaveData data;
  const ProductDatabase* database = State().setup.database;
  if (!database) return data;
  Log::Info(SkinStore::kDefaultSkinsLog);
  bool any = false;
  for (const auto& product : database->products) {
    if (!product->IsDefault) continue;
    any = true;
    data.UnlockProduct(product->ID);
    std::erase(data.notSelectedProductIds, product->ID);
    if (product->Type == StoreProductType::CharacterSkin) {
      data.selectedCharacterSkinId = product->ID;
    } else {
      data.selectedEnvironmentSkinId = product->ID;
    }
  }
  if (!any) Log::Error(SkinStore::kNoDefaultSkinLog);
  return data;
}

}  // namespace

void SkinStore::Use(const SkinStoreSetup& setup) {
  State().setup = setup;
  State().data.reset();
  if (setup.dataFolder.empty()) {
    State().data = WithDefaultSkins();
    return;
  }
  StoreSaveDataLoad loaded = StoreSaveData::Load(setup.dataFolder);
  State().data = loaded.origin == StoreSaveDataOrigin::Saved ? std::move(loaded.data) : WithDefaultSkins();
}

bool SkinStore::IsUsing(const ProductDatabase* database) {
  return State().data.has_value() && State().setup.database == database;
}

void SkinStore::ClearStatics() {
  State() = Statics{};
  onProductSelected = nullptr;
}

const ProductDatabase* SkinStore::Database() { return State().setup.database; }

const GameInformation* SkinStore::Information() { return State().setup.information; }

StoreSaveData& SkinStore::Data() {
  if (!State().data) State().data = WithDefaultSkins();
  return *State().data;
}

const StoreProduct* SkinStore::GetProduct(int id) {
  const ProductDatabase* database = Database();
  return database ? database->GetProduct(id) : nullptr;
}

const StoreProduct* SkinStore::GetSelectedProduct(StoreProductType type) {
  return GetProduct(GetSelectedProductSkinID(type));
}

int SkinStore::GetSelectedProductSkinID(StoreProductType type) {
  const StoreSaveData& data = Data();
  return type == StoreProductType::CharacterSkin ? data.selectedCharacterSkinId : data.selectedEnvironmentSkinId;
}

const CarSkinProduct* SkinStore::SelectedCarSkin() {
  return dynamic_cast<const CarSkinProduct*>(GetSelectedProduct(StoreProductType::CharacterSkin));
}

bool SkinStore::IsProductUnlocked(int id) { return Data().IsProductUnlocked(id); }

void SkinStore::UnlockProduct(int id) {
  Data().UnlockProduct(id);
  (void)Save();
}

bool SkinStore::TryToSelectProduct(int id) {
  const StoreProduct* product = GetProduct(id);
  return product && TryToSelectProduct(*product);
}

bool SkinStore::TryToSelectProduct(const StoreProduct& product) {
  StoreSaveData& data = Data();
  if (!data.IsProductUnlocked(product.ID)) return false;
  int32_t& selected = product.Type == StoreProductType::CharacterSkin ? data.selectedCharacterSkinId
                                                                       : data.selectedEnvironmentSkinId;
  if (selected == product.ID) return false;
  selected = product.ID;
  if (onProductSelected) onProductSelected(product);
  return true;
}

int SkinStore::GetCurrentSkinPrice() {
  const GameInformation* information = Information();
  if (!information || information->skinPrices.empty()) return 0;
  const std::vector<int>& prices = information->skinPrices;
  // Owned car skins only: the default environment skin is owned too, and counting it would
  // make the first purchase cost the second price.
  int owned = 0;
  for (int32_t id : Data().unlockedProductsIds) {
    const StoreProduct* product = GetProduct(id);
    if (!product || product->Type == StoreProductType::CharacterSkin) ++owned;
  }
  const int index = std::clamp(owned - 1, 0, int(prices.size()) - 1);
  return prices[size_t(index)];
}

Status SkinStore::Save() {
  const std::filesystem::path& folder = State().setup.dataFolder;
  if (folder.empty() || !State().data) return Status::Ok();
  Status saved = State().data->Save(folder);
  if (!saved) Log::Error("[Store Module] the skin store was not saved: {}", saved.ErrorMessage());
  return saved;
}

void SkinStore::ClearSaveData() {
  if (!State().setup.dataFolder.empty()) StoreSaveData::ClearSaveData(State().setup.dataFolder);
  State().data.reset();
}

std::vector<const CarSkinProduct*> SkinStore::PieceBuiltCarSkins() {
  const ProductDatabase* database = Database();
  return database ? database->PieceBuiltCarSkins() : std::vector<const CarSkinProduct*>{};
}

bool SkinStore::IsCollectedAllPieces(int id) { return Contains(Data().collectedAllPiecesProduct, id); }

const CarSkinProduct* SkinStore::ActivePieceBuiltSkin() {
  for (const CarSkinProduct* skin : PieceBuiltCarSkins()) {
    if (!IsProductUnlocked(skin->ID) && !IsCollectedAllPieces(skin->ID)) return skin;
  }
  return nullptr;
}

bool SkinStore::HasLockedPieceBuiltCarSkin() {
  for (const CarSkinProduct* skin : PieceBuiltCarSkins()) {
    if (!IsProductUnlocked(skin->ID)) return true;
  }
  return false;
}

}  // namespace gridlot
