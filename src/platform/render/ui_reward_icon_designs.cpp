// Icons of things the player counts, earns and spends, in a 100 x 100 design box (y down):
// cartoon shapes with a darker rim, a top light and a soft shadow.
#include <cmath>

#include "platform/render/ui_sprite_designs.h"

namespace gridlot {

namespace {

using namespace shapes;
using namespace sprite_style;

// Stores the painting function for later; nothing is painted here. The design keeps its default
// size, from which UiImageDrawer takes the aspect.
SpriteDesign Icon(std::function<void(SpritePainter&)> draw) {
  SpriteDesign design;
  design.kind = SpriteDesign::Kind::Icon;
  design.icon.draw = std::move(draw);
  return design;
}

// Layers go from back to front, as in the other icons: shadow, rim and body, light, glint. A layer
// moved earlier would be covered.
void StarIcon(SpritePainter& p) {
  Shape star = Grow(Star({50, 55}, 40, 18, 5), 5);
  Drop(p, star, 0.25f, 3, 3);
  Toon(p, star, Gold(), GoldDark(), 4);
  // The lower colour has alpha 0, so the light fades into the body instead of ending in a line.
  p.FillVertical(Grow(Star({50, 55}, 33, 14, 5), 3), GoldLight(), Color::FromHex(0xffc107, 0.0f), 18, 62);
  p.Fill(Capsule({36, 40}, {40, 35}, 3), Color::FromHex(0xffffff, 0.75f));
}

void Coin(SpritePainter& p) {
  const Shape coin = Circle({50, 50}, 40);
  Drop(p, coin, 0.25f, 3, 3);
  Toon(p, coin, Gold(), GoldDark(), 4);
  // Fades to the same gold as the face, so no transparency is needed. The radius of 36 leaves a
  // plain ring 4 wide inside the rim.
  p.FillVertical(Circle({50, 50}, 36), GoldLight(), Gold(), 14, 60);
  p.Fill(Outline(Circle({50, 50}, 28), 2.5f), Color::FromHex(0xd98b00, 0.7f));
  p.Fill(Grow(Star({50, 52}, 15, 7, 5), 1.5f), GoldDark());
  p.Fill(Arc({50, 50}, 32, 2.5f, 110, 160), Color::FromHex(0xffffff, 0.7f));
}

// A 44 x 44 square turned on its corner gives the point, and two circles of radius 22, half its
// side, give the lobes. Their centres lie 15.5 either side of x = 50, close to 22 x sin 45
// degrees, so they sit over the middles of the upper sides.
Shape HeartShape() {
  Shape square = Rotated(RoundedBox(28, 26, 72, 70, 3), {50, 48}, 45);
  return Union(square, Union(Circle({34.5f, 37.5f}, 22), Circle({65.5f, 37.5f}, 22)));
}

void Heart(SpritePainter& p) {
  const Shape heart = Moved(HeartShape(), {0, 2});
  Drop(p, heart, 0.25f, 3, 3);
  Toon(p, heart, Red(), RedDark(), 4);
  // Moved 1 down where the body is moved 2, so the light sits slightly higher than the heart it is
  // shrunk from.
  p.FillVertical(Moved(Grow(HeartShape(), -6), {0, 1}), Color::FromHex(0xff7a6e), Color::FromHex(0xe53935, 0), 14, 60);
  p.Fill(Capsule({30, 34}, {36, 28}, 4), Color::FromHex(0xffffff, 0.7f));
}

void Hint(SpritePainter& p) {
  Shape glass = Union(Circle({50, 39}, 27), Grow(Polygon({{36, 54}, {64, 54}, {59, 69}, {41, 69}}), 2));
  Shape base = RoundedBox(38, 69, 62, 85, 4);
  // One shadow for the joined shape, so glass and base do not darken each other where they meet.
  Drop(p, Union(glass, base), 0.25f, 3, 3);
  Toon(p, glass, Color::FromHex(0xffd54f), Color::FromHex(0xd98b00), 4);
  p.Fill(Circle({50, 38}, 17), Color::FromHex(0xfff6c2, 0.85f));
  p.Fill(Arc({50, 44}, 7, 2.2f, 200, 340), Color::FromHex(0xf57c00));
  p.Fill(Capsule({43, 52}, {45, 66}, 1.8f), Color::FromHex(0xf57c00));
  p.Fill(Capsule({57, 52}, {55, 66}, 1.8f), Color::FromHex(0xf57c00));
  // Painted after the glass and the two wires, so the base covers the glass's lower rim and the
  // wires' ends.
  Toon(p, base, Color::FromHex(0x90a4ae), Color::FromHex(0x546e7a), 3);
  p.Fill(Capsule({41, 75}, {59, 75}, 1.6f), Color::FromHex(0x546e7a));
  p.Fill(Capsule({41, 80}, {59, 80}, 1.6f), Color::FromHex(0x546e7a));
  p.Fill(RoundedBox(44, 85, 56, 92, 3), Color::FromHex(0x546e7a));
  p.Fill(Capsule({36, 30}, {41, 23}, 3.5f), Color::FromHex(0xffffff, 0.85f));
}

void DestroyCar(SpritePainter& p) {
  // A burst where the hammer lands, the hammer over it.
  p.Fill(Grow(Star({34, 70}, 27, 15, 9, 10), 2), Color::FromHex(0xff7043));
  p.Fill(Grow(Star({34, 70}, 17, 9, 9, 30), 1.5f), Color::FromHex(0xffd54f));
  // Head, handle and highlight are laid out upright and turned 35 degrees about this one point; a
  // different pivot for one would pull the hammer apart.
  const Vector2 pivot{58, 44};
  Shape head = Rotated(RoundedBox(34, 12, 84, 36, 7), pivot, 35);
  Shape handle = Rotated(Capsule({59, 34}, {59, 84}, 6.5f), pivot, 35);
  Drop(p, Union(head, handle), 0.3f, 3, 3);
  // The handle comes first because its top reaches under the head, which then hides it.
  Toon(p, handle, Color::FromHex(0xd08a3e), Color::FromHex(0x7a4416), 3.5f);
  Toon(p, head, Color::FromHex(0x90a4ae), Color::FromHex(0x455a64), 4);
  p.Fill(Rotated(RoundedBox(38, 15, 80, 21, 3), pivot, 35), Color::FromHex(0xffffff, 0.5f));
}

void Chest(SpritePainter& p) {
  Shape lid = RoundedBox(12, 20, 88, 50, 13);
  Shape body = RoundedBox(12, 46, 88, 88, 6);
  const Color edge = Color::FromHex(0x5d2e0c);
  Drop(p, Union(lid, body), 0.3f, 3, 3);
  // The rim grows from lid and body joined, so no rim line runs between them. They overlap from y
  // 46 to 50, and the lid is painted last.
  p.Fill(Grow(Union(lid, body), 4), edge);
  p.FillVertical(body, Color::FromHex(0xc06a22), Color::FromHex(0x94490f), 46, 88);
  p.FillVertical(lid, Color::FromHex(0xd9873a), Color::FromHex(0xaa5a1c), 20, 50);
  for (float x : {23.0f, 67.0f}) {
    p.Fill(RoundedBox(x, 20, x + 10, 88, 2), Gold());
    p.Fill(RoundedBox(x + 2, 22, x + 4, 86, 1), GoldLight());
  }
  // Painted over the metal bands so the seam crosses them, and down to y 51 so it hides the lid's
  // lower edge at 50. The lock follows, on top of the seam.
  p.Fill(RoundedBox(12, 46, 88, 51, 0), edge);
  Toon(p, RoundedBox(41, 39, 59, 61, 4), Gold(), GoldDark(), 2);
  p.Fill(Circle({50, 48}, 3.4f), edge);
  p.Fill(RoundedBox(48.4f, 48, 51.6f, 56, 1), edge);
}

void OutOfMoves(SpritePainter& p) {
  Drop(p, Circle({50, 50}, 44), 0.25f, 3, 3);
  p.Fill(Circle({50, 50}, 44), Color::White());
  p.Fill(Union(RoundedBox(20, 43, 62, 57, 7), Grow(Polygon({{56, 30}, {82, 50}, {56, 70}}), 3)), Ink());
  p.Fill(Outline(Circle({50, 50}, 37), 6), Red());
  // The bar's ends are 26 away from the centre on each axis, about 36.8 along the diagonal, so
  // they meet the ring of radius 37.
  p.Fill(Capsule({24, 76}, {76, 24}, 6), Red());
}

void Robot(SpritePainter& p) {
  const Color steel = Color::FromHex(0x9fb3c8), steel_dark = Color::FromHex(0x4f6479);
  Shape head = RoundedBox(21, 30, 79, 80, 15);
  Shape ears = Union(RoundedBox(12, 45, 23, 65, 4), RoundedBox(77, 45, 88, 65, 4));
  Shape antenna = Capsule({50, 31}, {50, 17}, 3);
  Drop(p, Union(head, ears), 0.25f, 3, 3);
  // Antenna and ears are painted before the head and run 1 to 2 units into it, so the head covers
  // their inner ends and no gap shows.
  Toon(p, antenna, steel_dark, steel_dark, 0.5f);
  Toon(p, Circle({50, 13}, 6.5f), Red(), RedDark(), 2.5f);
  Toon(p, ears, steel_dark, Color::FromHex(0x34495e), 3);
  Toon(p, head, steel, steel_dark, 4);
  p.FillVertical(RoundedBox(26, 34, 74, 56, 12), Color::FromHex(0xffffff, 0.35f), Color::FromHex(0xffffff, 0.0f), 34, 56);
  for (float x : {38.0f, 62.0f}) {
    p.Fill(Circle({x, 52}, 10), Color::White());
    // Pupil and glint are shifted the same way in both eyes, not mirrored, so the eyes look in one
    // direction.
    p.Fill(Circle({x + 1, 53}, 5.5f), Ink());
    p.Fill(Circle({x + 2.5f, 51}, 1.8f), Color::White());
  }
  p.Fill(RoundedBox(36, 65, 64, 73, 3), Color::FromHex(0x2b3440));
  for (float x : {43.0f, 50.0f, 57.0f}) p.Fill(RoundedBox(x - 0.9f, 66, x + 0.9f, 72, 0.5f), steel);
}

void CarPiece(SpritePainter& p) {
  Shape piece = Union(Union(RoundedBox(20, 30, 72, 82, 6), Circle({46, 27}, 11)), Circle({75, 56}, 11));
  // The notch is cut before anything is painted, so shadow, rim and light all follow the finished
  // outline.
  piece = Subtract(piece, Circle({20, 56}, 9));
  Drop(p, piece, 0.25f, 3, 3);
  Toon(p, piece, Color::FromHex(0xff8a3d), Color::FromHex(0xb8500f), 4);
  p.FillVertical(Grow(piece, -5), Color::FromHex(0xffb27a), Color::FromHex(0xff8a3d, 0), 18, 60);
}

}  // namespace

// The second set of names holds copies, so the originals have to be assigned first, and a later
// change to one name does not reach the other.
void AddRewardIconDesigns(SpriteDesigns& designs) {
  designs["icon_star"] = Icon(StarIcon);
  designs["icon_coin"] = Icon(Coin);
  designs["icon_heart"] = Icon(Heart);
  designs["icon_hint"] = Icon(Hint);
  designs["icon_destroy_car"] = Icon(DestroyCar);
  designs["icon_chest"] = Icon(Chest);
  designs["icon_out_of_moves"] = Icon(OutOfMoves);
  designs["icon_robot"] = Icon(Robot);
  designs["icon_car_piece"] = Icon(CarPiece);
  // The content's names for the same pictures.
  designs["icons/coin"] = designs["icon_coin"];
  designs["icons/hint"] = designs["icon_hint"];
  designs["icons/destroy_car"] = designs["icon_destroy_car"];
  designs["icons/car_piece"] = designs["icon_car_piece"];
  designs["icons/star"] = designs["icon_star"];
}

}  // namespace gridlot
