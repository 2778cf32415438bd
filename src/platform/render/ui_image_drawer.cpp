/*
 * Appends the triangles for one widget image to a UiGeometry, as a flat rectangle, an icon, a
 * nine-slice panel or a radial fan. Draw picks the path, gets the picture from the atlas or the
 * sprite library, and calls Use before adding vertices, because page and clip apply to what
 * follows. Pictures are chosen for the size at rest, while vertices are placed at the size after
 * the transform. Screen y runs up and picture rows run down, so each path swaps top and bottom
 * when it pairs them.
 */
#include "platform/render/ui_image_drawer.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

namespace {

// Only one side shrinks and the result stays centred: 200 x 100 at aspect 1 becomes 100 x 100,
// moved 50 to the right. The early return keeps an empty rectangle out of the divisions.
Rect FitAspect(const Rect& rect, float aspect) {
  if (rect.width <= 0 || rect.height <= 0) return rect;
  if (rect.width / rect.height > aspect) {
    const float width = rect.height * aspect;
    return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
  }
  const float height = rect.width / aspect;
  return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
}

// The region's texels from (left, top) to (right, bottom), rows from the top.
UiTextureRect TexelsOf(const AtlasRegion& region, float left, float top, float right, float bottom) {
  return {region.U(left), region.V(top), region.U(right), region.V(bottom)};
}

}  // namespace

// Origin 1 keeps the right or top end; other values keep the left or bottom. A width of 200 at
// amount 0.25 with origin 1 shows 50 pixels starting at x + 150.
Rect FillCut(const Image& image, const Rect& screen) {
  const float amount = image.fillAmount();
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
      const float width = screen.width * amount;
      return {image.fillOrigin == 1 ? screen.x + screen.width - width : screen.x, screen.y, width, screen.height};
    }
    case Image::FillMethod::Vertical: {
      const float height = screen.height * amount;
      return {screen.x, image.fillOrigin == 1 ? screen.y + screen.height - height : screen.y, screen.width, height};
    }
    // A sweep is not a rectangle, so the whole one is returned and RadialFan does the cutting.
    case Image::FillMethod::Radial360: break;
  }
  return screen;
}

// Splits the sweep at each corner of the square it passes, since a triangle spanning a corner
// would cut it off. Amount 0.25, origin 0, clockwise, gives steps 0, 45 and 90: two triangles from
// the bottom middle through the bottom left corner to the left middle.
void RadialFan(float amount, int origin, bool clockwise, std::vector<Vector2>& corners) {
  corners.clear();
  amount = std::min(1.0f, amount);
  if (amount <= 0) return;
  const float start = origin == 0 ? -90.0f : origin == 1 ? 0.0f : origin == 2 ? 90.0f : 180.0f;
  const float turn = clockwise ? -1.0f : 1.0f;  // angles count counter-clockwise, y up
  const float sweep = 360.0f * amount;
  // Room for the start, up to four corners and the end.
  float steps[6];
  int count = 0;
  steps[count++] = 0;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Adding 720 keeps the value positive, because fmod keeps the sign of its first argument; the
    // product can fall to -405.
    const float along = std::fmod((corner - start) * turn + 720.0f, 360.0f);
    // A corner exactly at the end is left out, which avoids a triangle without area: amount 0.125
    // sweeps 45 degrees and needs no extra step.
    if (along > 0 && along < sweep) steps[count++] = along;
  }
  std::sort(steps + 1, steps + count);
  steps[count++] = sweep;
  auto boundary = [&](float along) {
    const float angle = (start + turn * along) * Mathf::Deg2Rad;
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Stretches the direction until its longer component is 0.5, which puts the point on the
    // square's edge: 45 degrees gives (1, 1).
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vector2{0.5f + dx * reach, 0.5f + dy * reach};
  };
  for (int i = 0; i + 1 < count; ++i) {
    corners.push_back({0.5f, 0.5f});
    corners.push_back(boundary(steps[i]));
    corners.push_back(boundary(steps[i + 1]));
  }
}

// Must run before the vertices it applies to. Marking the page with the frame tells the atlas it
// is in use; a negative page has nothing to mark.
void UiImageDrawer::Use(UiGeometry& geometry, const AtlasRegion& region, const Rect* clip, long frame) {
  geometry.Use(region.page, clip);
  if (region.page >= 0) atlas_.Touch(region.page, frame);
}

void UiImageDrawer::Filled(UiGeometry& geometry, const Image& image, const Rect& screen, const UiTextureRect& texture,
                           UiColor color) {
  if (image.fillMethod != Image::FillMethod::Radial360) {
    geometry.QuadCut(screen, texture, FillCut(image, screen), color);
    return;
  }
  // Kept between calls to reuse its memory; RadialFan clears it first.
  static thread_local std::vector<Vector2> corners;
  RadialFan(image.fillAmount(), image.fillOrigin, image.fillClockwise, corners);
  auto vertex = [&](Vector2 f) {
    return UiVertex{screen.x + f.x * screen.width, screen.y + f.y * screen.height,
                    texture.left + (texture.right - texture.left) * f.x,
                    texture.bottom + (texture.top - texture.bottom) * f.y, color};
  };
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    geometry.Triangle(vertex(corners[i]), vertex(corners[i + 1]), vertex(corners[i + 2]));
  }
}

