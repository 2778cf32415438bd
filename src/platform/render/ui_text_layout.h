#pragma once
// Lays a Text out in its rectangle: the face for the string, the size (best fit when asked:
// the largest size from minFontSize to maxFontSize at which every line fits with no word cut),
// line breaks at spaces and between CJK characters (a word wider than the line is cut), and each
// line aligned by the Text's anchor.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/ui_fonts.h"
#include "platform/ui/text.h"

namespace gridlot {

std::u32string DecodeUtf8(std::string_view text);

struct TextLayoutRequest {
  std::u32string text;
  bool bold = false;
  int fontSize = 48;  // canvas pixels
  bool bestFit = false;
  int minFontSize = 10, maxFontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float canvasScale = 1;  // screen pixels per canvas pixel
  Vector2 size;           // the rectangle in canvas pixels, before any transient scale
};

struct PlacedGlyph {
  char32_t codepoint;
  float x, y;  // the pen on the baseline, screen pixels from the rectangle's lower-left corner
};

struct TextLayout {
  FontFace face = FontFace::Bold;
  int pixels = 0;    // the font's pixel size on screen
  int fontSize = 0;  // the size chosen, canvas pixels
  std::vector<PlacedGlyph> glyphs;
  // What the lines take against the rectangle, screen pixels: the widest line and the block
  // from the first line's ascent to the last line's descent.
  float width = 0, height = 0;
  float boxWidth = 0, boxHeight = 0;
  int missingGlyphs = 0;  // characters the face has no picture for (drawn as its empty box)
  int cutWords = 0;       // words wider than a line, cut inside (best fit avoids it where it can)

  // No line sticks out of the rectangle and the block is no taller (half a pixel of rounding).
  bool FitsBox() const { return width <= boxWidth + 0.5f && height <= boxHeight + 0.5f; }
};

TextLayout LayOutText(UiFonts& fonts, const TextLayoutRequest& request);

}  // namespace gridlot
