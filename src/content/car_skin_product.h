#pragma once
// A car skin: one car model per car kind index, and the pieces it is built from in the garage.
#include <optional>
#include <string>
#include <vector>

#include "content/car_model.h"
#include "content/store_product.h"

namespace gridlot {

// The garage's 3D piece model: one named part per piece, in piece order.
struct CarSkinInGarageModel {
  std::vector<std::string> pieces;
};

class CarSkinProduct : public StoreProduct {
 public:
  CarSkinProduct() { Type = StoreProductType::CharacterSkin; }

  int numberOfPieces = 0;  // > 0: built from pieces in the garage; 0: won in the store
  CarSkinInGarageModel carSkinInGarageController;

  // The model at that car kind index, or none outside the array or for an empty slot.
  const CarModel* GetMovableObject(int index) const;
  void SetCarModels(std::vector<std::optional<CarModel>> models) { carModels_ = std::move(models); }
  int CarModelSlots() const { return int(carModels_.size()); }

 private:
  std::vector<std::optional<CarModel>> carModels_;  // indexed by car kind index
};

}  // namespace gridlot
