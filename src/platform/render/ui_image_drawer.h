#pragma once
// Turns an Image into triangles: a plain rectangle without a sprite; panels as nine-slice
// (Sliced: the Image's border; Simple: a radius from the panel's design) with their shadow
// outside the rectangle; icons stretched or, with preserveAspect, fitted; Filled images cut
// horizontally or vertically, or swept round the centre (Radial360).
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_geometry.h"
#include "platform/render/ui_sprite_library.h"
#include "platform/ui/image.h"

namespace gridlot {

class UiImageDrawer {
 public:
  UiImageDrawer(UiAtlas& atlas, UiSpriteLibrary& sprites) : atlas_(atlas), sprites_(sprites) {}

  // `screen` is the Image's rectangle, `canvas_scale` the canvas's screen pixels per canvas
  // pixel and `transform_scale` the transforms' scale on top (a popup opening, a pressed
  // button). Pictures are drawn for the size at rest and shrink or grow with the transform.
  void Draw(UiGeometry& geometry, const Image& image, const Rect& screen, float canvas_scale, Vector2 transform_scale,
            Color color, const Rect* clip, long frame);

 private:
  struct Borders {
    float left, bottom, right, top;  // screen pixels
  };
  void NineSlice(UiGeometry& geometry, const SpritePicture& picture, const Rect& screen, Borders borders,
                 UiColor color, bool padding, const Rect* cut);
  // The rectangle mapped whole to `texture`, shown as the image's fill asks.
  void Filled(UiGeometry& geometry, const Image& image, const Rect& screen, const UiTextureRect& texture,
              UiColor color);
  void Use(UiGeometry& geometry, const AtlasRegion& region, const Rect* clip, long frame);

  UiAtlas& atlas_;
  UiSpriteLibrary& sprites_;
};

// The part of `screen` a horizontal or vertical fill shows.
Rect FillCut(const Image& image, const Rect& screen);
// Triangles of a Radial360 fill of `amount` over `screen`, in the image's unit square: each
// entry is a triangle's three corners as fractions of the rectangle (0..1, y up).
void RadialFan(float amount, int origin, bool clockwise, std::vector<Vector2>& corners);

}  // namespace gridlot
