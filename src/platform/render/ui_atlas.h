#pragma once
// Texture pages the interface draws from: sprites and glyphs are packed into shelves of RGBA8
// pages (premultiplied), each inside a frame of empty texels. When every page is full the least
// recently drawn page is emptied and reused; regions remember their page's generation, so a cache sees at once that its picture
// is gone and draws it again.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace gridlot {

struct AtlasRegion {
  int page = -1;
  uint32_t generation = 0;
  int x = 0, y = 0, width = 0, height = 0;  // texels; y counts rows from the top of the picture
  // Texture coordinates of a point given in texels of the region, rows from the top.
  float U(float texel_x) const;
  float V(float texel_y) const;
};

class UiAtlas {
 public:
  // One page holds a screen's sprites and glyphs at 1080 x 1920, so a screen is one draw call.
  static constexpr int kPageSize = 2048;
  static constexpr int kMaxPages = 4;

  UiAtlas() = default;
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // Packs and uploads a picture (RGBA8 premultiplied, rows from the top). Pictures larger
  // than a page are refused (an empty region, page -1).
  AtlasRegion Add(int width, int height, const uint8_t* pixels);
  // Whether the region's picture is still in its page.
  bool Holds(const AtlasRegion& region) const;
  GLuint Texture(int page) const { return pages_[size_t(page)].texture; }
  // Marks the page as drawn this frame (the least recently drawn page is emptied first).
  void Touch(int page, long frame) { pages_[size_t(page)].lastUsed = frame; }
  int pageCount() const { return int(pages_.size()); }
  // Regions made since the atlas was created, and pages emptied to make room.
  long uploads() const { return uploads_; }
  long evictions() const { return evictions_; }
  // A 4 x 4 white block for untextured rectangles (always present once made).
  AtlasRegion White();

 private:
  struct Shelf {
    int y, height, nextX;
  };
  struct Page {
    GLuint texture = 0;
    uint32_t generation = 1;
    long lastUsed = 0;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
  };
  bool Place(Page& page, int width, int height, int& x, int& y);
  void Clear(Page& page);
  void Upload(const Page& page, int x, int y, int width, int height, const uint8_t* pixels);

  std::vector<Page> pages_;
  AtlasRegion white_;
  std::vector<uint8_t> framed_;  // scratch: a picture inside its empty frame
  long uploads_ = 0, evictions_ = 0;
};

}  // namespace gridlot
