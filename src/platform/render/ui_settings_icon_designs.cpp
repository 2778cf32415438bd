// Icons of the settings popup, the rate prompt and the video panel, in the 100 x 100 design box (y down):
// navy glyphs for the round white buttons, and the red slash laid over one that is off.
#include "platform/render/ui_sprite_designs.h"

namespace gridlot {

namespace {

using namespace shapes;
using namespace sprite_style;

SpriteDesign Icon(std::function<void(SpritePainter&)> draw) {
  SpriteDesign design;
  design.kind = SpriteDesign::Kind::Icon;
  design.icon.size = {100, 100};
  design.icon.draw = std::move(draw);
  return design;
}

void Sound(SpritePainter& p) {
  Shape speaker = Union(RoundedBox(16, 38, 36, 62, 4), Grow(Polygon({{30, 40}, {54, 20}, {54, 80}, {30, 60}}), 2));
  // Two rings, of which only the part right of the speaker shows.
  const Shape right_side = RoundedBox(60, 10, 100, 90, 0);
  Shape waves = Intersect(Union(Outline(Circle({50, 50}, 18), 4.5f), Outline(Circle({50, 50}, 32), 4.5f)), right_side);
  Shape glyph = Union(speaker, waves);
  Drop(p, glyph, 0.18f, 3, 3);
  p.Fill(glyph, Ink());
}

void Vibration(SpritePainter& p) {
  Shape phone = Subtract(RoundedBox(34, 18, 66, 82, 8), RoundedBox(40, 26, 60, 70, 3));
  Shape buzz = Union(Union(Capsule({22, 36}, {22, 64}, 4), Capsule({78, 36}, {78, 64}, 4)),
                     Union(Capsule({10, 42}, {10, 58}, 3.5f), Capsule({90, 42}, {90, 58}, 3.5f)));
  Shape glyph = Union(phone, buzz);
  Drop(p, glyph, 0.18f, 3, 3);
  p.Fill(glyph, Ink());
}

// Laid over an icon whose setting is off.
void Slash(SpritePainter& p) {
  Shape slash = Capsule({20, 20}, {80, 80}, 7);
  p.Fill(Grow(slash, 4), Color::White());
  p.Fill(slash, Red());
}

void Close(SpritePainter& p) {
  Shape cross = Union(Capsule({30, 30}, {70, 70}, 8), Capsule({70, 30}, {30, 70}, 8));
  Drop(p, cross, 0.18f, 3, 3);
  p.Fill(cross, Ink());
}

// A star not chosen yet: grey with a darker rim.
void EmptyStar(SpritePainter& p) {
  Shape star = Grow(Star({50, 55}, 40, 18, 5), 5);
  Drop(p, star, 0.18f, 3, 3);
  p.Fill(Grow(star, 1), Color::FromHex(0xa7afbd));
  p.Fill(Grow(star, -5), Color::FromHex(0xdde2ea));
}

}  // namespace

void AddSettingsIconDesigns(SpriteDesigns& designs) {
  designs["icon_sound"] = Icon(Sound);
  designs["icon_vibration"] = Icon(Vibration);
  designs["icon_off_slash"] = Icon(Slash);
  designs["icon_close"] = Icon(Close);
  designs["icon_star_empty"] = Icon(EmptyStar);
}

}  // namespace gridlot
