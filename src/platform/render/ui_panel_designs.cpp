// Panels and buttons: white shapes take the Image's colour (so their shading only darkens);
// coloured buttons carry their colour, a darker lip and a gloss, and are drawn with white.
#include <algorithm>

#include "platform/render/ui_sprite_designs.h"

namespace gridlot {

namespace sprite_style {

// Up to 1 the factor darkens; above 1 its excess mixes in white, so a channel cannot pass 1 for
// factors up to 2: 0.5 at 1.10 gives 0.55. Alpha is kept.
Color Shade(Color color, float factor) {
  if (factor <= 1.0f) return {color.r * factor, color.g * factor, color.b * factor, color.a};
  const float t = factor - 1.0f;  // towards white
  return {color.r + (1 - color.r) * t, color.g + (1 - color.g) * t, color.b + (1 - color.b) * t, color.a};
}

// The grown shape goes first and the fill covers its middle, leaving a rim `width` wide outside
// the shape. In the other order the edge would hide the fill.
void Toon(SpritePainter& painter, const Shape& shape, Color fill, Color edge, float width) {
  painter.Fill(shapes::Grow(shape, width), edge);
  painter.Fill(shape, fill);
}

// The offset is along y only. Callers paint this before the shape that casts it, so the shape
// covers the shadow's middle.
void Drop(SpritePainter& painter, const Shape& shape, float alpha, float blur, float drop) {
  painter.Shadow(shape, Color::FromHex(0x0b1530, alpha), blur, {0, drop});
}

}  // namespace sprite_style

namespace {

SpriteDesign Panel(PanelLook look) {
  SpriteDesign design;
  design.kind = SpriteDesign::Kind::Panel;
  design.panel = look;
  return design;
}

// Derives face and lip from one colour. A channel already at full stays 1.0 at the top, falls to
// 0.94 at the bottom and to 0.70 on the lip.
PanelLook ColouredButton(uint32_t hex) {
  const Color face = Color::FromHex(hex);
  PanelLook look;
  look.face = sprite_style::Shade(face, 1.10f);
  look.faceBottom = sprite_style::Shade(face, 0.94f);
  look.lip = sprite_style::Shade(face, 0.70f);
  look.lipShare = 0.16f;
  look.gloss = Color::FromHex(0xffffff, 0.22f);
  look.shadow = Color::FromHex(0x0b1530, 0.30f);
  look.shadowBlur = 0.30f;
  look.shadowDrop = 0.14f;
  return look;
}

}  // namespace

// Fields not set here keep PanelLook's defaults. Entries are assigned by name, so a name used
// again replaces the earlier design.
void AddPanelDesigns(SpriteDesigns& designs) {
  PanelLook rounded;
  rounded.faceBottom = Color::FromHex(0xf3f5f9);
  rounded.shadow = Color::FromHex(0x0b1530, 0.16f);
  rounded.shadowBlur = 0.45f;
  rounded.shadowDrop = 0.18f;
  rounded.simpleCornerShare = 0.22f;
  designs["panel_rounded"] = Panel(rounded);

  PanelLook pill;
  pill.faceBottom = Color::FromHex(0xedf0f5);
  pill.shadow = Color::FromHex(0x0b1530, 0.22f);
  pill.shadowBlur = 0.35f;
  pill.shadowDrop = 0.14f;
  designs["panel_pill"] = Panel(pill);

  designs["circle"] = Panel(PanelLook{});

  PanelLook round_button;
  round_button.faceBottom = Color::FromHex(0xedf1f7);
  round_button.lip = Color::FromHex(0xc4cedd);
  round_button.lipShare = 0.16f;
  round_button.shadow = Color::FromHex(0x0b1530, 0.28f);
  round_button.shadowBlur = 0.30f;
  round_button.shadowDrop = 0.14f;
  designs["button_round"] = Panel(round_button);

  PanelLook track;
  track.inset = Color::FromHex(0x0b1530, 0.20f);
  designs["bar_background"] = Panel(track);

  PanelLook fill;
  fill.faceBottom = Color::FromHex(0xcfcfcf);
  fill.gloss = Color::FromHex(0xffffff, 0.35f);
  designs["bar_fill"] = Panel(fill);

  // Each name is the key an Image's sprite string is looked up by; a further button needs only a
  // pair here.
  const std::pair<const char*, uint32_t> buttons[] = {
      {"button_green", 0x43c059}, {"button_orange", 0xff9a2e}, {"button_blue", 0x3d8bfd},
      {"button_grey", 0x98a3b4},  {"button_red", 0xf0524f},    {"button_yellow", 0xffc83d},
      {"button_purple", 0x9d6be0}, {"button_pink", 0xff6fa8},
  };
  for (const auto& [name, hex] : buttons) designs[name] = Panel(ColouredButton(hex));
}

}  // namespace gridlot
