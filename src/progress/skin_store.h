#pragma once
// The skin store as the rest of the game asks it: which skins are worn, what the next skin
// costs, and whether anything is still to be unlocked or looked at (the HUD's store button,
// its red dot and the garage button). One instance is in use at a time; Use(nullptr) puts the
// default back.
#include <optional>

#include "progress/store_save_data.h"

namespace gridlot {

class CarSkinProduct;
class EnvironmentSkinProduct;
class GameInformation;
class ProductDatabase;

class SkinStore {
 public:
  virtual ~SkinStore() = default;

  static SkinStore& Instance();
  static void Use(SkinStore* store);

  // The worn skins; null when the product database has none of that type.
  virtual const CarSkinProduct* SelectedCarSkin(const ProductDatabase& products) = 0;
  virtual const EnvironmentSkinProduct* SelectedEnvironmentSkin(const ProductDatabase& products) = 0;
  virtual int SelectedCarSkinId() = 0;
  // skinPrices[min(owned − 1, entries − 1)]; 0 without prices.
  virtual int GetCurrentSkinPrice(const GameInformation& information) = 0;
  // A skin built from pieces that is still locked.
  virtual bool HasLockedPieceBuiltCarSkin() = 0;
  // An owned skin the player has not looked at yet.
  virtual bool HasNotSelectedProduct() = 0;
};

// A store that owns and wears only the default skins of its product database, kept in memory;
// nothing is bought or saved. Without a product database it owns nothing.
class DefaultSkinsStore final : public SkinStore {
 public:
  // The product database the store reads; setting it starts the record afresh.
  void UseProducts(const ProductDatabase* products);

  const CarSkinProduct* SelectedCarSkin(const ProductDatabase& products) override;
  const EnvironmentSkinProduct* SelectedEnvironmentSkin(const ProductDatabase& products) override;
  int SelectedCarSkinId() override;
  int GetCurrentSkinPrice(const GameInformation& information) override;
  bool HasLockedPieceBuiltCarSkin() override;
  bool HasNotSelectedProduct() override;

 private:
  StoreSaveData& Record();

  const ProductDatabase* products_ = nullptr;
  std::optional<StoreSaveData> record_;
};

// The store used when none is set: one DefaultSkinsStore for the whole program.
DefaultSkinsStore& DefaultSkinStore();

}  // namespace gridlot
