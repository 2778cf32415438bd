#pragma once
// The skin store module: the product database with the saved record of what the player owns
// and wears (StoreSaveData in "StoreData.dat"). One store per process, reached through static
// calls; the record is loaded by Use and written on every unlock and whenever the application
// loses focus. Main thread only. The game's questions about skins (SkinStore) are answered
// from it.
//
// Without Use (tools, field tests) the store has no products: nothing is owned, no product is
// selected and every price is 0. Without a data folder the record lives in memory only.
#include <filesystem>
#include <functional>
#include <vector>

#include "content/store_product.h"
#include "platform/services/result.h"
#include "progress/store_save_data.h"

namespace gridlot {

class CarSkinProduct;
class GameInformation;
class ProductDatabase;

struct StoreModuleSetup {
  const ProductDatabase* database = nullptr;
  const GameInformation* information = nullptr;  // skinPrices, skinPieceUnlockPrices
  std::filesystem::path dataFolder;              // empty: the record is kept in memory only
};

class StoreModule {
 public:
  static constexpr const char* kDefaultSkinsLog = "[Store Module] Default skins initialization.";
  static constexpr const char* kNoDefaultSkinLog =
      "[Store Module]: No default skins was found. You probably need to add at least one. Default skins will be "
      "unlocked and selected on the first launch.";

  // Creates the store: reads the record, or applies the default skins when there is none yet.
  static void Use(const StoreModuleSetup& setup);
  // Whether Use ran with this database (a second scene keeps the loaded record).
  static bool IsUsing(const ProductDatabase* database);
  // Teardown and tests: forget the record, the database and the listener.
  static void ClearStatics();

  static const ProductDatabase* Database();
  static const GameInformation* Information();
  static const StoreProduct* GetProduct(int id);
  static const StoreProduct* GetSelectedProduct(StoreProductType type);
  static int GetSelectedProductSkinID(StoreProductType type);
  static const CarSkinProduct* SelectedCarSkin();
  static bool IsProductUnlocked(int id);
  // Owns the product and saves the record at once.
  static void UnlockProduct(int id);
  // Selects an owned product that is not already the selected one of its type.
  static bool TryToSelectProduct(int id);
  static bool TryToSelectProduct(const StoreProduct& product);
  // skinPrices[min(owned car skins - 1, entries - 1)]; 0 without prices.
  static int GetCurrentSkinPrice();
  // The same entry of another price list.
  static int PriceForOwned(const std::vector<int>& prices);
  // Writes the record; the error names the file. Ok without a data folder.
  static Status Save();
  // Deletes the file; the record in memory goes back to the default skins, so a full reset
  // cannot be undone by the next save.
  static void ClearSaveData();

  // The saved record, to read and change (collectedAllPiecesProduct rides on the next save).
  static StoreSaveData& Data();

  // The first piece-built skin, in store order, that is neither owned nor complete; null when
  // every one is. Its missions are the live mission list.
  static const CarSkinProduct* ActivePieceBuiltSkin();
  // Every character skin built from pieces, in store order.
  static std::vector<const CarSkinProduct*> PieceBuiltCarSkins();
  static bool HasLockedPieceBuiltCarSkin();
  static bool IsCollectedAllPieces(int id);

  // Called after a product is selected; nothing in the game listens.
  static inline std::function<void(const StoreProduct&)> onProductSelected;
};

}  // namespace gridlot
