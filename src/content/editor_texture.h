#pragma once
// How the level editor draws a kind; nothing at run time reads it.
#include <string>

namespace gridlot {

struct EditorTexture {
  std::string texture;         // image name, empty when none
  float horizontalOffset = 0;  // cells
  float verticalOffset = 0;    // cells
};

}  // namespace gridlot
