// Icons of the challenge rows and popups, in the 100 x 100 design box (y down): the padlock of
// a locked challenge, the tick of a cleared one and the cross of a close button.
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

void Lock(SpritePainter& p) {
  Shape shackle = Arc({50, 40}, 19, 6, 0, 180);
  shackle = Union(shackle, Union(Capsule({31, 40}, {31, 50}, 6), Capsule({69, 40}, {69, 50}, 6)));
  Shape body = RoundedBox(20, 46, 80, 88, 10);
  Drop(p, Union(shackle, body), 0.2f, 3, 3);
  p.Fill(shackle, Color::FromHex(0x8a96ab));
  Toon(p, body, Gold(), GoldDark(), 4);
  p.Fill(Union(Circle({50, 62}, 7), Capsule({50, 64}, {50, 76}, 3.5f)), GoldDark());
}

void Check(SpritePainter& p) {
  const Shape badge = Circle({50, 50}, 42);
  Drop(p, badge, 0.2f, 3, 3);
  p.FillVertical(badge, Shade(Green(), 1.12f), GreenDark(), 8, 92);
  p.Fill(Union(Capsule({30, 52}, {44, 66}, 7), Capsule({44, 66}, {71, 36}, 7)), Color::White());
}

void Close(SpritePainter& p) {
  const Shape cross = Union(Capsule({30, 30}, {70, 70}, 8), Capsule({70, 30}, {30, 70}, 8));
  Drop(p, cross, 0.18f, 3, 3);
  p.Fill(cross, Ink());
}

}  // namespace

void AddChallengeIconDesigns(SpriteDesigns& designs) {
  designs["icon_lock"] = Icon(Lock);
  designs["icon_check"] = Icon(Check);
  designs["icon_close"] = Icon(Close);
}

}  // namespace gridlot
