/*
 * Holds the process-wide skin store: a setup and one record in memory, both behind State(). Use
 * loads the record or builds one from the default skins, and the other calls reach it through
 * Data(), which builds the defaults itself if no record is held. Unlocking saves at once, while
 * selecting changes only memory until the next Save. Nothing here locks, so the calls belong on
 * one thread.
 */
#include "progress/store_module.h"

#include <algorithm>
#include <optional>

#include "content/car_skin_product.h"
#include "content/game_information.h"
#include "content/product_database.h"
#include "platform/services/log.h"

namespace gridlot {
namespace {

struct Statics {
  StoreModuleSetup setup;
  // Empty until Use or the first Data() call, and again after ClearSaveData. Resetting it destroys
  // the record, so a reference from Data() must not be kept across Use, ClearStatics or
  // ClearSaveData.
  std::optional<StoreSaveData> data;
};

Statics& State() {
  static Statics statics;
  return statics;
}

bool Contains(const std::vector<int32_t>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Reads the database from State(), so the setup has to be stored first. Every default product
// becomes owned; if several share a type, the last one in database order ends up selected.
StoreSaveData WithDefaultSkins() {
  StoreSaveData data;
  const ProductDatabase* database = State().setup.database;
  if (!database) return data;
  Log::Info(StoreModule::kDefaultSkinsLog);
  bool any = false;
  for (const auto& product : database->products) {
    if (!product->IsDefault) continue;
    any = true;
    data.UnlockProduct(product->ID);
    // UnlockProduct has just listed the id as not looked at; default skins should not raise the
    // red marker.
    std::erase(data.notSelectedProductIds, product->ID);
    if (product->Type == StoreProductType::CharacterSkin) {
      data.selectedCharacterSkinId = product->ID;
    } else {
      data.selectedEnvironmentSkinId = product->ID;
    }
  }
  if (!any) Log::Error(StoreModule::kNoDefaultSkinLog);
  return data;
}

}  // namespace

void StoreModule::Use(const StoreModuleSetup& setup) {
  State().setup = setup;
  State().data.reset();
  if (setup.dataFolder.empty()) {
    State().data = WithDefaultSkins();
    return;
  }
  StoreSaveDataLoad loaded = StoreSaveData::Load(setup.dataFolder);
  // A missing and an unreadable file both end in the defaults. They stay in memory until something
  // calls Save.
  State().data = loaded.origin == StoreSaveDataOrigin::Saved ? std::move(loaded.data) : WithDefaultSkins();
}

bool StoreModule::IsUsing(const ProductDatabase* database) {
  return State().data.has_value() && State().setup.database == database;
}

void StoreModule::ClearStatics() {
  State() = Statics{};
  // The listener is a member of the class rather than of Statics, so resetting State() does not
  // clear it.
  onProductSelected = nullptr;
}

const ProductDatabase* StoreModule::Database() { return State().setup.database; }

const GameInformation* StoreModule::Information() { return State().setup.information; }

StoreSaveData& StoreModule::Data() {
  if (!State().data) State().data = WithDefaultSkins();
  return *State().data;
}

const StoreProduct* StoreModule::GetProduct(int id) {
  const ProductDatabase* database = Database();
  return database ? database->GetProduct(id) : nullptr;
}

const StoreProduct* StoreModule::GetSelectedProduct(StoreProductType type) {
  return GetProduct(GetSelectedProductSkinID(type));
}

int StoreModule::GetSelectedProductSkinID(StoreProductType type) {
  const StoreSaveData& data = Data();
  // Any type other than CharacterSkin is treated as the environment skin, here and in
  // TryToSelectProduct.
  return type == StoreProductType::CharacterSkin ? data.selectedCharacterSkinId : data.selectedEnvironmentSkinId;
}

const CarSkinProduct* StoreModule::SelectedCarSkin() {
  return dynamic_cast<const CarSkinProduct*>(GetSelectedProduct(StoreProductType::CharacterSkin));
}

bool StoreModule::IsProductUnlocked(int id) { return Data().IsProductUnlocked(id); }

void StoreModule::UnlockProduct(int id) {
  Data().UnlockProduct(id);
  (void)Save();
}

bool StoreModule::TryToSelectProduct(int id) {
  const StoreProduct* product = GetProduct(id);
  return product && TryToSelectProduct(*product);
}

// False means either not owned or already selected, and in both cases the listener is not called.
// The listener runs after the record has changed, so it sees the new selection.
bool StoreModule::TryToSelectProduct(const StoreProduct& product) {
  StoreSaveData& data = Data();
  if (!data.IsProductUnlocked(product.ID)) return false;
  int32_t& selected = product.Type == StoreProductType::CharacterSkin ? data.selectedCharacterSkinId
                                                                      : data.selectedEnvironmentSkinId;
  if (selected == product.ID) return false;
  selected = product.ID;
  if (onProductSelected) onProductSelected(product);
  return true;
}

int StoreModule::GetCurrentSkinPrice() {
  const GameInformation* information = Information();
  return information ? PriceForOwned(information->skinPrices) : 0;
}

// With prices {100, 200, 300}, two owned car skins and one environment skin give owned = 2, index
// 1 and price 200. Five car skins clamp to index 2 and price 300; none clamps to index 0. The
// early return also keeps the clamp's upper bound from falling below its lower one.
int StoreModule::PriceForOwned(const std::vector<int>& prices) {
  if (prices.empty()) return 0;
  // Owned car skins only: the default environment skin is owned too, and counting it would
  // make the first purchase cost the second price.
  int owned = 0;
  for (int32_t id : Data().unlockedProductsIds) {
    const StoreProduct* product = GetProduct(id);
    // An owned id the database does not know counts as a car skin, so dropping a product from the
    // database does not lower the price.
    if (!product || product->Type == StoreProductType::CharacterSkin) ++owned;
  }
  const int index = std::clamp(owned - 1, 0, int(prices.size()) - 1);
  return prices[size_t(index)];
}

Status StoreModule::Save() {
  const std::filesystem::path& folder = State().setup.dataFolder;
  // With no record held, as right after ClearSaveData, nothing is written, so the deleted file
  // does not come back.
  if (folder.empty() || !State().data) return Status::Ok();
  Status saved = State().data->Save(folder);
  if (!saved) Log::Error("[Store Module] the skin store was not saved: {}", saved.ErrorMessage());
  return saved;
}

void StoreModule::ClearSaveData() {
  if (!State().setup.dataFolder.empty()) StoreSaveData::ClearSaveData(State().setup.dataFolder);
  // Only emptied here; the next Data() call builds the defaults.
  State().data.reset();
}

std::vector<const CarSkinProduct*> StoreModule::PieceBuiltCarSkins() {
  const ProductDatabase* database = Database();
  return database ? database->PieceBuiltCarSkins() : std::vector<const CarSkinProduct*>{};
}

bool StoreModule::IsCollectedAllPieces(int id) { return Contains(Data().collectedAllPiecesProduct, id); }

const CarSkinProduct* StoreModule::ActivePieceBuiltSkin() {
  for (const CarSkinProduct* skin : PieceBuiltCarSkins()) {
    if (!IsProductUnlocked(skin->ID) && !IsCollectedAllPieces(skin->ID)) return skin;
  }
  return nullptr;
}

// Unlike ActivePieceBuiltSkin, this still counts a skin whose pieces are all collected, until it
// is unlocked.
bool StoreModule::HasLockedPieceBuiltCarSkin() {
  for (const CarSkinProduct* skin : PieceBuiltCarSkins()) {
    if (!IsProductUnlocked(skin->ID)) return true;
  }
  return false;
}

}  // namespace gridlot
