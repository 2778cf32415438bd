/*
 * Draws sprites on the CPU from signed distance functions. Each function in shapes returns a
 * closure giving the distance from a design point to an edge, with a box around the shape; the
 * combining functions wrap those closures in new ones. Fill, FillVertical and Shadow differ only
 * in the ramp from distance to coverage and in the tint they hand to Paint, which samples the
 * closure at pixel centres and blends into one premultiplied float buffer. A later call lies over
 * an earlier one, so call order is layer order, and Pixels rounds to bytes only when the result is
 * read.
 */
#include "platform/render/sprite_painter.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

DesignBox DesignBox::Union(const DesignBox& a, const DesignBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Boxes that do not meet give an inverted box: 0 to 2 and 5 to 8 give left 5, right 2. Paint then
// walks at most a few margin pixels, where the distance still decides.
DesignBox DesignBox::Intersection(const DesignBox& a, const DesignBox& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

namespace shapes {

namespace {
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vector2 a) { return std::sqrt(Dot(a, a)); }
}  // namespace

Shape Circle(Vector2 centre, float radius) {
  return {[centre, radius](Vector2 p) { return Length(p - centre) - radius; },
          {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}};
}

Shape RoundedBox(float left, float top, float right, float bottom, float radius) {
  const Vector2 centre{(left + right) * 0.5f, (top + bottom) * 0.5f};
  const Vector2 half{(right - left) * 0.5f, (bottom - top) * 0.5f};
  // A radius above half the shorter side would turn the inner box inside out; a 10 x 4 box asked
  // for radius 5 gets 2 and becomes a pill.
  radius = std::min({radius, half.x, half.y});
  return {[centre, half, radius](Vector2 p) {
            // fabs folds the point into one quadrant, and q is measured from the corner of the box
            // shrunk by the radius. For a box 0..10 by 0..4 with radius 1, the point (12, 2) gives
            // q = (3, -1), so 3 + 0 - 1 = 2 units outside; the centre gives q = (-4, -1), so 0 - 1
            // - 1 = -2.
            const float qx = std::fabs(p.x - centre.x) - half.x + radius;
            const float qy = std::fabs(p.y - centre.y) - half.y + radius;
            const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          {left, top, right, bottom}};
}

Shape Capsule(Vector2 from, Vector2 to, float radius) {
  return {[from, to, radius](Vector2 p) {
            const Vector2 along = to - from, offset = p - from;
            // This is the squared length, which is the divisor that makes t a fraction of the
            // segment. When both ends coincide t stays 0 and the capsule is a circle round from.
            const float length = Dot(along, along);
            const float t = length > 0 ? std::clamp(Dot(offset, along) / length, 0.0f, 1.0f) : 0.0f;
            return Length(offset - along * t) - radius;
          },
          DesignBox{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)}
              .Grown(radius)};
}

// Needs at least one point, and neighbouring points (the last and first too) must differ, because
// each edge's squared length is a divisor. The bounds are worked out before the points move into
// the closure.
Shape Polygon(std::vector<Vector2> points) {
  DesignBox bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (Vector2 point : points) bounds = DesignBox::Union(bounds, {point.x, point.y, point.x, point.y});
  return {[points = std::move(points)](Vector2 p) {
            // Kept squared through the loop, so one root at the end is enough.
            float nearest = Dot(p - points[0], p - points[0]);
            float sign = 1;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
              const Vector2 edge = points[j] - points[i], offset = p - points[i];
              const Vector2 closest = offset - edge * std::clamp(Dot(offset, edge) / Dot(edge, edge), 0.0f, 1.0f);
              nearest = std::min(nearest, Dot(closest, closest));
              // Counts the edges that a ray from p towards larger x crosses; each crossing flips
              // the sign, and an odd count means inside. Taking one end with >= and the other with
              // < makes a corner shared by two edges count once when the ray passes through it.
              // The two cases in the test are edges running down and up, which is why either
              // winding works.
              const bool above = p.y >= points[i].y, below = p.y < points[j].y;
              const bool left = edge.x * offset.y > edge.y * offset.x;
              if ((above && below && left) || (!above && !below && !left)) sign = -sign;
            }
            return sign * std::sqrt(nearest);
          },
          bounds};
}

Shape Star(Vector2 centre, float outer, float inner, int points, float degrees) {
  std::vector<Vector2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and valleys alternate at steps of 180 / points degrees: five points give ten corners 36
    // degrees apart. Sine for x and minus cosine for y put angle 0 straight up and turn clockwise
    // on screen.
    const float angle = (degrees + 180.0f * float(i) / float(points)) * Mathf::Deg2Rad;
    const float radius = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + std::sin(angle) * radius, centre.y - std::cos(angle) * radius});
  }
  return Polygon(std::move(corners));
}

