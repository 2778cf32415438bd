// A top view of each car kind facing right, in each skin's colours: body with a darker rim,
// dark glass round a lighter roof, wheels at the sides, head and tail lights; the VIP wears a
// crown, the ambulance a red cross and a light bar, the bus rows of windows; and the skin's
// marks as on the field (a two-tone roof, a siren bar, chrome ends, stripes and a wing, a roof
// sign, an underglow).
// Names: "icons/<skin>/<kind>" (the content's icon names), "previews/<skin>" (the skin's car),
// "icon_ambulance" (the classic ambulance); the environment skins' "previews/day" and "previews/night".
#include <string>

#include "platform/render/ui_sprite_designs.h"

namespace gridlot {

namespace {

using namespace shapes;
using namespace sprite_style;

// Car, Vip and Ambulance share one body size. Bus is the only kind with its own roof layout, and
// Vip and Ambulance add an emblem on the roof.
enum class CarKind { Car, LongCar, Bus, Vip, Ambulance };

// What a skin's ordinary cars carry besides their paint, as on the field.
enum class SkinMark { None, PinkRoof, SirenBar, ChromeTrim, SpoilerStripes, RoofSign, Underglow };

struct CarLook {
  Color body, cabin, accent;
  SkinMark mark = SkinMark::None;
};

struct SkinLook {
  const char* name;
  // Packed 0xRRGGBB values, unpacked with Color::FromHex when the designs are added. The vip and
  // ambulance values take the place of body for those two kinds.
  uint32_t body, cabin, accent, vip, ambulance;
  SkinMark mark;
};

// The shipped skins' first body colour, cabin, accent, VIP and ambulance bodies and marks.
constexpr SkinLook kSkins[] = {
    {"classic", 0xe84a3c, 0x2b3440, 0xfff4d6, 0xd4af37, 0xf8f8f8, SkinMark::None},
    {"candy", 0xff8fb1, 0x3a3050, 0xffffff, 0xd4af37, 0xf8f8f8, SkinMark::PinkRoof},
    {"police", 0x1f3a93, 0x1b2631, 0xe74c3c, 0xd4af37, 0xf8f8f8, SkinMark::SirenBar},
    {"retro", 0xd35400, 0x3e2723, 0xecf0f1, 0xd4af37, 0xf8f8f8, SkinMark::ChromeTrim},
    {"sport", 0xe10600, 0x101418, 0xf2f2f2, 0xc9a227, 0xf8f8f8, SkinMark::SpoilerStripes},
    {"taxi", 0xf7c600, 0x1c1c1c, 0xfff6c2, 0xd4af37, 0xf8f8f8, SkinMark::RoofSign},
    {"neon", 0xff2e97, 0x0b0a1a, 0x39ffea, 0xffe45c, 0xe8f7ff, SkinMark::Underglow},
};

// Free band round the body inside the design box. The wheels reach 3 units past the sides and the
// underglow 4 units all round, so both need it; a larger overhang needs a larger margin.
constexpr float kMargin = 6;

// The body size plus the margin on both sides, so a Car is 112 x 62, a LongCar 152 x 62 and a Bus
// 132 x 90. PaintCar subtracts the margin again, so both must use the same constant.
Vector2 DesignSize(CarKind kind) {
  switch (kind) {
    case CarKind::LongCar: return {140 + 2 * kMargin, 50 + 2 * kMargin};
    case CarKind::Bus: return {120 + 2 * kMargin, 78 + 2 * kMargin};
    default: return {100 + 2 * kMargin, 50 + 2 * kMargin};
  }
}

// Paints from the ground up, each fill covering the earlier ones, so the order of the steps is
// part of the picture. Most measures are fractions of the body's length or width and adapt to the
// kind; the rest are fixed design units.
void PaintCar(SpritePainter& p, CarKind kind, CarLook look) {
  const Vector2 size = DesignSize(kind);
  const float x0 = kMargin, y0 = kMargin, x1 = size.x - kMargin, y1 = size.y - kMargin;
  const float length = x1 - x0, width = y1 - y0;
  const Shape body = RoundedBox(x0, y0, x1, y1, kind == CarKind::Bus ? 0.18f * width : 0.3f * width);
  // Painted before the shadow and the body, so the body covers its middle and the glow shows only
  // as a band round the car.
  if (look.mark == SkinMark::Underglow) p.Fill(Grow(body, 4), Color{look.accent.r, look.accent.g, look.accent.b, 0.75f});
  Drop(p, body, 0.3f, 3, 2.5f);
  const Color tyre = Color::FromHex(0x1e232b);
  // Axles sit a fifth of the length from each end, at x 26 and 86 for a Car. The wheels go down
  // before the body, which hides their inner part and leaves the outer edge showing.
  for (float axle : {x0 + 0.2f * length, x1 - 0.2f * length}) {
    const float half = kind == CarKind::Bus ? 8.0f : 0.085f * length;
    p.Fill(RoundedBox(axle - half, y0 - 3, axle + half, y0 + 6, 3), tyre);
    p.Fill(RoundedBox(axle - half, y1 - 6, axle + half, y1 + 3, 3), tyre);
  }
  Toon(p, body, look.body, Shade(look.body, 0.66f), 2.5f);
  // A gloss that fades out at the car's middle line. Its end colour is the body colour with zero
  // alpha rather than transparent black, so the fade keeps the paint's hue.
  p.FillVertical(Grow(body, -3), Shade(look.body, 1.3f), Color{look.body.r, look.body.g, look.body.b, 0}, y0, y0 + width * 0.5f);

  // Glass, then the roof over it: the windscreen, the rear window and thin side windows stay dark.
  const float glass_from = kind == CarKind::Bus ? 0.05f : kind == CarKind::LongCar ? 0.2f : 0.26f;
  const float glass_to = kind == CarKind::Bus ? 0.9f : kind == CarKind::LongCar ? 0.82f : 0.8f;
  const float inset = kind == CarKind::Bus ? 0.1f : 0.13f;
  // For a Car (x0 6, length 100) the glass runs from 6 + 26 = 32 to 6 + 80 = 86. The roof below is
  // placed from these two edges.
  const float gx0 = x0 + glass_from * length, gx1 = x0 + glass_to * length;
  p.Fill(RoundedBox(gx0, y0 + inset * width, gx1, y1 - inset * width, 0.2f * width), look.cabin);
  // The paint slightly lightened; three of the marks replace it with a fixed colour, so their roof
  // does not follow the skin's body colour.
  Color roof = Shade(look.body, 1.1f);
  if (look.mark == SkinMark::PinkRoof) roof = Color::FromHex(0xff5fa2);
  if (look.mark == SkinMark::SirenBar) roof = Color::FromHex(0xf5f5f5);
  if (look.mark == SkinMark::ChromeTrim) roof = Color::FromHex(0xf3ebd8);
  float roof_from, roof_to;
  if (kind == CarKind::Bus) {
    roof_from = gx0 + 10, roof_to = gx1 - 4;
    p.Fill(RoundedBox(roof_from, y0 + 0.2f * width, roof_to, y1 - 0.2f * width, 5), roof);
    // Five pillars split the roof's length into six equal windows. They cross the whole glass in
    // the roof's colour, so they vanish on the roof and show only over the glass at the sides.
    for (int i = 1; i < 6; ++i) {  // pillars between the side windows
      const float x = roof_from + (roof_to - roof_from) * float(i) / 6.0f;
      p.Fill(RoundedBox(x - 1.5f, y0 + inset * width, x + 1.5f, y1 - inset * width, 0.5f), roof);
    }
    p.Fill(RoundedBox(roof_from + 22, y0 + 0.38f * width, roof_from + 38, y1 - 0.38f * width, 2), Shade(look.body, 0.85f));
  } else {
    // A Car's roof spans 32 + 7 = 39 to 86 - 15 = 71, which leaves 7 units of rear window and 15
    // of windscreen. The wider gap is at the right because the car faces that way.
    roof_from = gx0 + 0.07f * length, roof_to = gx1 - 0.15f * length;
    p.Fill(RoundedBox(roof_from, y0 + 0.18f * width, roof_to, y1 - 0.18f * width, 0.14f * width), roof);
  }
  p.Fill(RoundedBox(roof_to + 2, y0 + inset * width + 3, roof_to + 5, y0 + 0.42f * width, 1.5f),
         Color::FromHex(0xffffff, 0.3f));  // a glint on the windscreen

  // Lights: head lights at the front (right), tail lights at the back.
  const Color accent = kind == CarKind::Ambulance ? Color::FromHex(0xfff4d6) : look.accent;
  // The lamps are mirrored about the middle line. An ambulance has a fixed warm white here, the
  // other kinds the skin's accent.
  p.Fill(RoundedBox(x1 - 5, y0 + 0.12f * width, x1 - 1.5f, y0 + 0.3f * width, 1.5f), accent);
  p.Fill(RoundedBox(x1 - 5, y1 - 0.3f * width, x1 - 1.5f, y1 - 0.12f * width, 1.5f), accent);
  p.Fill(RoundedBox(x0 + 1.5f, y0 + 0.12f * width, x0 + 4, y0 + 0.28f * width, 1.2f), Color::FromHex(0xd32f2f));
  p.Fill(RoundedBox(x0 + 1.5f, y1 - 0.28f * width, x0 + 4, y1 - 0.12f * width, 1.2f), Color::FromHex(0xd32f2f));

  // The centre of the roof, not of the body: 55 for a Car whose body centre is 56. The siren bar,
  // the roof sign, the crown and the cross are all placed from it.
  const float cx = (roof_from + roof_to) * 0.5f, cy = (y0 + y1) * 0.5f;
  switch (look.mark) {
    case SkinMark::SirenBar:
      p.Fill(RoundedBox(cx - 3, y0 + 0.16f * width, cx + 3, cy - 0.5f, 1.5f), Color::FromHex(0x2f7bff));
      p.Fill(RoundedBox(cx - 3, cy + 0.5f, cx + 3, y1 - 0.16f * width, 1.5f), Red());
      break;
    // The bumpers reach 3 units into the body and 1 beyond it. They are painted after the lamps
    // and cover only their outer part, so a strip of each lamp stays visible.
    case SkinMark::ChromeTrim: {
      const Color chrome = Color::FromHex(0xd9dee6);
      p.Fill(RoundedBox(x1 - 3, y0 + 2, x1 + 1, y1 - 2, 1.5f), chrome);
      p.Fill(RoundedBox(x0 - 1, y0 + 2, x0 + 3, y1 - 2, 1.5f), chrome);
      break;
    }
    // Two stripes run from tail to nose over glass and roof. At a width of 50 they lie 5.5 units
    // either side of the middle and are 4.5 thick. The wing comes after them and covers their rear
    // ends.
    case SkinMark::SpoilerStripes:
      for (float side : {-1.0f, 1.0f}) {
        const float y = cy + side * 0.11f * width;
        p.Fill(RoundedBox(x0 + 4, y - 0.045f * width, x1 - 4, y + 0.045f * width, 1), look.accent);
      }
      p.Fill(RoundedBox(x0 - 1, y0 - 1, x0 + 5, y1 + 1, 1.5f), Color::FromHex(0x1a1d22));
      break;
    case SkinMark::RoofSign: {
      const Shape sign = RoundedBox(cx - 5, cy - 0.22f * width, cx + 5, cy + 0.22f * width, 2);
      Toon(p, sign, Color::FromHex(0xfff6c8), Color::FromHex(0x1c1c1c), 1.5f);
      break;
    }
    // PinkRoof and Underglow need nothing here, as the roof colour and the glow were dealt with
    // above.
    default: break;
  }
  if (kind == CarKind::Vip) {
    // With y pointing down, the three tips are the points with the smallest y, the middle one the
    // highest.
    Shape crown = Grow(Polygon({{cx - 10, cy + 7}, {cx - 11, cy - 6}, {cx - 4.5f, cy - 1}, {cx, cy - 9},
                                {cx + 4.5f, cy - 1}, {cx + 11, cy - 6}, {cx + 10, cy + 7}}),
                       1);
    Toon(p, crown, GoldLight(), GoldDark(), 2);
  } else if (kind == CarKind::Ambulance) {
    // The cross sits 2 units behind the roof's centre to make room for the light bar. On this body
    // it ends at 53 + 8 = 61 and the bar starts at 65.
    const float arm = 8, half = 2.8f, mid = cx - 2;
    p.Fill(Union(RoundedBox(mid - arm, cy - half, mid + arm, cy + half, 1), RoundedBox(mid - half, cy - arm, mid + half, cy + arm, 1)),
           Red());
    const float bar = roof_to - 1;
    p.Fill(RoundedBox(bar - 5, y0 + 0.2f * width, bar - 1, cy - 1, 1.5f), Red());
    p.Fill(RoundedBox(bar - 5, cy + 1, bar - 1, y1 - 0.2f * width, 1.5f), Color::FromHex(0x1e88e5));
  }
}

// An environment skin's preview: a lot in its light, a car on it.
void PaintEnvironment(SpritePainter& p, bool night) {
  // The coordinates below assume a box of 100 x 100 with y down, and the tile keeps 4 units free
  // on each side.
  const Shape tile = RoundedBox(4, 4, 96, 96, 16);
  Drop(p, tile, 0.25f, 3, 3);
  p.FillVertical(tile, Color::FromHex(night ? 0x1b2447 : 0x9fd4f0), Color::FromHex(night ? 0x2e3a6b : 0xdcefd2), 4, 96);
  // Cutting the ground with the tile keeps it inside the tile's rounded outline, even if one of
  // the two boxes is changed.
  p.Fill(Intersect(RoundedBox(4, 58, 96, 96, 16), tile), Color::FromHex(night ? 0x2f5d3a : 0x8ccb6a));
  // The lot is 64 units wide at the back and 84 at the front, which makes it look as if it
  // recedes.
  p.Fill(Grow(Polygon({{18, 62}, {82, 62}, {92, 90}, {8, 90}}), 1), Color::FromHex(night ? 0x6b7280 : 0xc9cdd2));
  p.Fill(Capsule({30, 76}, {70, 76}, 1.5f), Color::FromHex(0xf4f6f8, night ? 0.5f : 1.0f));
  if (night) {
    // The smaller circle, shifted up and to the right, bites into the larger one and leaves a
    // crescent.
    p.Fill(Subtract(Circle({70, 26}, 13), Circle({76, 21}, 11)), Color::FromHex(0xfff1b8));
    for (Vector2 star : {Vector2{24, 20}, Vector2{40, 34}, Vector2{52, 14}}) p.Fill(Circle(star, 2), Color::White());
  } else {
    p.Fill(Circle({72, 26}, 12), Color::FromHex(0xffd54f));
    p.Fill(Outline(Circle({72, 26}, 17), 1.8f), Color::FromHex(0xffd54f, 0.6f));
  }
  // The car comes last and covers the middle of the lot's marking, so only the marking's two ends
  // show.
  p.Fill(RoundedBox(36, 64, 64, 78, 5), Red());
  p.Fill(RoundedBox(42, 66, 56, 76, 3), Color::FromHex(0x2b3440));
}

SpriteDesign CarIcon(CarKind kind, CarLook look) {
  SpriteDesign design;
  design.kind = SpriteDesign::Kind::Icon;
  design.icon.size = DesignSize(kind);
  // Captured by value, because the stored function outlives this call's parameters.
  design.icon.draw = [kind, look](SpritePainter& p) { PaintCar(p, kind, look); };
  return design;
}

}  // namespace

// Registers 45 names: seven skins with five kinds each, one preview per skin, the classic
// ambulance under its own name, and day and night.
void AddCarIconDesigns(SpriteDesigns& designs) {
  const std::pair<const char*, CarKind> kinds[] = {
      {"car1x2", CarKind::Car}, {"car1x3", CarKind::LongCar}, {"bus2x3", CarKind::Bus},
      {"vip1x2", CarKind::Vip}, {"ambulance1x2", CarKind::Ambulance},
  };
  for (const SkinLook& skin : kSkins) {
    for (const auto& [kind_name, kind] : kinds) {
      const uint32_t body = kind == CarKind::Vip ? skin.vip : kind == CarKind::Ambulance ? skin.ambulance : skin.body;
      const bool ordinary = kind == CarKind::Car || kind == CarKind::LongCar || kind == CarKind::Bus;
      // A VIP or an ambulance drops the skin's mark, since roof marks would collide with the crown
      // or the cross. Underglow stays because it lies beneath the body: a neon VIP glows, a taxi
      // VIP has no sign.
      const SkinMark mark = ordinary || skin.mark == SkinMark::Underglow ? skin.mark : SkinMark::None;
      const CarLook look{Color::FromHex(body), Color::FromHex(skin.cabin), Color::FromHex(skin.accent), mark};
      designs[std::string("icons/") + skin.name + "/" + kind_name] = CarIcon(kind, look);
    }
    // Copies the design just stored, so it has to follow the inner loop that fills in car1x2.
    designs[std::string("previews/") + skin.name] = designs[std::string("icons/") + skin.name + "/car1x2"];
  }
  designs["icon_ambulance"] = designs["icons/classic/ambulance1x2"];
  for (bool night : {false, true}) {
    SpriteDesign preview;
    preview.kind = SpriteDesign::Kind::Icon;
    // The size is left at the design's default, while the car icons set theirs; night is captured
    // by value because the loop variable ends before the function is used.
    preview.icon.draw = [night](SpritePainter& p) { PaintEnvironment(p, night); };
    designs[night ? "previews/night" : "previews/day"] = preview;
  }
}

}  // namespace gridlot
