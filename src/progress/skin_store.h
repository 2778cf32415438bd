#pragma once
// The skin store as the rest of the game asks it: which skins are worn, what the next skin
// costs, and whether anything is still to be unlocked or looked at (the HUD's store button,
// its red dot and the garage button). One instance is in use at a time; Use(nullptr) puts the
// default back: the store module (store_module.h) with its saved record.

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
  // skinPrices[min(owned car skins − 1, entries − 1)]; 0 without prices.
  virtual int GetCurrentSkinPrice(const GameInformation& information) = 0;
  // A skin built from pieces that is still locked.
  virtual bool HasLockedPieceBuiltCarSkin() = 0;
  // An owned skin the player has not looked at yet.
  virtual bool HasNotSelectedProduct() = 0;
};

// The answers of the store module: what the player owns and wears as saved in StoreData.dat.
// A selection the given product database lacks falls back to its default skin.
class StoreModuleSkinStore final : public SkinStore {
 public:
  const CarSkinProduct* SelectedCarSkin(const ProductDatabase& products) override;
  const EnvironmentSkinProduct* SelectedEnvironmentSkin(const ProductDatabase& products) override;
  int SelectedCarSkinId() override;
  int GetCurrentSkinPrice(const GameInformation& information) override;
  bool HasLockedPieceBuiltCarSkin() override;
  bool HasNotSelectedProduct() override;
};

}  // namespace gridlot