// to_degrees must not be below from_degrees: an arc across the right-hand axis is written 350 to
// 370, since 350 to 10 has a sweep of -340 and leaves just the two end caps. The bounds cover the
// whole ring, whatever the sector.
Shape Arc(Vector2 centre, float radius, float half_width, float from_degrees, float to_degrees) {
  const float from = from_degrees * Mathf::Deg2Rad, to = to_degrees * Mathf::Deg2Rad;
  // Screen angles run counter-clockwise with y down, so the design's y is flipped.
  const Vector2 start{centre.x + std::cos(from) * radius, centre.y - std::sin(from) * radius};
  const Vector2 end{centre.x + std::cos(to) * radius, centre.y - std::sin(to) * radius};
  const float sweep = to - from;
  return {[=](Vector2 p) {
            const Vector2 offset = p - centre;
            float angle = std::atan2(-offset.y, offset.x) - from;
            // fmod keeps the sign of its input, so a negative result needs one more turn to land
            // in 0 to 2 pi. For an arc from 350 to 370 degrees, a point at 0 gives -350, then 10,
            // which is within the sweep of 20.
            angle = std::fmod(angle, 2 * Mathf::PI);
            if (angle < 0) angle += 2 * Mathf::PI;
            if (angle <= sweep) return std::fabs(Length(offset) - radius) - half_width;
            return std::min(Length(p - start), Length(p - end)) - half_width;
          },
          {centre.x - radius - half_width, centre.y - radius - half_width, centre.x + radius + half_width,
           centre.y + radius + half_width}};
}

Shape Union(Shape a, Shape b) {
  const DesignBox bounds = DesignBox::Union(a.bounds, b.bounds);
  // b is nowhere nearer than its box: when the box is no nearer than a, b need not be asked.
  return {[a = std::move(a.distance), b = std::move(b.distance), box = b.bounds](Vector2 p) {
            const float near_a = a(p);
            const float dx = std::max({box.left - p.x, 0.0f, p.x - box.right});
            const float dy = std::max({box.top - p.y, 0.0f, p.y - box.bottom});
            // Squares are compared to spare a root. The test near_a > 0 matters exactly on a's
            // edge: there 0 >= 0 would hold for a point deep inside b too, and a half-covered seam
            // would show through the union.
            if (dx * dx + dy * dy >= near_a * near_a && near_a > 0) return near_a;
            return std::min(near_a, b(p));
          },
          bounds};
}

// Inside means inside a and outside cut. The larger of two distances still changes no faster than
// the point moves, which Paint's block test depends on, and cutting cannot widen a's bounds.
Shape Subtract(Shape a, Shape cut) {
  const DesignBox bounds = a.bounds;
  return {[a = std::move(a.distance), cut = std::move(cut.distance)](Vector2 p) { return std::max(a(p), -cut(p)); },
          bounds};
}

Shape Intersect(Shape a, Shape b) {
  const DesignBox bounds = DesignBox::Intersection(a.bounds, b.bounds);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vector2 p) { return std::max(a(p), b(p)); }, bounds};
}

Shape Grow(Shape shape, float by) {
  // A negative by shrinks the shape but leaves the box as it was, which is merely larger than
  // needed.
  const DesignBox bounds = shape.bounds.Grown(std::max(by, 0.0f));
  return {[distance = std::move(shape.distance), by](Vector2 p) { return distance(p) - by; }, bounds};
}

