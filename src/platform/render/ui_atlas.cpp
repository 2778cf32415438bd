#include "platform/render/ui_atlas.h"

#include <algorithm>

#include "platform/services/log.h"

namespace gridlot {

namespace {
constexpr int kGap = 2;  // empty texels between regions, so filtering never reaches a neighbour
}

float AtlasRegion::U(float texel_x) const { return (float(x) + texel_x) / float(UiAtlas::kPageSize); }
float AtlasRegion::V(float texel_y) const { return (float(y) + texel_y) / float(UiAtlas::kPageSize); }

UiAtlas::~UiAtlas() {
  for (Page& page : pages_) {
    if (page.texture) glDeleteTextures(1, &page.texture);
  }
  if (clearFramebuffer_) glDeleteFramebuffers(1, &clearFramebuffer_);
}

bool UiAtlas::Holds(const AtlasRegion& region) const {
  return region.page >= 0 && region.page < int(pages_.size()) && pages_[size_t(region.page)].generation == region.generation;
}

bool UiAtlas::Place(Page& page, int width, int height, int& x, int& y) {
  const int w = width + kGap, h = height + kGap;
  // The lowest shelf that is tall enough without wasting more than a third of itself.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    if (shelf.height >= h && shelf.height * 2 <= h * 3 && shelf.nextX + w <= kPageSize) {
      if (!best || shelf.height < best->height) best = &shelf;
    }
  }
  if (!best) {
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
  page.shelves.clear();
  page.nextShelfY = 0;
  ++page.generation;
  // Cleared on the GPU through a framebuffer (16 MB of zeros from the CPU would cost tens of
  // milliseconds), leaving the caller's framebuffer, viewport, scissor and clear colour as they were.
  GLint framebuffer = 0, viewport[4];
  GLfloat clear_color[4];
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_color);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (!clearFramebuffer_) glGenFramebuffers(1, &clearFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, clearFramebuffer_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, kPageSize, kPageSize);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClearColor(clear_color[0], clear_color[1], clear_color[2], clear_color[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void UiAtlas::Upload(const Page& page, int x, int y, int width, int height, const uint8_t* pixels) {
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

AtlasRegion UiAtlas::Add(int width, int height, const uint8_t* pixels) {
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
    Clear(pages_.back());
    chosen = int(pages_.size()) - 1;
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
  Upload(page, x, y, width, height, pixels);
  ++uploads_;
  return {chosen, page.generation, x, y, width, height};
}

AtlasRegion UiAtlas::White() {
  if (!Holds(white_)) {
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    white_ = Add(4, 4, white.data());
  }
  return white_;
}

}  // namespace gridlot
