#pragma once
// A product of the skin store's product database.
#include <string>

namespace gridlot {

enum class StoreProductType : int { CharacterSkin = 0, EnvironmentSkin = 1 };

class StoreProduct {
 public:
  virtual ~StoreProduct() = default;

  int ID = 0;  // unique over all products; a car skin's id is also its 1-based icon position
  std::string ProductName;
  std::string PreviewSprite;  // icon image name
  StoreProductType Type = StoreProductType::CharacterSkin;
  bool IsDefault = false;  // owned and selected on the first launch
};

}  // namespace gridlot