// The band lies on both sides of the edge: with half_width 2 it covers old distances from -2 to 2,
// so the box grows by 2.
Shape Outline(Shape shape, float half_width) {
  const DesignBox bounds = shape.bounds.Grown(half_width);
  return {[distance = std::move(shape.distance), half_width](Vector2 p) { return std::fabs(distance(p)) - half_width; },
          bounds};
}

Shape Moved(Shape shape, Vector2 offset) {
  const DesignBox b = shape.bounds;
  // The shape stays put and the question moves: the point is shifted back by offset, while the box
  // goes forward.
  return {[distance = std::move(shape.distance), offset](Vector2 p) { return distance(p - offset); },
          {b.left + offset.x, b.top + offset.y, b.right + offset.x, b.bottom + offset.y}};
}

Shape Rotated(Shape shape, Vector2 pivot, float degrees) {
  const float angle = degrees * Mathf::Deg2Rad, c = std::cos(angle), s = std::sin(angle);
  // Bounds: the rotated corners of the old box.
  const DesignBox b = shape.bounds;
  // Starts inside out so that the first corner replaces all four sides.
  DesignBox bounds{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vector2 corner : {Vector2{b.left, b.top}, Vector2{b.right, b.top}, Vector2{b.left, b.bottom},
                         Vector2{b.right, b.bottom}}) {
    const Vector2 d = corner - pivot;
    const Vector2 turned{pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    bounds = DesignBox::Union(bounds, {turned.x, turned.y, turned.x, turned.y});
  }
  return {[distance = std::move(shape.distance), pivot, c, s](Vector2 p) {
            const Vector2 d = p - pivot;
            // Turns the point back by the opposite angle, whereas the corners above were turned
            // forward. With y down, 90 degrees takes a corner one unit above the pivot to one unit
            // right of it, which is clockwise.
            return distance({pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c});
          },
          bounds};
}

}  // namespace shapes

SpritePainter::SpritePainter(int width, int height, DesignBox design)
    : width_(width), height_(height), design_(design), pixels_(size_t(width) * size_t(height) * 4, 0.0f) {
  const float design_width = design.right - design.left, design_height = design.bottom - design.top;
  // The smaller ratio makes the whole design fit. A 10 x 10 design on 200 x 100 pixels gets scale
  // 10; the width then shows 20 units, so left moves out by 5. Only left and top are adjusted, as
  // Paint maps from that corner and the scale.
  scale_ = std::min(float(width) / design_width, float(height) / design_height);
  // Centre the design when the aspects differ.
  const float extra_x = float(width) / scale_ - design_width, extra_y = float(height) / scale_ - design_height;
  design_.left -= extra_x * 0.5f;
  design_.top -= extra_y * 0.5f;
}

