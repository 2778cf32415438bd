/*
 * Looks up store products by id or by type, and a car skin's model by kind index. The typed
 * lookups filter the one mixed product list with dynamic_cast, so store order carries over to
 * their results. The pointers handed out are borrowed from the database, which keeps ownership.
 */
#include "content/car_skin_product.h"
#include "content/product_database.h"

namespace gridlot {

const CarModel* CarSkinProduct::GetMovableObject(int index) const {
  // A slot inside the range can still be empty, because kind indexes may have gaps.
  if (index < 0 || index >= int(carModels_.size()) || !carModels_[size_t(index)]) return nullptr;
  return &*carModels_[size_t(index)];
}

const StoreProduct* ProductDatabase::GetProduct(int id) const {
  for (const auto& product : products)
    if (product->ID == id) return product.get();
  return nullptr;
}

const CarSkinProduct* ProductDatabase::GetCarSkin(int id) const {
  // The cast passes a null on, so an unknown id and the id of another product type both give none.
  return dynamic_cast<const CarSkinProduct*>(GetProduct(id));
}

const EnvironmentSkinProduct* ProductDatabase::GetEnvironmentSkin(int id) const {
  return dynamic_cast<const EnvironmentSkinProduct*>(GetProduct(id));
}

std::vector<const CarSkinProduct*> ProductDatabase::CarSkins() const {
  std::vector<const CarSkinProduct*> skins;
  for (const auto& product : products)
    if (auto* skin = dynamic_cast<const CarSkinProduct*>(product.get())) skins.push_back(skin);
  return skins;
}

std::vector<const EnvironmentSkinProduct*> ProductDatabase::EnvironmentSkins() const {
  std::vector<const EnvironmentSkinProduct*> skins;
  for (const auto& product : products)
    if (auto* skin = dynamic_cast<const EnvironmentSkinProduct*>(product.get())) skins.push_back(skin);
  return skins;
}

std::vector<const CarSkinProduct*> ProductDatabase::PieceBuiltCarSkins() const {
  std::vector<const CarSkinProduct*> skins;
  for (const CarSkinProduct* skin : CarSkins())
    if (skin->numberOfPieces > 0) skins.push_back(skin);
  return skins;
}

}  // namespace gridlot
