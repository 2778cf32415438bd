/*
 * Draws captions as textured quads, caching per Text both its layout and pointers to its glyph
 * pictures. Draw calls Prepare, which refreshes whichever of the two is out of date, and then Emit
 * once per layer, from back to front. Entries are keyed by the Text's address, which is compared
 * but never followed, so an entry may outlive its Text. Draw stamps each entry with the frame
 * number, and ForgetOlderThan uses that stamp to drop the ones no longer drawn.
 */
#include "platform/render/ui_text_drawer.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

namespace {

// The text itself is left out; Prepare compares the UTF-8 source instead, which saves decoding it
// on every draw.
bool SameRequest(const TextLayoutRequest& a, const TextLayoutRequest& b) {
  return a.bold == b.bold && a.fontSize == b.fontSize && a.bestFit == b.bestFit && a.minFontSize == b.minFontSize &&
         a.maxFontSize == b.maxFontSize && a.alignment == b.alignment && a.wrap == b.wrap &&
         a.canvasScale == b.canvasScale && a.size == b.size;
}

}  // namespace

UiTextDrawer::Entry& UiTextDrawer::Prepare(const Text& text, Vector2 rest_size, float canvas_scale) {
  TextLayoutRequest request;
  request.bold = text.bold;
  request.fontSize = text.fontSize;
  request.bestFit = text.bestFit;
  request.minFontSize = text.minFontSize;
  request.maxFontSize = text.maxFontSize;
  request.alignment = text.alignment;
  request.wrap = text.wrap;
  request.canvasScale = canvas_scale;
  // Whole pixels, so a size that wobbles by rounding does not lay the text out again.
  request.size = {std::round(rest_size.x), std::round(rest_size.y)};
  // An outline that is switched on is at least one pixel wide, even when its scaled width rounds
  // to 0; 0 stands for no outline.
  const int outline = text.outline ? std::max(1, int(std::lround(text.outlineWidth * canvas_scale))) : 0;

  auto [found, inserted] = entries_.try_emplace(&text);
  Entry& entry = found->second;
  // The outline width is tested apart from the request because it changes the glyph pictures, not
  // where the letters are placed.
  if (inserted || entry.source != text.text || !SameRequest(entry.request, request) || entry.outlinePixels != outline) {
    entry.source = text.text;
    request.text = DecodeUtf8(text.text);
    entry.layout = LayOutText(fonts_, request);
    entry.request = std::move(request);
    entry.outlinePixels = outline;
    // No eviction count equals -1, so a new layout always has its glyphs looked up below.
    entry.atlasEvictions = -1;
    ++layoutsMade_;
  }
  // The stored pointers are looked up again when the eviction count has changed. The layout does
  // not depend on the atlas and is kept.
  if (entry.atlasEvictions != atlas_.evictions()) {
    entry.plain.clear();
    entry.outlined.clear();
    for (const PlacedGlyph& glyph : entry.layout.glyphs) {
      entry.plain.push_back(&fonts_.GlyphFor(atlas_, entry.layout.face, entry.layout.pixels, 0, glyph.codepoint));
    }
    if (outline > 0) {
      for (const PlacedGlyph& glyph : entry.layout.glyphs) {
        entry.outlined.push_back(&fonts_.GlyphFor(atlas_, entry.layout.face, entry.layout.pixels, outline, glyph.codepoint));
      }
    }
    // Drawing glyphs may itself have emptied a page; then resolve again next frame.
    entry.atlasEvictions = atlas_.evictions();
  }
  return entry;
}

// `glyphs` runs parallel to `layout.glyphs`: index i is the picture of the letter placed at index
// i. Both the plain and the outlined list are built in that order.
void UiTextDrawer::Emit(UiGeometry& geometry, const std::vector<const UiFonts::Glyph*>& glyphs, const TextLayout& layout,
                        const Rect& screen, Vector2 transform_scale, Vector2 offset, UiColor color, const Rect* clip,
                        long frame) {
  if (color.a == 0) return;
  const bool at_rest = transform_scale.x == 1.0f && transform_scale.y == 1.0f;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const UiFonts::Glyph& glyph = *glyphs[i];
    const AtlasRegion& region = glyph.region;
    if (region.page < 0) continue;
    const PlacedGlyph& placed = layout.glyphs[i];
    const float left = placed.x + float(glyph.left), top = placed.y + float(glyph.top);
    float x = screen.x + left * transform_scale.x + offset.x;
    // y grows upwards and the quad starts at its lower edge: a baseline at 20, a glyph top of 12
    // and a height of 15 put that edge at 17.
    float y = screen.y + (top - float(region.height)) * transform_scale.y + offset.y;
    if (at_rest) x = std::round(x), y = std::round(y);  // texels on pixels: crisp letters
    const Rect quad{x, y, float(region.width) * transform_scale.x, float(region.height) * transform_scale.y};
    geometry.Use(region.page, clip);
    atlas_.Touch(region.page, frame);
    geometry.Quad(quad, {region.U(0), region.V(0), region.U(float(region.width)), region.V(float(region.height))}, color);
  }
}

void UiTextDrawer::Draw(UiGeometry& geometry, const Text& text, const Rect& screen, Vector2 rest_size,
                        float canvas_scale, Vector2 transform_scale, Color color, const Rect* clip, long frame) {
  if (text.text.empty() || !fonts_.available()) return;
  Entry& entry = Prepare(text, rest_size, canvas_scale);
  entry.lastFrame = frame;
  // The shadow is cast by the outlined letters where there are any, so that it is as wide as what
  // stands above it.
  const std::vector<const UiFonts::Glyph*>& silhouette = entry.outlined.empty() ? entry.plain : entry.outlined;
  if (text.shadow) {
    // The offset grows with both scales: 2 units at canvas scale 1.5 and transform scale 2 move
    // the shadow 6 pixels.
    const Vector2 offset{text.shadowOffset.x * canvas_scale * transform_scale.x,
                         text.shadowOffset.y * canvas_scale * transform_scale.y};
    Color shadow = text.shadowColor;
    // Multiplying the alphas makes the shadow fade along with the text: 0.5 under a text at 0.4
    // gives 0.2.
    shadow.a *= color.a;
    Emit(geometry, silhouette, entry.layout, screen, transform_scale, offset, UiColor::Premultiplied(shadow), clip,
         frame);
  }
  if (!entry.outlined.empty()) {
    Color outline = text.outlineColor;
    outline.a *= color.a;
    Emit(geometry, entry.outlined, entry.layout, screen, transform_scale, {0, 0}, UiColor::Premultiplied(outline), clip,
         frame);
  }
  Emit(geometry, entry.plain, entry.layout, screen, transform_scale, {0, 0}, UiColor::Premultiplied(color), clip, frame);
}

// Entries stamped with `frame` itself stay. Erasing one ends the life of any pointer LayoutOf gave
// out for it.
void UiTextDrawer::ForgetOlderThan(long frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = it->second.lastFrame < frame ? entries_.erase(it) : std::next(it);
  }
}

int UiTextDrawer::ChosenFontSize(const Text& text) const {
  auto found = entries_.find(&text);
  return found == entries_.end() ? 0 : found->second.layout.fontSize;
}

const TextLayout* UiTextDrawer::LayoutOf(const Text& text) const {
  auto found = entries_.find(&text);
  return found == entries_.end() ? nullptr : &found->second.layout;
}

}  // namespace gridlot
