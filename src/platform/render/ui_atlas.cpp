/*
 * Packs pictures into a few texture pages and tells callers whether a picture is still there. Add
 * tries the existing pages in order, then makes a new one up to kMaxPages, and at last clears the
 * page with the oldest lastUsed. Clearing raises that page's generation, which makes Holds false
 * for each region handed out from it before. Callers therefore check Holds before drawing a stored
 * region, and call Touch on the pages they draw, or the choice of page to clear means nothing.
 */
#include "platform/render/ui_atlas.h"

#include <algorithm>

#include "platform/services/log.h"

namespace gridlot {

namespace {
// Empty texels round each picture, uploaded with it, so filtering never reaches a neighbour.
constexpr int kFrame = 1;
// Both sides together: a picture 20 texels wide takes 22 on its shelf.
constexpr int kGap = 2 * kFrame;
}

float AtlasRegion::U(float texel_x) const { return (float(x) + texel_x) / float(UiAtlas::kPageSize); }
float AtlasRegion::V(float texel_y) const { return (float(y) + texel_y) / float(UiAtlas::kPageSize); }

UiAtlas::~UiAtlas() {
  for (Page& page : pages_) {
    if (page.texture) glDeleteTextures(1, &page.texture);
  }
}

// A default region has page -1 and is never held, so it can stand for a picture not made yet.
bool UiAtlas::Holds(const AtlasRegion& region) const {
  return region.page >= 0 && region.page < int(pages_.size()) && pages_[size_t(region.page)].generation == region.generation;
}

bool UiAtlas::Place(Page& page, int width, int height, int& x, int& y) {
  const int w = width + kGap, h = height + kGap;
  // The lowest shelf that is tall enough without wasting more than a third of itself.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    // A picture with its frame 22 high accepts shelves from 22 to 33 high; a taller one is left
    // for taller pictures. Among those with room the lowest wins, the earliest on a tie.
    if (shelf.height >= h && shelf.height * 2 <= h * 3 && shelf.nextX + w <= kPageSize) {
      if (!best || shelf.height < best->height) best = &shelf;
    }
  }
  if (!best) {
    // On failure the page, x and y are all unchanged, so Add can go on to the next page.
    if (page.nextShelfY + h > kPageSize) return false;
    page.shelves.push_back({page.nextShelfY, h, 0});
    page.nextShelfY += h;
    best = &page.shelves.back();
  }
  x = best->nextX;
  y = best->y;
  best->nextX += w;
  return true;
}

void UiAtlas::Clear(Page& page) {
  // Nothing is erased: every picture is uploaded inside a frame of empty texels, so what an old
  // picture left between the new ones is never sampled.
  page.shelves.clear();
  page.nextShelfY = 0;
  ++page.generation;
}

void UiAtlas::Upload(const Page& page, int x, int y, int width, int height, const uint8_t* pixels) {
  const int framed_width = width + 2 * kFrame, framed_height = height + 2 * kFrame;
  // assign also wipes the picture left from the last call, which would otherwise show in the
  // frame.
  framed_.assign(size_t(framed_width) * size_t(framed_height) * 4, 0);
  for (int row = 0; row < height; ++row) {
    // Each row lands one row down and one texel in. A 4 x 4 picture becomes 6 x 6, and its first
    // row starts at byte (1 * 6 + 1) * 4 = 28.
    std::copy_n(pixels + size_t(row) * size_t(width) * 4, size_t(width) * 4,
                framed_.begin() + long((size_t(row + kFrame) * size_t(framed_width) + kFrame) * 4));
  }
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x - kFrame, y - kFrame, framed_width, framed_height, GL_RGBA, GL_UNSIGNED_BYTE,
                  framed_.data());
}

AtlasRegion UiAtlas::Add(int width, int height, const uint8_t* pixels) {
  // The frame counts too, so the longest side that fits is 2046.
  if (width <= 0 || height <= 0 || width + kGap > kPageSize || height + kGap > kPageSize) {
    Log::Warning("interface atlas: a {}x{} picture does not fit a page; not drawn", width, height);
    return {};
  }
  int x = 0, y = 0;
  int chosen = -1;
  for (size_t i = 0; i < pages_.size() && chosen < 0; ++i) {
    if (Place(pages_[i], width, height, x, y)) chosen = int(i);
  }
  if (chosen < 0 && int(pages_.size()) < kMaxPages) {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    pages_.push_back(page);
    chosen = int(pages_.size()) - 1;
    // Cannot fail: the page is empty and the size was checked at the top. The same holds after
    // Clear below.
    Place(pages_.back(), width, height, x, y);
  }
  if (chosen < 0) {
    // Every page is full: empty the one drawn longest ago.
    auto oldest = std::min_element(pages_.begin(), pages_.end(),
                                   [](const Page& a, const Page& b) { return a.lastUsed < b.lastUsed; });
    Clear(*oldest);
    ++evictions_;
    chosen = int(oldest - pages_.begin());
    Place(*oldest, width, height, x, y);
  }
  Page& page = pages_[size_t(chosen)];
  // Place returns the corner of the framed slot; the region names the picture's own corner, and
  // Upload steps back by the frame.
  x += kFrame, y += kFrame;
  Upload(page, x, y, width, height, pixels);
  ++uploads_;
  return {chosen, page.generation, x, y, width, height};
}

AtlasRegion UiAtlas::White() {
  // The block can go when its page is cleared, and is then added again elsewhere, so callers ask
  // for it each time instead of keeping the region.
  if (!Holds(white_)) {
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    white_ = Add(4, 4, white.data());
  }
  return white_;
}

}  // namespace gridlot
