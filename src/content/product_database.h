#pragma once
// The skin store's product database, in store order.
#include <memory>
#include <vector>

#include "content/car_skin_product.h"
#include "content/environment_skin_product.h"

namespace gridlot {

class ProductDatabase {
 public:
  std::vector<std::unique_ptr<StoreProduct>> products;  // store order, both types

  const StoreProduct* GetProduct(int id) const;  // none for an unknown id
  const CarSkinProduct* GetCarSkin(int id) const;
  const EnvironmentSkinProduct* GetEnvironmentSkin(int id) const;
  std::vector<const CarSkinProduct*> CarSkins() const;  // store order
  std::vector<const EnvironmentSkinProduct*> EnvironmentSkins() const;
  // Character skins with numberOfPieces > 0, in store order.
  std::vector<const CarSkinProduct*> PieceBuiltCarSkins() const;
};

}  // namespace gridlot
