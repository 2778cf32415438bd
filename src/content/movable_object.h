#pragma once
// A car kind ("Car1x2"): authored once, owned by the level database, referred to by placements.
#include <string>
#include <vector>

#include "content/editor_texture.h"
#include "platform/engine/math.h"

namespace gridlot {

class CarSkinProduct;
struct CarModel;

class MovableObject {
 public:
  std::string name;                // asset name that level files use
  int index = 0;                   // kind number that specificCarTypeIndex compares with
  Vector2Int size{1, 2};           // (width, length) in cells
  EditorTexture editorTexture;
  bool isVIP = false;
  bool isAmbulance = false;
  bool isLongCar = false;          // counts for the long-car mission
  std::vector<std::string> icons;  // one icon name per car skin, in skin order
  std::string nameTerm;            // localisation term of the display name

  int Index() const { return index; }
  Vector2Int Size() const { return size; }
  std::string Name() const;  // the localised text of nameTerm
  // icons[selectedCarSkinId - 1]; empty text when the id is outside the list.
  const std::string& Icon(int selectedCarSkinId) const;
  // Entry `index` of the skin's car models, or none.
  const CarModel* ModelTemplate(const CarSkinProduct& selectedCarSkin) const;
};

}  // namespace gridlot