// Lays a 5 x 5 grid: the inner 3 x 3 cells are the panel, the outer ring its shadow padding. The
// picture has two texels between its corners for the stretched middle. With corner 10 and padding
// 4, `us` is 0, 4, 14, 16, 26, 30.
void UiImageDrawer::NineSlice(UiGeometry& geometry, const SpritePicture& picture, const Rect& screen, Borders b,
                              UiColor color, bool padding, const Rect* cut) {
  // Borders that do not fit the rectangle shrink together, as the engine does.
  if (b.left + b.right > screen.width && b.left + b.right > 0) {
    const float k = screen.width / (b.left + b.right);
    b.left *= k, b.right *= k;
  }
  if (b.bottom + b.top > screen.height && b.bottom + b.top > 0) {
    const float k = screen.height / (b.bottom + b.top);
    b.bottom *= k, b.top *= k;
  }
  const float r = picture.corner;
  const float x0 = screen.x, x1 = screen.x + screen.width, y0 = screen.y, y1 = screen.y + screen.height;
  // Padding scales with its border: 4 texels beside a corner of 10 become 8 pixels when the border
  // is 20.
  const float xs[6] = {x0 - picture.padLeft * b.left / r, x0, x0 + b.left, x1 - b.right, x1,
                       x1 + picture.padRight * b.right / r};
  const float ys[6] = {y0 - picture.padBottom * b.bottom / r, y0, y0 + b.bottom, y1 - b.top, y1,
                       y1 + picture.padTop * b.top / r};
  const float pl = picture.padLeft, pt = picture.padTop;
  const float us[6] = {0, pl, pl + r, pl + r + 2, pl + 2 * r + 2, pl + 2 * r + 2 + picture.padRight};
  // Rows from the top of the picture, listed from the bottom of the screen up.
  const float vs[6] = {pt + 2 * r + 2 + picture.padBottom, pt + 2 * r + 2, pt + r + 2, pt + r, pt, 0};
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) {
      if (!padding && (i == 0 || i == 4 || j == 0 || j == 4)) continue;
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0.001f || cell.height <= 0.001f) continue;
      // Row j counts up the screen, so the cell's top edge is vs[j + 1].
      const UiTextureRect texture = TexelsOf(picture.region, us[i], vs[j + 1], us[i + 1], vs[j]);
      if (cut) geometry.QuadCut(cell, texture, *cut, color);
      else geometry.Quad(cell, texture, color);
    }
  }
}

void UiImageDrawer::Draw(UiGeometry& geometry, const Image& image, const Rect& screen, float canvas_scale,
                         Vector2 transform_scale, Color color, const Rect* clip, long frame) {
  const UiColor premultiplied = UiColor::Premultiplied(color);
  if (premultiplied.a == 0 || screen.width <= 0 || screen.height <= 0) return;
  const bool filled = image.type == Image::Type::Filled;
  if (image.sprite.empty()) {
    const AtlasRegion white = atlas_.White();
    Use(geometry, white, clip, frame);
    // All four corners sample one point, so the quad has a single colour at any size.
    const UiTextureRect solid = TexelsOf(white, 2, 2, 2, 2);
    if (filled) Filled(geometry, image, screen, solid, premultiplied);
    else geometry.Quad(screen, solid, premultiplied);
    return;
  }
  // The rectangle at rest, before the transforms' scale: pictures are drawn for that size.
  const Vector2 scale{std::max(0.01f, transform_scale.x), std::max(0.01f, transform_scale.y)};
  // A width of 120 under a scale of 1.2 is 100 at rest, so an animated scale alone does not ask
  // for another picture size.
  const Rect rest{screen.x, screen.y, screen.width / scale.x, screen.height / scale.y};
  const SpriteDesign& design = sprites_.Design(image.sprite);

  if (design.kind == SpriteDesign::Kind::Icon) {
    const float aspect = design.icon.size.x / design.icon.size.y;
    const Rect target = image.preserveAspect ? FitAspect(screen, aspect) : screen;
    const Rect rest_target = image.preserveAspect ? FitAspect(rest, aspect) : rest;
    const SpritePicture& picture = sprites_.Icon(design, std::max(rest_target.width, rest_target.height));
    Use(geometry, picture.region, clip, frame);
    const UiTextureRect whole = TexelsOf(picture.region, 0, 0, picture.width, picture.height);
    if (filled) Filled(geometry, image, target, whole, premultiplied);
    else geometry.Quad(target, whole, premultiplied);
    return;
  }

  const Vector4& border = image.sliceBorder;
  const bool sliced = image.type == Image::Type::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);
  float rest_corner;
  Borders borders;
  if (sliced) {
    // The picture gets the largest border as its corner, without the transform's scale; the drawn
    // borders include it. Border 20 at canvas scale 2 and transform 0.5 asks for corner 40 and
    // draws 20.
    rest_corner = std::max({border.x, border.y, border.z, border.w}) * canvas_scale;
    borders = {border.x * canvas_scale * scale.x, border.y * canvas_scale * scale.y, border.z * canvas_scale * scale.x,
               border.w * canvas_scale * scale.y};
  } else {
    const float share = design.panel.simpleCornerShare;
    rest_corner = std::min(rest.width, rest.height) * share;
    borders = {rest_corner * scale.x, rest_corner * scale.y, rest_corner * scale.x, rest_corner * scale.y};
  }
  const SpritePicture& picture = sprites_.Panel(design, std::max(1.0f, rest_corner));
  Use(geometry, picture.region, clip, frame);
  if (filled && image.fillMethod == Image::FillMethod::Radial360) {
    // Leaves out the padding, so the sweep covers the panel without its shadow.
    const UiTextureRect logical = TexelsOf(picture.region, picture.padLeft, picture.padTop,
                                           picture.padLeft + picture.width, picture.padTop + picture.height);
    Filled(geometry, image, screen, logical, premultiplied);
    return;
  }
  const Rect cut = FillCut(image, screen);
  // Horizontal and vertical fills are cut here, so the corners keep their size instead of being
  // squeezed. A filled panel has no shadow ring.
  NineSlice(geometry, picture, screen, borders, premultiplied, !filled, filled ? &cut : nullptr);
}

}  // namespace gridlot
