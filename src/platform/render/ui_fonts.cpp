/*
 * Opens fonts, measures characters and turns them into glyph pictures, keeping each opened font,
 * line metric, advance and glyph for reuse. A caller picks a face for a whole string with FaceFor,
 * then asks for metrics, advances, kerning and pictures with that face. These requests go through
 * Open, which finds the face's file with FileOf and reads it on first use through Load. Open fonts
 * read straight from the file bytes held here, so those bytes must stay unchanged as long as the
 * fonts are open.
 */
#include "platform/render/ui_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "platform/services/log.h"

namespace gridlot {

namespace {

// Size a font is opened at only to ask which characters it has.
constexpr int kProbePixels = 16;

// Outline takes the low 16 bits, pixels start at bit 16 and the face at bit 40, so keys are
// distinct for outlines below 65536 and sizes below 2^24. Bold (1) at 24 pixels with outline 2
// gives 1 << 40 | 24 << 16 | 2.
uint64_t FontKey(FontFace face, int pixels, int outline) {
  return (uint64_t(face) << 40) | (uint64_t(uint32_t(pixels)) << 16) | uint64_t(uint32_t(outline));
}

// Packs 2 bits of face, 10 of pixels, 6 of outline and 21 of code point. Distinct keys therefore
// need sizes below 1024, outlines below 64 and no more than the present four faces; 21 bits hold
// all of Unicode.
uint64_t GlyphKey(FontFace face, int pixels, int outline, char32_t codepoint) {
  return (uint64_t(face) << 62) | (uint64_t(uint32_t(pixels) & 0x3ff) << 52) | (uint64_t(uint32_t(outline) & 0x3f) << 46) |
         uint64_t(codepoint & 0x1fffff);
}

// Control characters, the space, the ideographic space and the no-break space need no picture, so
// they neither count as missing nor reach the renderer.
bool IsBlank(char32_t codepoint) { return codepoint <= 0x20 || codepoint == 0x3000 || codepoint == 0xa0; }

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // Opened at the end so that tellg gives the size at once.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamsize size = in.tellg();
  // Covers an empty file as well as a failed tellg, which returns -1.
  if (size <= 0) return false;
  bytes.resize(size_t(size));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace

UiFonts::UiFonts(UiFontFiles files) {
  // SDL_ttf counts its starts: each set of fonts starts and stops it once.
  if (TTF_Init() != 0) {
    Log::Error("fonts: SDL_ttf did not start: {}", TTF_GetError());
    return;
  }
  // Lets the destructor call TTF_Quit only for a start that succeeded.
  initialisedTtf_ = true;
  regular_.path = std::move(files.regular);
  bold_.path = std::move(files.bold);
  fallback_.path = std::move(files.fallback);  // read when a string first needs it (5 MB)
  Load(bold_);
  Load(regular_);
  if (!available()) Log::Error("fonts: no interface font could be read; texts are not drawn");
}

// Fonts are closed before the library stops. The file bytes are members and are freed only after
// this body, so the fonts' memory streams stay valid until then.
UiFonts::~UiFonts() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (initialisedTtf_) TTF_Quit();
}

// One attempt per file: a missing file is logged once and not looked for again at each request.
bool UiFonts::Load(FontFile& file) {
  if (!file.tried) {
    file.tried = true;
    if (!ReadFile(file.path, file.bytes)) Log::Warning("fonts: cannot read {}", file.path);
  }
  return !file.bytes.empty();
}

// May read the fallback file as a side effect, but only when neither Latin font has any bytes.
bool UiFonts::available() {
  return !bold_.bytes.empty() || !regular_.bytes.empty() || Load(fallback_);
}

const UiFonts::FontFile* UiFonts::FileOf(FontFace face) {
  // A missing file falls back to the other Latin one, then to the CJK one.
  FontFile* order[3];
  switch (face) {
    case FontFace::Regular: order[0] = &regular_, order[1] = &bold_, order[2] = &fallback_; break;
    case FontFace::Bold: order[0] = &bold_, order[1] = &regular_, order[2] = &fallback_; break;
    default: order[0] = &fallback_, order[1] = &bold_, order[2] = &regular_; break;
  }
  for (FontFile* file : order) {
    if (Load(*file)) return file;
  }
  return nullptr;
}

// The returned font belongs to fonts_ and must not be closed by the caller. A failure is stored as
// null too, so it is neither retried nor logged again for the same key.
TTF_Font* UiFonts::Open(FontFace face, int pixels, int outline) {
  const uint64_t key = FontKey(face, pixels, outline);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const FontFile* file = FileOf(face);
  TTF_Font* font = nullptr;
  if (file) {
    // The stream refers to the bytes without copying them.
    SDL_RWops* stream = SDL_RWFromConstMem(file->bytes.data(), int(file->bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails; the final 0
    // picks the first font of a collection file.
    font = TTF_OpenFontIndexRW(stream, 1, std::max(1, pixels), 0);
    if (!font) {
      Log::Error("fonts: {} does not open at {} pixels: {}", file->path, pixels, TTF_GetError());
    } else {
      if (outline > 0) TTF_SetFontOutline(font, outline);
      // The CJK font has no bold cut: embolden it when a bold caption needs it.
      if (face == FontFace::FallbackBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
  }
  fonts_.emplace(key, font);
  return font;
}

FontFace UiFonts::FaceFor(std::u32string_view text, bool bold) {
  const FontFace primary = bold ? FontFace::Bold : FontFace::Regular;
  TTF_Font* font = Open(primary, kProbePixels, 0);
  if (!font) return primary;
  int missing = 0;
  for (char32_t codepoint : text) {
    if (!IsBlank(codepoint) && !TTF_GlyphIsProvided32(font, codepoint)) ++missing;
  }
  if (missing == 0) return primary;
  const FontFace fallback = bold ? FontFace::FallbackBold : FontFace::Fallback;
  TTF_Font* other = Open(fallback, kProbePixels, 0);
  // Both faces may have ended up on the same file when one is missing; switching would then gain
  // nothing.
  if (!other || FileOf(fallback) == FileOf(primary)) return primary;
  int missing_in_fallback = 0;
  for (char32_t codepoint : text) {
    if (!IsBlank(codepoint) && !TTF_GlyphIsProvided32(other, codepoint)) ++missing_in_fallback;
  }
  // A tie keeps the primary face. With 3 characters missing there and 1 in the fallback, the
  // fallback wins; with 3 in both, it does not.
  return missing_in_fallback < missing ? fallback : primary;
}

bool UiFonts::Provides(FontFace face, char32_t codepoint) {
  if (IsBlank(codepoint)) return true;
  TTF_Font* font = Open(face, kProbePixels, 0);
  return !font || TTF_GlyphIsProvided32(font, codepoint);
}

UiFonts::LineMetrics UiFonts::Metrics(FontFace face, int pixels) {
  const uint64_t key = FontKey(face, pixels, 0);
  if (auto found = metrics_.find(key); found != metrics_.end()) return found->second;
  LineMetrics metrics;
  if (TTF_Font* font = Open(face, pixels, 0)) {
    metrics.ascent = TTF_FontAscent(font);
    metrics.descent = TTF_FontDescent(font);
    metrics.lineSkip = TTF_FontLineSkip(font);
  }
  metrics_.emplace(key, metrics);
  return metrics;
}

// Measured without an outline, so a caption and its rim share the same spacing. An advance that
// cannot be read is stored as 0.
int UiFonts::Advance(FontFace face, int pixels, char32_t codepoint) {
  const uint64_t key = GlyphKey(face, pixels, 0, codepoint);
  if (auto found = advances_.find(key); found != advances_.end()) return found->second;
  int advance = 0;
  if (TTF_Font* font = Open(face, pixels, 0)) {
    int min_x, max_x, min_y, max_y;
    if (TTF_GlyphMetrics32(font, Uint32(codepoint), &min_x, &max_x, &min_y, &max_y, &advance) != 0) advance = 0;
  }
  advances_.emplace(key, advance);
  return advance;
}

int UiFonts::Kerning(FontFace face, int pixels, char32_t previous, char32_t codepoint) {
  TTF_Font* font = Open(face, pixels, 0);
  // A previous character of 0 means there is none, as at the start of a line.
  if (!font || previous == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(font, Uint32(previous), Uint32(codepoint));
}

const UiFonts::Glyph& UiFonts::GlyphFor(UiAtlas& atlas, FontFace face, int pixels, int outline, char32_t codepoint) {
  const uint64_t key = GlyphKey(face, pixels, outline, codepoint);
  Glyph& glyph = glyphs_[key];
  // Reuses the picture while the atlas still holds it. Page below 0 with generation 1 marks a
  // glyph known to be blank, which keeps spaces and failed glyphs from being rendered on each
  // call.
  if (atlas.Holds(glyph.region) || (glyph.region.page < 0 && glyph.region.generation == 1)) return glyph;
  glyph = Glyph{};
  glyph.region.generation = 1;  // blank until drawn
  TTF_Font* plain = Open(face, pixels, 0);
  TTF_Font* font = Open(face, pixels, outline);
  if (!plain || !font || IsBlank(codepoint)) return glyph;
  SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, Uint32(codepoint), SDL_Color{255, 255, 255, 255});
  if (!drawn) return glyph;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(drawn);
  if (!surface) return glyph;
  // Crop to the covered texels, one empty texel round them.
  const auto* rows = static_cast<const uint8_t*>(surface->pixels);
  // The box starts inside out; if no texel is covered, right stays -1 and the glyph remains blank.
  int left = surface->w, top = surface->h, right = -1, bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (rows[y * surface->pitch + x * 4 + 3] == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right >= left) {
    // Both edges are inclusive, hence + 1, and the empty border adds 2: columns 3 to 10 are 8
    // texels and give a width of 10.
    const int width = right - left + 3, height = bottom - top + 3;
    std::vector<uint8_t> pixels_out(size_t(width) * size_t(height) * 4, 0);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const uint8_t coverage = rows[y * surface->pitch + x * 4 + 3];
        uint8_t* out = &pixels_out[(size_t(y - top + 1) * size_t(width) + size_t(x - left + 1)) * 4];
        out[0] = out[1] = out[2] = out[3] = coverage;  // white, premultiplied
      }
    }
    glyph.region = atlas.Add(width, height, pixels_out.data());
    if (glyph.region.page < 0) glyph.region.generation = 1;  // refused: stays blank
    // The pen sits max(0, -minx) texels into the picture and the top row is the ascent above the
    // baseline; an outlined picture is the plain one grown by the outline on every side.
    int min_x = 0, max_x, min_y, max_y, advance;
    // Taken from the plain font so that the rim and the fill are placed from the same pen
    // position.
    TTF_GlyphMetrics32(plain, Uint32(codepoint), &min_x, &max_x, &min_y, &max_y, &advance);
    const int pen_x = std::max(0, -min_x) + outline;
    glyph.left = left - 1 - pen_x;
    // Rows count down while the result counts up from the baseline. With ascent 20, outline 2 and
    // first covered row 7, the bordered picture's top is 20 + 2 - 6 = 16 pixels above it.
    glyph.top = TTF_FontAscent(plain) + outline - (top - 1);
    ++glyphsDrawn_;
  }
  SDL_FreeSurface(surface);
  return glyph;
}

}  // namespace gridlot
