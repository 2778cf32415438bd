#pragma once
// The interface's triangles for one frame, in draw order, grouped into batches that share an
// atlas page and a clip rectangle: each batch is one draw call.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/rect.h"

namespace gridlot {

struct UiColor {
  uint8_t r = 0, g = 0, b = 0, a = 0;  // premultiplied
  static UiColor Premultiplied(Color color);
};

struct UiVertex {
  float x, y;  // screen pixels, y up
  float u, v;  // atlas coordinates
  UiColor color;
};

struct UiBatch {
  int page = 0;
  bool clipped = false;
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // screen pixels (GL scissor)
  int first = 0, count = 0;                                  // vertices
};

// Texture coordinates of a quad's edges.
struct UiTextureRect {
  float left, top, right, bottom;
};

class UiGeometry {
 public:
  void Clear();
  // What the following triangles sample and where they are cut (screen pixels; null: nowhere).
  void Use(int page, const Rect* clip);
  void Quad(const Rect& screen, const UiTextureRect& texture, UiColor color);
  // The quad cut to `cut` on the CPU, its texture coordinates following (fills).
  void QuadCut(const Rect& screen, const UiTextureRect& texture, const Rect& cut, UiColor color);
  void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  UiBatch& Current();
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  UiBatch state_;
};

}  // namespace gridlot
