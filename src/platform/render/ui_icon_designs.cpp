// Icons of the interface's buttons and badges, in a 100 x 100 design box (y down): bold
// navy glyphs for the round white buttons, white glyphs for the coloured ones, badges with a
// white rim.
#include "platform/render/ui_sprite_designs.h"

#include <cmath>

namespace gridlot {

namespace {

using namespace shapes;
using namespace sprite_style;

// The box defaults to 100 x 100; a design drawn to other proportions passes its own size.
SpriteDesign Icon(std::function<void(SpritePainter&)> draw, Vector2 size = {100, 100}) {
  SpriteDesign design;
  design.kind = SpriteDesign::Kind::Icon;
  design.icon.size = size;
  design.icon.draw = std::move(draw);
  return design;
}

void Settings(SpritePainter& p) {
  Shape gear = Circle({50, 50}, 29);
  // One tooth at the top is turned in steps of 45 degrees. Its lower end at y 30 lies inside the
  // disc, which starts at y 21, so no gap opens between them.
  for (int i = 0; i < 8; ++i) gear = Union(gear, Rotated(RoundedBox(41, 9, 59, 30, 4), {50, 50}, float(i) * 45.0f));
  // The hole is cut after the teeth are joined, so nothing added later can fill it.
  gear = Subtract(gear, Circle({50, 50}, 12));
  Drop(p, gear, 0.18f, 3, 3);
  p.Fill(gear, Ink());
}

void Replay(SpritePainter& p) {
  const Vector2 centre{50, 53};
  // The angle at which the arrow head sits on the circle; the head is built from it, so changing
  // it means changing the arc's end as well.
  const float radius = 27, end_angle = 40 * Mathf::Deg2Rad;
  // The sine is negated because y points down while the angle counts upwards.
  const Vector2 radial{std::cos(end_angle), -std::sin(end_angle)};
  const Vector2 along{-std::sin(end_angle), -std::cos(end_angle)};  // the way the arc runs at its end
  const Vector2 end = centre + radial * radius;
  // The tip lies 13 units ahead of the arc's end, the base 5 behind it and 15 to either side.
  Shape head = Grow(Polygon({end + along * 13.0f, end - along * 5.0f + radial * 15.0f, end - along * 5.0f - radial * 15.0f}), 2);
  // The arc stops at 392 - 360 = 32 degrees, 8 short of the head's 40. That is about 4 units along
  // the circle, so its end is hidden inside the head.
  Shape arrow = Union(Arc(centre, radius, 8, 115, 392), head);
  Drop(p, arrow, 0.18f, 3, 3);
  p.Fill(arrow, Ink());
}

void Back(SpritePainter& p) {
  // The shaft starts at x 38 and the head's base is at 46, so the two overlap and merge into one
  // outline.
  Shape arrow = Union(RoundedBox(38, 41, 82, 59, 9), Grow(Polygon({{18, 50}, {46, 24}, {46, 76}}), 3));
  Drop(p, arrow, 0.18f, 3, 3);
  p.Fill(arrow, Ink());
}

void Chevron(SpritePainter& p, bool forward) {
  // The two directions mirror each other about x 50: the tip is at 64 or 36 and the open ends are
  // at 40 or 60.
  const float tip = forward ? 64 : 36, tail = forward ? 40 : 60;
  Shape chevron = Union(Capsule({tail, 24}, {tip, 50}, 9), Capsule({tip, 50}, {tail, 76}, 9));
  Drop(p, chevron, 0.18f, 3, 3);
  p.Fill(chevron, Ink());
}

void Store(SpritePainter& p) {
  Shape handle = Union(Capsule({10, 22}, {23, 22}, 5.5f), Capsule({23, 22}, {34, 62}, 5.5f));
  Shape basket = Grow(Polygon({{29, 31}, {88, 31}, {80, 59}, {35, 59}}), 3);
  Shape bar = Capsule({35, 69}, {80, 69}, 5);
  Shape wheels = Union(Circle({41, 82}, 7.5f), Circle({74, 82}, 7.5f));
  // Joined into one shape so that the shadow falls once under the whole cart; separate shadows
  // would darken the parts beneath them.
  Shape cart = Union(Union(handle, basket), Union(bar, wheels));
  Drop(p, cart, 0.18f, 3, 3);
  p.Fill(cart, Ink());
  // Slats in the basket.
  for (float x : {46.0f, 59.0f, 72.0f}) p.Fill(Capsule({x, 38}, {x - 1.5f, 53}, 2.4f), Color::FromHex(0xffffff, 0.9f));
}

void Trophy(SpritePainter& p) {
  Shape cup = Grow(Polygon({{26, 16}, {74, 16}, {71, 42}, {60, 56}, {40, 56}, {29, 42}}), 3);
  Shape handles = Union(Arc({27, 32}, 11, 4, 90, 270), Arc({73, 32}, 11, 4, -90, 90));
  Shape stem = RoundedBox(44, 54, 56, 70, 2);
  Shape base = RoundedBox(30, 68, 70, 85, 5);
  Shape whole = Union(Union(cup, handles), Union(stem, base));
  Drop(p, whole, 0.2f, 3, 3);
  // The whole silhouette, grown by 4, goes down first in dark gold. The parts painted over it
  // leave a common rim outside, with no dark lines where they meet.
  p.Fill(Grow(whole, 4), GoldDark());
  p.Fill(handles, Gold());
  p.Fill(stem, Shade(Gold(), 0.85f));
  p.FillVertical(base, Color::FromHex(0x9c5a1a), Color::FromHex(0x7a4414), 68, 85);
  p.Fill(RoundedBox(38, 73, 62, 80, 2), GoldLight());
  // Painted after the handles and the stem, so the cup covers the ends that reach into it.
  p.FillVertical(cup, GoldLight(), Gold(), 14, 44);
  p.Fill(Star({50, 35}, 11, 5, 5), Color::FromHex(0xffffff, 0.9f));
}

void Garage(SpritePainter& p) {
  Shape roof = Grow(Polygon({{10, 45}, {50, 15}, {90, 45}}), 4);
  Shape body = RoundedBox(19, 40, 81, 88, 5);
  Drop(p, Union(roof, body), 0.2f, 3, 3);
  Toon(p, body, Color::FromHex(0xf1f3f7), Ink(), 4);
  // The roof follows the wall because its lower edge overlaps the wall's top, and the eaves must
  // lie in front.
  Toon(p, roof, Color::FromHex(0xf0643c), Ink(), 4);
  p.Fill(RoundedBox(30, 55, 70, 88, 3), Ink());
  for (float y : {64.0f, 72.0f, 80.0f}) p.Fill(Capsule({35, y}, {65, y}, 1.7f), Color::FromHex(0xc9d3e3));
}

void Clock(SpritePainter& p) {
  const Shape face = Circle({50, 50}, 37);
  Drop(p, face, 0.25f, 3, 3);
  Toon(p, face, Color::White(), Ink(), 6);
  for (int i = 0; i < 4; ++i) {
    const float a = float(i) * 90 * Mathf::Deg2Rad;
    // Angle 0 points to twelve o'clock and the angles run clockwise, as y points down: i = 1 gives
    // (1, 0), three o'clock.
    const Vector2 d{std::sin(a), -std::cos(a)};
    p.Fill(Capsule(Vector2{50, 50} + d * 28.0f, Vector2{50, 50} + d * 32.0f, 2.5f), Color::FromHex(0x34496e, 0.55f));
  }
  p.Fill(Capsule({50, 50}, {50, 26}, 4.5f), Ink());
  p.Fill(Capsule({50, 50}, {66, 57}, 4.5f), Ink());
  // The hub comes last to cover the point where both hands start.
  p.Fill(Circle({50, 50}, 6), Red());
}

void Video(SpritePainter& p) {
  Shape body = RoundedBox(8, 26, 66, 74, 12);
  Shape lens = Grow(Polygon({{62, 50}, {90, 31}, {90, 69}}), 4);
  Drop(p, Union(body, lens), 0.25f, 3, 3);
  // Filled as one union, so no seam shows where the lens overlaps the body.
  p.Fill(Union(body, lens), Color::White());
  p.Fill(Grow(Polygon({{29, 38}, {29, 62}, {48, 50}}), 2), Green());
}

void Hand(SpritePainter& p) {
  Shape finger = Capsule({44, 15}, {44, 52}, 9);
  Shape palm = RoundedBox(31, 44, 75, 88, 15);
  Shape folded = Union(Union(Capsule({54, 50}, {54, 58}, 8), Capsule({63, 52}, {63, 60}, 8)), Capsule({71, 56}, {71, 62}, 7));
  Shape thumb = Capsule({33, 66}, {22, 54}, 8);
  Shape hand = Union(Union(finger, palm), Union(folded, thumb));
  Drop(p, hand, 0.3f, 4, 4);
  // The rim is the whole hand grown by 4 and painted beneath the white, so it follows the outer
  // outline and does not cross between the fingers.
  p.Fill(Grow(hand, 4), Ink());
  p.Fill(hand, Color::White());
  // Creases between the folded fingers.
  p.Fill(Capsule({58.5f, 50}, {58.5f, 57}, 1.2f), Color::FromHex(0x34496e, 0.5f));
  p.Fill(Capsule({67.5f, 53}, {67.5f, 59}, 1.2f), Color::FromHex(0x34496e, 0.5f));
}

void Plus(SpritePainter& p) {
  Drop(p, Circle({50, 50}, 46), 0.25f, 3, 3);
  p.Fill(Circle({50, 50}, 46), Color::White());
  // The green disc's radius is 8 less than the white one's, which leaves an even white rim. The
  // gradient runs from 50 - 38 = 12 to 50 + 38 = 88, exactly the disc's height.
  p.FillVertical(Circle({50, 50}, 38), Shade(Green(), 1.12f), GreenDark(), 12, 88);
  p.Fill(Union(Capsule({50, 32}, {50, 68}, 7), Capsule({32, 50}, {68, 50}, 7)), Color::White());
}

void Collect(SpritePainter& p) {
  Drop(p, RoundedBox(3, 3, 107, 49, 23), 0.25f, 2, 2);
  p.Fill(RoundedBox(3, 3, 107, 49, 23), Color::White());
  // Each side moves in by 5 and the corner radius drops from 23 to 18 with it, which keeps the
  // white rim equally wide round the corners.
  p.FillVertical(RoundedBox(8, 8, 102, 44, 18), Shade(Green(), 1.12f), GreenDark(), 8, 44);
  p.Fill(Union(Capsule({40, 26}, {51, 35}, 5), Capsule({51, 35}, {70, 16}, 5)), Color::White());
}

void Backdrop(SpritePainter& p) {
  // Reaches one unit past the box on each side, so the picture is covered right up to its edges.
  p.Fill(RoundedBox(-1, -1, 101, 101, 0), Color::FromHex(0xffffff, 0.85f));
  // Darker towards the edges, so the panel in the middle stands out.
  p.Shadow(Subtract(RoundedBox(-60, -60, 160, 160, 0), Circle({50, 50}, 45)), Color::FromHex(0xffffff, 0.6f), 30, {0, 0});
}

// A padlock: gold body with a keyhole under a grey shackle.
void Lock(SpritePainter& p) {
  Shape shackle = Arc({50, 40}, 19, 6, 180, 360);
  shackle = Union(shackle, Union(RoundedBox(25, 38, 37, 52, 2), RoundedBox(63, 38, 75, 52, 2)));
  Shape body = RoundedBox(18, 46, 82, 90, 12);
  Drop(p, body, 0.25f, 3, 3);
  // The shackle is painted before the body, which then hides the lower ends of its posts.
  Toon(p, shackle, Color::FromHex(0xb8c1cc), Ink(), 3);
  Toon(p, body, Gold(), GoldDark(), 4);
  p.Fill(Union(Circle({50, 62}, 7), RoundedBox(46.5f, 62, 53.5f, 78, 3)), Color::FromHex(0x7a4414));
}

// A white tick on a green disc: a claimed mission.
void Check(SpritePainter& p) {
  Shape disc = Circle({50, 50}, 42);
  Drop(p, disc, 0.2f, 3, 3);
  Toon(p, disc, Green(), GreenDark(), 4);
  // Both strokes share the point (44, 68), so the corner of the tick is closed.
  p.Fill(Union(Capsule({28, 52}, {44, 68}, 8), Capsule({44, 68}, {74, 34}, 8)), Color::White());
}

// A bold cross for the close buttons.
void Close(SpritePainter& p) {
  Shape cross = Union(Capsule({28, 28}, {72, 72}, 10), Capsule({72, 28}, {28, 72}, 10));
  Drop(p, cross, 0.18f, 3, 3);
  p.Fill(cross, Ink());
}

}  // namespace

// Designs are stored by name and a later one replaces an earlier one of the same name, so the
// order of the assignments and of the two calls at the end matters.
void AddIconDesigns(SpriteDesigns& designs) {
  designs["icon_settings"] = Icon(Settings);
  designs["icon_replay"] = Icon(Replay);
  designs["icon_back"] = Icon(Back);
  // Chevron takes a direction besides the painter, so a small function fixes it for each name.
  designs["icon_previous"] = Icon([](SpritePainter& p) { Chevron(p, false); });
  designs["icon_next"] = Icon([](SpritePainter& p) { Chevron(p, true); });
  designs["icon_store"] = Icon(Store);
  designs["icon_challenge"] = Icon(Trophy);
  designs["icon_garage"] = Icon(Garage);
  designs["icon_clock"] = Icon(Clock);
  designs["icon_video"] = Icon(Video);
  designs["icon_hand"] = Icon(Hand);
  designs["badge_plus"] = Icon(Plus);
  // Needs its own box, as the badge is drawn wide and low, up to x 107 and y 49.
  designs["badge_collect"] = Icon(Collect, {110, 52});
  designs["backdrop"] = Icon(Backdrop);
  designs["icon_lock"] = Icon(Lock);
  designs["icon_check"] = Icon(Check);
  designs["icon_close"] = Icon(Close);
  AddRewardIconDesigns(designs);
  AddChallengeIconDesigns(designs);
}

}  // namespace gridlot
