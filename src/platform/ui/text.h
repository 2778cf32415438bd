#pragma once
// A line or block of text inside its rectangle. Sizes are canvas pixels; the renderer lays out
// the glyphs (and, with bestFit, picks the largest size from minFontSize to maxFontSize at which
// the text fits the rectangle).
#include <string>

#include "platform/ui/graphic.h"

namespace gridlot {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text() { color = Color::FromHex(0x323232); }

  std::string text;
  int fontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;  // wrap at the rectangle's width; off: one line that may overflow

  bool outline = false;  // a rim round each glyph, for captions over the play field
  Color outlineColor = Color::FromHex(0x000000, 0.5f);
  float outlineWidth = 3;  // canvas pixels

  bool shadow = false;  // a copy of the text drawn offset behind it
  Color shadowColor = Color::FromHex(0x000000, 0.5f);
  Vector2 shadowOffset{3, -3};  // canvas pixels, y up

  bool bestFit = false;
  int minFontSize = 10;
  int maxFontSize = 48;
};

}  // namespace gridlot
