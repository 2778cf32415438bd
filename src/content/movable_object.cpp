/*
 * Resolves what depends on language or skin for a car kind: its display text, its icon and its
 * model.
 */
#include "content/movable_object.h"

#include "content/car_skin_product.h"
#include "platform/services/localisation.h"

namespace gridlot {

std::string MovableObject::Name() const { return Localisation::Instance().Get(nameTerm); }

const std::string& MovableObject::Icon(int selectedCarSkinId) const {
  // Static, so the reference returned for an id outside the list stays valid after the call.
  static const std::string none;
  if (selectedCarSkinId < 1 || selectedCarSkinId > int(icons.size())) return none;
  return icons[size_t(selectedCarSkinId - 1)];
}

const CarModel* MovableObject::ModelTemplate(const CarSkinProduct& selectedCarSkin) const {
  return selectedCarSkin.GetMovableObject(index);
}

}  // namespace gridlot
