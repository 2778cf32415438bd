#pragma once
// An obstacle kind ("Cone1x1"). Whether it is a red/green bollard is a property of the
// environment skin's model of it, not of the kind.
#include <string>

#include "content/editor_texture.h"
#include "platform/engine/math.h"

namespace gridlot {

class Obstacle {
 public:
  std::string name;        // asset name that level files use
  Vector2Int size{1, 1};   // (width, length) in cells
  EditorTexture editorTexture;
  bool isRobot = false;             // walks back and forth along its heading
  bool isRedirectingArrow = false;  // a ground arrow that turns cars

  Vector2Int Size() const { return size; }
};

}  // namespace gridlot
