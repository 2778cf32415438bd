#pragma once
// The interface's fonts through SDL_ttf: DejaVu Sans (bold for captions) with WenQuanYi Micro
// Hei as the fallback for strings the primary font cannot show (CJK). Fonts are opened once
// per pixel size and outline width from the file read into memory; glyph pictures are drawn
// once (white coverage) into the atlas and reused, so steady texts cost no rasterising.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/ui_atlas.h"

struct _TTF_Font;

namespace gridlot {

enum class FontFace : uint8_t { Regular, Bold, Fallback, FallbackBold };

struct UiFontFiles {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string fallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

class UiFonts {
 public:
  explicit UiFonts(UiFontFiles files = {});
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  // False when no font could be read: texts are then not drawn (logged once).
  bool available();

  // The face for a whole string: the primary one when it has every character, else the
  // fallback when that has more of them.
  FontFace FaceFor(std::u32string_view text, bool bold);
  // The face has a picture for the character (blanks always count as provided); without fonts,
  // true, since nothing is drawn at all.
  bool Provides(FontFace face, char32_t codepoint);

  struct LineMetrics {
    int ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent is negative
  };
  LineMetrics Metrics(FontFace face, int pixels);
  int Advance(FontFace face, int pixels, char32_t codepoint);
  int Kerning(FontFace face, int pixels, char32_t previous, char32_t codepoint);

  struct Glyph {
    AtlasRegion region;   // empty for blank glyphs (spaces)
    int left = 0, top = 0;  // the picture's top-left corner from the pen on the baseline, pixels, y up
  };
  // The glyph's picture, drawn on first use; with `outline` > 0 the rim of that many pixels.
  const Glyph& GlyphFor(UiAtlas& atlas, FontFace face, int pixels, int outline, char32_t codepoint);

  long glyphsDrawn() const { return glyphsDrawn_; }

 private:
  struct FontFile {
    std::string path;
    std::vector<uint8_t> bytes;
    bool tried = false;
  };
  bool Load(FontFile& file);  // reads the file on first use; false when it cannot be read
  _TTF_Font* Open(FontFace face, int pixels, int outline);
  const FontFile* FileOf(FontFace face);

  bool initialisedTtf_ = false;
  FontFile regular_, bold_, fallback_;
  std::unordered_map<uint64_t, _TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, int> advances_;
  std::unordered_map<uint64_t, LineMetrics> metrics_;
  long glyphsDrawn_ = 0;
};

}  // namespace gridlot
