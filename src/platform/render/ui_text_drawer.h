#pragma once
// Turns a Text into glyph quads: the layout is kept per Text and made again only when the
// string, the sizes, the flags or the canvas scale change; glyph pictures come from the font
// cache. Captions with a shadow draw it first, then the outline, then the letters.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/ui_atlas.h"
#include "platform/render/ui_fonts.h"
#include "platform/render/ui_geometry.h"
#include "platform/render/ui_text_layout.h"
#include "platform/ui/text.h"

namespace gridlot {

class UiTextDrawer {
 public:
  UiTextDrawer(UiAtlas& atlas, UiFonts& fonts) : atlas_(atlas), fonts_(fonts) {}

  // `screen` is the Text's rectangle, `rest_size` its size in canvas pixels before the
  // transforms' scale, `transform_scale` that scale.
  void Draw(UiGeometry& geometry, const Text& text, const Rect& screen, Vector2 rest_size, float canvas_scale,
            Vector2 transform_scale, Color color, const Rect* clip, long frame);
  // Forgets layouts of texts not drawn since `frame`.
  void ForgetOlderThan(long frame);

  long layoutsMade() const { return layoutsMade_; }
  // The font size last chosen for a text (best fit), canvas pixels; 0 when never drawn.
  int ChosenFontSize(const Text& text) const;
  // The layout last drawn for a text; null when never drawn.
  const TextLayout* LayoutOf(const Text& text) const;

 private:
  struct Entry {
    std::string source;
    TextLayoutRequest request;
    TextLayout layout;
    int outlinePixels = 0;
    // The glyphs' pictures, plain and outlined, valid while the atlas has emptied no page since.
    std::vector<const UiFonts::Glyph*> plain, outlined;
    long atlasEvictions = -1;
    long lastFrame = 0;
  };
  Entry& Prepare(const Text& text, Vector2 rest_size, float canvas_scale);
  void Emit(UiGeometry& geometry, const std::vector<const UiFonts::Glyph*>& glyphs, const TextLayout& layout,
            const Rect& screen, Vector2 transform_scale, Vector2 offset, UiColor color, const Rect* clip, long frame);

  UiAtlas& atlas_;
  UiFonts& fonts_;
  std::unordered_map<const Text*, Entry> entries_;
  long layoutsMade_ = 0;
};

}  // namespace gridlot
