#pragma once
// Draws the interface's sprites in code: shapes as signed distance functions, filled with
// anti-aliased edges, soft shadows and gradients, composited premultiplied in floats.
// Designs are written in their own units with y down (like a drawing); the painter maps the
// design rectangle onto its pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

// Design units, y down.
struct DesignBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  DesignBox Grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
  static DesignBox Union(const DesignBox& a, const DesignBox& b);
  static DesignBox Intersection(const DesignBox& a, const DesignBox& b);
};

struct Shape {
  std::function<float(Vector2)> distance;  // design units, negative inside
  DesignBox bounds;                         // where the shape can be inside
};

namespace shapes {
Shape Circle(Vector2 centre, float radius);
// A box from its corners, corners rounded by `radius`.
Shape RoundedBox(float left, float top, float right, float bottom, float radius);
Shape Capsule(Vector2 from, Vector2 to, float radius);
// A simple polygon (either winding).
Shape Polygon(std::vector<Vector2> points);
// `points` tips on `outer`, valleys on `inner`; the first tip straight up, turned by `degrees`.
Shape Star(Vector2 centre, float outer, float inner, int points, float degrees = 0);
// A ring sector from `from_degrees` to `to_degrees` (0 right, counter-clockwise on screen), round caps.
Shape Arc(Vector2 centre, float radius, float half_width, float from_degrees, float to_degrees);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape shape, float by);           // rounded offset outwards (negative: inwards)
Shape Outline(Shape shape, float half_width);  // a band along the edge
Shape Moved(Shape shape, Vector2 offset);
Shape Rotated(Shape shape, Vector2 pivot, float degrees);  // clockwise on screen
}  // namespace shapes

class SpritePainter {
 public:
  // `width` x `height` pixels showing `design`.
  SpritePainter(int width, int height, DesignBox design);

  void Fill(const Shape& shape, Color color);
  // A vertical gradient from `top` at design y `from_y` to `bottom` at `to_y`.
  void FillVertical(const Shape& shape, Color top, Color bottom, float from_y, float to_y);
  // The shape blurred by `blur` design units and moved by `offset`.
  void Shadow(const Shape& shape, Color color, float blur, Vector2 offset);

  int width() const { return width_; }
  int height() const { return height_; }
  float pixelsPerUnit() const { return scale_; }
  // RGBA8, premultiplied, rows from the top.
  std::vector<uint8_t> Pixels() const;

 private:
  // Blends `tint` over the pixels where the shape (moved by `offset`) covers them: fully at a
  // distance up to `solid_within`, not at all from `clear_beyond`, `coverage(distance)` between.
  template <class Coverage, class Tint>
  void Paint(const Shape& shape, Vector2 offset, float solid_within, float clear_beyond, Coverage&& coverage,
             Tint&& tint);
  int width_, height_;
  DesignBox design_;
  float scale_;  // pixels per design unit
  std::vector<float> pixels_;  // premultiplied RGBA
};

}  // namespace gridlot