// Shapes are walked in blocks of 4 x 4 pixels: a distance function changes by at most the
// distance moved, so a block whose centre is far enough out (or in) is skipped (or filled)
// without looking at its pixels.
template <class Coverage, class Tint>
void SpritePainter::Paint(const Shape& shape, Vector2 offset, float solid_within, float clear_beyond,
                          Coverage&& coverage, Tint&& tint) {
  constexpr int kBlock = 4;
  // Coverage can reach clear_beyond past the edge, so the box grows by that before it is turned
  // into pixels, padded by one and clipped to the buffer. x1 and y1 are exclusive.
  const DesignBox b = shape.bounds.Grown(std::max(0.0f, clear_beyond));
  const int x0 = std::max(0, int(std::floor((b.left + offset.x - design_.left) * scale_)) - 1);
  const int y0 = std::max(0, int(std::floor((b.top + offset.y - design_.top) * scale_)) - 1);
  const int x1 = std::min(width_, int(std::ceil((b.right + offset.x - design_.left) * scale_)) + 1);
  const int y1 = std::min(height_, int(std::ceil((b.bottom + offset.y - design_.top) * scale_)) + 1);
  // 0.7072 is just above half the square root of 2, so the reach errs on the long side: about 2.83
  // pixels, or 1.41 units at scale 2.
  const float reach = float(kBlock) * 0.7072f / scale_;  // half a block's diagonal, design units
  auto blend = [&](int x, int y, Vector2 point, float alpha) {
    const Color color = tint(point);
    float* pixel = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    // Source over destination: the tint comes with straight alpha and is multiplied here, while
    // the buffer is already premultiplied. White at alpha 0.5 over opaque black gives 0.5 in each
    // colour and alpha 1.
    const float a = alpha * color.a, keep = 1.0f - a;
    pixel[0] = color.r * a + pixel[0] * keep;
    pixel[1] = color.g * a + pixel[1] * keep;
    pixel[2] = color.b * a + pixel[2] * keep;
    pixel[3] = a + pixel[3] * keep;
  };
  auto at = [&](int x, int y) {
    return Vector2{design_.left + (float(x) + 0.5f) / scale_, design_.top + (float(y) + 0.5f) / scale_};
  };
  for (int by = y0; by < y1; by += kBlock) {
    for (int bx = x0; bx < x1; bx += kBlock) {
      const int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
      // The centre is that of the clipped block. Blocks cut short at the right or bottom are
      // smaller, so the full reach still covers them.
      const Vector2 centre{design_.left + (float(bx + ex) * 0.5f) / scale_, design_.top + (float(by + ey) * 0.5f) / scale_};
      const float distance = shape.distance(centre - offset);
      if (distance - reach >= clear_beyond) continue;
      const bool solid = distance + reach <= solid_within;
      for (int y = by; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) {
          const Vector2 point = at(x, y);
          const float alpha = solid ? 1.0f : coverage(shape.distance(point - offset));
          if (alpha > 0.0f) blend(x, y, point, alpha);
        }
      }
    }
  }
}

void SpritePainter::Fill(const Shape& shape, Color color) {
  // The ramp is one pixel wide and centred on the edge. At scale 2 it runs from -0.25 to 0.25
  // units: coverage 1 at -0.25, 0.5 on the edge, 0 at 0.25. The limits given to Paint must match
  // the ends of the ramp, or blocks would be filled or skipped wrongly.
  const float scale = scale_, edge = 0.5f / scale_;
  Paint(shape, {0, 0}, -edge, edge, [scale](float d) { return std::clamp(0.5f - d * scale, 0.0f, 1.0f); },
        [color](Vector2) { return color; });
}

// from_y and to_y must differ, as their difference is the divisor; from 10 to 30, y = 15 mixes a
// quarter of the way to bottom. The colours are mixed before blend multiplies by alpha.
void SpritePainter::FillVertical(const Shape& shape, Color top, Color bottom, float from_y, float to_y) {
  const float scale = scale_, edge = 0.5f / scale_;
  Paint(shape, {0, 0}, -edge, edge, [scale](float d) { return std::clamp(0.5f - d * scale, 0.0f, 1.0f); },
        [&](Vector2 point) { return Color::Lerp(top, bottom, (point.y - from_y) / (to_y - from_y)); });
}

void SpritePainter::Shadow(const Shape& shape, Color color, float blur, Vector2 offset) {
  Paint(shape, offset, -blur, blur,
        [blur](float d) {
          // A smooth step falling from 1 at blur inside the edge to 0 at blur outside, with 0.5 on
          // the edge. For blur 4 and d = 2, t is 0.75 and the coverage about 0.16. blur must be
          // above zero, being part of the divisor.
          const float t = std::clamp((d + blur) / (2 * blur), 0.0f, 1.0f);
          return 1.0f - t * t * (3 - 2 * t);
        },
        [color](Vector2) { return color; });
}

std::vector<uint8_t> SpritePainter::Pixels() const {
  std::vector<uint8_t> out(pixels_.size());
  // Clamped first because a value past 255 would wrap in the cast; 0.5 becomes 127.5 and rounds to
  // 128.
  for (size_t i = 0; i < pixels_.size(); ++i) out[i] = uint8_t(std::lround(std::clamp(pixels_[i], 0.0f, 1.0f) * 255.0f));
  return out;
}

}  // namespace gridlot
