/*
 * Assembles a car's scene objects: body, details, contact shadow and exhaust. The meshes come from
 * a cache keyed by shape and fixed colours, which on a miss builds the full and the coarse pair
 * from one CarFrame. The body mesh is white and tinted by a material made for that car, so cars of
 * one shape share geometry yet differ in colour. Details carry their colours in the vertices and
 * are merged into a single mesh.
 */
#include "scenes/visuals/car_visual.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "scenes/visuals/car_coarse_model.h"
#include "scenes/visuals/car_frame.h"
#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

using namespace car_frame;

constexpr int kRoundSegments = 2;  // per quarter round of the roof; the body takes one more
constexpr int kWheelSides = 12;

// The roof over the glass, a little wider than the cabin's top.
Mesh RoofMesh(const CarFrame& f, Color color) {
  const Vector2 top = CabinTop(f);
  Mesh roof;
  // Same size and place as the coarse roof, with its top at cabinTop + 0.055; the marks laid on
  // the roof below count on that height.
  roof.Append(Mesh::RoundedBox({top.x + 0.04f, 0.07f, top.y + 0.04f}, 0.035f, kRoundSegments, color),
              Vector3{0, f.cabinTop + 0.02f, f.cabinCentre});
  return roof;
}

Mesh PaintMesh(const CarFrame& f, const CarModel& model) {
  Mesh paint;
  const float radius = BodyRadius(f, model);
  paint.Append(Mesh::RoundedBox({f.width, f.bodyHeight, f.length}, radius, kRoundSegments + 1),
               Vector3{0, kClearance + f.bodyHeight / 2, 0});
  // A roof without its own colour goes into the tinted mesh in white and so follows the body;
  // otherwise DetailMesh adds it in roofColor.
  if (!HasTwoToneRoof(model)) paint.Append(RoofMesh(f, Color::White()));
  return paint;
}

void AddWheels(Mesh& details, const CarFrame& f, Vector2Int size) {
  const Mesh tyre = Mesh::Cylinder(f.wheelRadius, 0.14f, kWheelSides, kTyre, Shading::Flat);
  const Mesh hub = Mesh::Cylinder(f.wheelRadius * 0.5f, 0.02f, 8, kHub, Shading::Flat);
  const Quaternion sideways = Quaternion::Euler(0, 0, 90);
  // The tyre is 0.14 wide and centred 0.05 inside the flank, so it shows 0.02 outside the body.
  const float x = f.width / 2 - 0.05f;
  const float z = WheelZ(f, size);
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      details.Append(tyre, Vector3{side * x, f.wheelRadius, end * z}, sideways);
      // The hub's centre lies on the tyre's outer face: half of its 0.02 thickness is sunk and
      // half stands proud.
      details.Append(hub, Vector3{side * (x + 0.07f), f.wheelRadius, end * z}, sideways);
    }
  }
}

void AddLights(Mesh& details, const CarFrame& f) {
  const float y = LampY(f);
  const float front = f.length / 2, x = LampX(f);
  const Mesh headlight = Mesh::Box({0.16f, 0.09f, 0.05f}, kHeadlight);
  const Mesh tail = Mesh::Box({0.14f, 0.07f, 0.04f}, kTailLight);
  // The camera looks down on the cars: the lamps also show on the top edge of the body, so the
  // heading reads from above (bright pair ahead, red pair behind).
  const Mesh headlightTop = Mesh::RoundedBox({0.2f, 0.03f, 0.1f}, 0.012f, 1, kHeadlight);
  const Mesh tailTop = Mesh::RoundedBox({0.17f, 0.03f, 0.08f}, 0.012f, 1, kTailLight);
  for (float side : {-1.0f, 1.0f}) {
    // Centred almost on the front face, so the 0.05 deep box is partly buried and stands out by
    // 0.03.
    details.Append(headlight, Vector3{side * x, y, front + 0.005f});
    details.Append(tail, Vector3{side * x, y, -front - 0.005f});
    // Sunk 0.01 into the body and 0.02 above it. The offsets along the car match those of the
    // coarse lamps, so the lamps don't jump when the model switches.
    details.Append(headlightTop, Vector3{side * x, f.bodyTop + 0.005f, front - 0.065f});
    details.Append(tailTop, Vector3{side * x, f.bodyTop + 0.005f, -front + 0.055f});
  }
  // Bumpers in a dark trim, inside the body's outline.
  const Mesh bumper = Mesh::Box({f.width * 0.9f, 0.08f, 0.05f}, kBumper);
  details.Append(bumper, Vector3{0, kClearance + 0.06f, front - 0.02f});
  details.Append(bumper, Vector3{0, kClearance + 0.06f, -front + 0.02f});
}

// A bus: a row of dark windows down each side and across both ends, a roof hatch.
void AddBusWindows(Mesh& details, const CarFrame& f, const CarModel& model) {
  const float y = kClearance + f.bodyHeight * 0.68f, h = f.bodyHeight * 0.34f;
  // The same pane count and spacing as in the coarse model. For a length of 3.8 there are 6 panes,
  // with the first centred at -1.9 + 0.15 + 0.29 = -1.46.
  const int panes = std::max(2, int(f.length / 0.55f));
  const float span = (f.length - 0.3f) / float(panes);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < panes; ++i) {
      const float z = -f.length / 2 + 0.15f + span * (float(i) + 0.5f);
      details.Append(Mesh::Box({0.02f, h, span * 0.8f}, model.cabinColor), Vector3{side * (f.width / 2 + 0.005f), y, z});
    }
  }
  details.Append(Mesh::Box({f.width * 0.8f, h * 1.2f, 0.02f}, model.cabinColor), Vector3{0, y, f.length / 2 + 0.005f});
  details.Append(Mesh::Box({f.width * 0.7f, h, 0.02f}, model.cabinColor), Vector3{0, y, -f.length / 2 - 0.005f});
  // The hatch's foot is at cabinTop + 0.035, inside the roof, and it rises 0.03 above the roof's
  // surface.
  details.Append(Mesh::RoundedBox({f.width * 0.35f, 0.05f, 0.45f}, 0.02f, 1, kHatch),
                 Vector3{0, f.cabinTop + 0.06f, -f.length * 0.2f});
}

void AddCrown(Mesh& details, const CarFrame& f) {
  // Two dark racing stripes down the body set the VIP apart from a yellow car at a glance.
  const float stripe_x = f.width * 0.16f;
  for (float side : {-1.0f, 1.0f}) {
    // A thin box 0.012 high, of which 0.010 shows above the body; the rest is sunk so that the
    // stripe has no gap under it.
    details.Append(Mesh::Box({0.07f, 0.012f, f.length * 0.96f}, kStripe), Vector3{side * stripe_x, f.bodyTop + 0.004f, 0});
    details.Append(Mesh::Box({0.07f, 0.012f, CabinTop(f).y}, kStripe),
                   Vector3{side * stripe_x, f.cabinTop + 0.06f, f.cabinCentre});
  }
  const float base = f.cabinTop + 0.06f;
  // Grows with the car's width up to 0.3, so the crown stays on a narrow roof.
  const float radius = std::min(0.3f, f.width * 0.36f);
  details.Append(Mesh::Cylinder(radius, 0.14f, 14, kCrownGold, Shading::Flat), Vector3{0, base + 0.07f, f.cabinCentre});
  // Slightly wider than the gold band, so the red ring lies outside it instead of hiding within.
  details.Append(Mesh::Cylinder(radius * 1.04f, 0.04f, 14, kCrownGem, Shading::Flat), Vector3{0, base + 0.06f, f.cabinCentre});
  for (int i = 0; i < 5; ++i) {
    const float angle = 2 * Mathf::PI * float(i) / 5;
    // Spikes stand every 72 degrees at 80 percent of the radius. The height is the band's 0.14
    // plus 0.11, which is 0.01 less than half a spike, so each foot is set into the band.
    const Vector3 at{std::cos(angle) * radius * 0.8f, base + 0.14f + 0.11f, f.cabinCentre + std::sin(angle) * radius * 0.8f};
    details.Append(Mesh::Cone(0.09f, 0.0f, 0.24f, 6, kCrownGold, Shading::Flat), at);
    details.Append(Mesh::Sphere(0.045f, 4, 6, kCrownGem, Shading::Flat), at + Vector3{0, 0.13f, 0});
  }
}

void AddAmbulanceMarks(Mesh& details, const CarFrame& f, const CarModel& model) {
  // A red cross on the roof and on both sides, a red stripe along the sides, a light bar.
  const float roof = f.cabinTop + 0.06f;
  // The roof's top is at cabinTop + 0.055 and this 0.012 thick bar is centred at 0.06, so it is
  // embedded by 0.001 and the remainder shows.
  details.Append(Mesh::Box({0.32f, 0.012f, 0.1f}, kCrossRed), Vector3{0, roof, f.cabinCentre - 0.02f});
  details.Append(Mesh::Box({0.1f, 0.012f, 0.32f}, kCrossRed), Vector3{0, roof, f.cabinCentre - 0.02f});
  const float side_y = kClearance + f.bodyHeight * 0.55f, side_z = -f.length * 0.22f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (f.width / 2 + 0.004f);
    details.Append(Mesh::Box({0.012f, 0.22f, 0.07f}, kCrossRed), Vector3{x, side_y, side_z});
    details.Append(Mesh::Box({0.012f, 0.07f, 0.22f}, kCrossRed), Vector3{x, side_y, side_z});
    details.Append(Mesh::Box({0.012f, 0.05f, f.length * 0.9f}, model.accentColor), Vector3{x, kClearance + 0.1f, 0});
  }
  // Near the front end of the cabin, clear of the cross, which is centred on the roof.
  const float bar_z = f.cabinCentre + f.cabinLength / 2 - 0.08f;
  details.Append(Mesh::RoundedBox({f.width * 0.55f, 0.05f, 0.1f}, 0.02f, 1, kLightBarBase), Vector3{0, roof + 0.02f, bar_z});
  // Lamps start 0.01 below the top of the base bar, so they look mounted on it and not hovering.
  details.Append(Mesh::RoundedBox({f.width * 0.24f, 0.07f, 0.09f}, 0.03f, 2, kCrossRed), Vector3{-f.width * 0.14f, roof + 0.07f, bar_z});
  details.Append(Mesh::RoundedBox({f.width * 0.24f, 0.07f, 0.09f}, 0.03f, 2, kSirenBlue), Vector3{f.width * 0.14f, roof + 0.07f, bar_z});
}

void AddSirenBar(Mesh& details, const CarFrame& f) {
  const float roof = f.cabinTop + 0.06f;
  details.Append(Mesh::RoundedBox({f.width * 0.7f, 0.05f, 0.14f}, 0.02f, 1, kSirenBase),
                 Vector3{0, roof + 0.02f, f.cabinCentre});
  // The two lamps are centred 0.18 widths off the middle and each is 0.32 widths wide, which
  // leaves a gap of 0.04 widths between them.
  details.Append(Mesh::RoundedBox({f.width * 0.32f, 0.09f, 0.12f}, 0.035f, 2, kSirenBlue),
                 Vector3{-f.width * 0.18f, roof + 0.08f, f.cabinCentre});
  details.Append(Mesh::RoundedBox({f.width * 0.32f, 0.09f, 0.12f}, 0.035f, 2, kCrossRed),
                 Vector3{f.width * 0.18f, roof + 0.08f, f.cabinCentre});
}

void AddRoofSign(Mesh& details, const CarFrame& f) {
  const float roof = f.cabinTop + 0.06f;
  details.Append(Mesh::Box({f.width * 0.5f, 0.04f, 0.2f}, kChequerDark), Vector3{0, roof + 0.02f, f.cabinCentre});
  details.Append(Mesh::TaperedBox({f.width * 0.46f, 0.18f}, {f.width * 0.4f, 0.12f}, 0.1f, kSignLight),
                 Vector3{0, roof + 0.09f, f.cabinCentre});
  // A chequered band along both sides, two rows of alternating squares.
  const float square = 0.09f, y = kClearance + f.bodyHeight * 0.62f;
  // Two squares fewer than fit, so the band ends short of the body's corners, and never under
  // four. A length of 1.84 holds 20, so count is 18.
  const int count = std::max(4, int(f.length / square) - 2);
  // Centres the row on the car: 18 squares run from -0.765 to 0.765.
  const float start = -square * float(count - 1) / 2;
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < count; ++i) {
      for (int row = 0; row < 2; ++row) {
        // Draws a square only where column plus row is even, which shifts the second row by one
        // place; the body colour fills the skipped squares.
        if ((i + row) % 2 != 0) continue;
        details.Append(Mesh::Box({0.012f, square, square}, kChequerDark),
                       Vector3{float(side) * (f.width / 2 + 0.004f), y + (float(row) - 0.5f) * square, start + float(i) * square});
      }
    }
  }
}

void AddSpoilerAndStripes(Mesh& details, const CarFrame& f, const CarModel& model) {
  const float back = -f.length / 2 + 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    // Post tops are at bodyTop + 0.16 and the wing's underside at 0.155, so the wing rests on them
    // without a gap.
    details.Append(Mesh::Box({0.05f, 0.16f, 0.07f}, kSpoilerBlack),
                   Vector3{side * f.width * 0.3f, f.bodyTop + 0.08f, back});
    // Twin stripes from bonnet to boot over the roof.
    const float x = side * f.width * 0.11f;
    details.Append(Mesh::Box({f.width * 0.09f, 0.012f, f.length * 0.96f}, model.accentColor),
                   Vector3{x, f.bodyTop + 0.004f, 0});
    const Vector2 top = CabinTop(f);
    // The roof piece has the roof's full length, overhang included, and sits a little higher than
    // the crown's stripes do.
    details.Append(Mesh::Box({f.width * 0.09f, 0.012f, top.y + 0.04f}, model.accentColor),
                   Vector3{x, f.cabinTop + 0.062f, f.cabinCentre});
  }
  details.Append(Mesh::RoundedBox({f.width * 1.02f, 0.05f, 0.24f}, 0.02f, 1, kSpoilerBlack),
                 Vector3{0, f.bodyTop + 0.18f, back - 0.02f});
}

void AddUnderglow(Mesh& details, const CarFrame& f, const CarModel& model) {
  // The slab spans heights 0.005 to 0.025, so its top covers the contact shadow at 0.01. Its 0.07
  // margin is the glowing rim seen around the car.
  details.Append(Mesh::RoundedBox({f.width + 0.14f, 0.02f, f.length + 0.14f}, 0.07f, 2, model.accentColor),
                 Vector3{0, 0.015f, 0});
  for (float side : {-1.0f, 1.0f})
    details.Append(Mesh::Box({0.02f, 0.035f, f.length * 0.9f}, model.accentColor),
                   Vector3{side * (f.width / 2 + 0.006f), kClearance + 0.05f, 0});
}

void AddChromeTrim(Mesh& details, const CarFrame& f) {
  const float front = f.length / 2;
  // Wider and taller than the dark bumper that AddLights has already placed, and standing out 0.07
  // against its 0.005, so it hides that one and no flag is needed to leave it out.
  const Mesh bumper = Mesh::RoundedBox({f.width * 1.02f, 0.12f, 0.1f}, 0.04f, 2, kChrome);
  details.Append(bumper, Vector3{0, kClearance + 0.05f, front + 0.02f});
  details.Append(bumper, Vector3{0, kClearance + 0.05f, -front - 0.02f});
  const Mesh lamp = Mesh::Cylinder(0.075f, 0.04f, 12, kHeadlight, Shading::Flat);
  // Lays the cylinder's axis along the car, so that its round end faces ahead.
  const Quaternion facing = Quaternion::Euler(90, 0, 0);
  for (float side : {-1.0f, 1.0f})
    details.Append(lamp, Vector3{side * f.width * 0.32f, kClearance + f.bodyHeight * 0.7f, front + 0.01f}, facing);
}

// Follows the same steps and conditions as CoarseDetailMesh. A new mark has to be added to both,
// or it vanishes when the renderer switches models, and its flag must also go into the cache key
// in CarMeshes.
Mesh DetailMesh(const CarFrame& f, const CarModel& model, Vector2Int size) {
  Mesh details;
  if (HasTwoToneRoof(model)) details.Append(RoofMesh(f, model.roofColor));
  // The foot goes 0.02 into the body while the top stays at cabinTop, where the roof closes over
  // it.
  details.Append(Mesh::TaperedBox(CabinBottom(f), CabinTop(f), f.cabinHeight + 0.02f, model.cabinColor),
                 Vector3{0, f.bodyTop + f.cabinHeight / 2 - 0.01f, f.cabinCentre});
  AddWheels(details, f, size);
  AddLights(details, f);
  if (size.x >= 2) AddBusWindows(details, f, model);
  if (model.hasCrown) AddCrown(details, f);
  if (model.hasCross || model.hasLightBar) AddAmbulanceMarks(details, f, model);
  if (model.hasSirenBar) AddSirenBar(details, f);
  if (model.hasRoofSign) AddRoofSign(details, f);
  if (model.hasSpoiler) AddSpoilerAndStripes(details, f, model);
  if (model.hasUnderglow) AddUnderglow(details, f, model);
  if (model.hasChromeTrim) AddChromeTrim(details, f);
  return details;
}

// Meshes depend on the shape and the fixed colours, never on the body colour.
using CarMeshKey = std::tuple<int, int, float, float, float, float, float, uint32_t, uint32_t, uint32_t, uint32_t, float>;

uint32_t Packed(Color c) {
  // Clamping keeps a channel from spilling into its neighbour's bits, and adding 0.5 rounds to the
  // nearest step: 0.5 becomes 128. Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFF8000FF.
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// One cache entry: both detail levels of one shape, built and kept together.
struct CarMeshSet {
  SharedMesh paint, details;        // full detail
  SharedMesh coarsePaint, coarseDetails;
};

CarMeshSet CarMeshes(const CarModel& model, Vector2Int size) {
  // Entries stay for the life of the program, so a shape is built once and later cars of it reuse
  // the meshes.
  static std::map<CarMeshKey, CarMeshSet> cache;
  // One bit per mark: a model with only a crown and a roof sign gives 1 + 16 = 17.
  const uint32_t marks = uint32_t(model.hasCrown) | uint32_t(model.hasCross) << 1 | uint32_t(model.hasLightBar) << 2 |
                        uint32_t(model.hasSirenBar) << 3 | uint32_t(model.hasRoofSign) << 4 |
                        uint32_t(model.hasSpoiler) << 5 | uint32_t(model.hasUnderglow) << 6 |
                        uint32_t(model.hasChromeTrim) << 7;
  // Each model value that the mesh builders or FrameFor read must be in this key. One left out
  // would give a car the meshes of another model that differs only in that value. The body palette
  // stays out on purpose, since the body mesh is white.
  const CarMeshKey key{size.x, size.y, model.bodyHeight, model.cabinHeight, model.cabinLength, model.cabinShift,
                       model.inset, marks, Packed(model.cabinColor), Packed(model.accentColor), Packed(model.roofColor),
                       model.bodyRoundness};
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  const CarFrame frame = FrameFor(model, size);
  CarMeshSet meshes{Share(PaintMesh(frame, model)), Share(DetailMesh(frame, model, size)),
                    Share(CoarsePaintMesh(frame, model)), Share(CoarseDetailMesh(frame, model, size))};
  cache.emplace(key, meshes);
  return meshes;
}

}  // namespace

void CarVisual::SetBodyColor(Color color) const {
  // Changes only this car's material; a visual without a body is left alone.
  if (body) body->material()->SetColor(color);
}

CarVisual BuildCarVisual(Transform* parent, const CarModel& model, Color body_color, Vector2Int size) {
  const CarMeshSet meshes = CarMeshes(model, size);
  CarVisual visual;
  visual.root = GameObject::Create("CarVisual", parent);
  // The meshes are shared but this material is made anew for each car, which is what lets CarPaint
  // and SetBodyColor recolour one car without touching others of the same shape.
  visual.body = visual_parts::AddMeshChild(&visual.root->transform(), "Body", meshes.paint,
                                           MakeMaterial(ShaderKind::Lit, body_color), visual_parts::CastsShadow::Yes);
  visual.details = visual_parts::AddMeshChild(&visual.root->transform(), "Details", meshes.details,
                                              visual_parts::VertexColorMaterial());
  // Body and details switch at the same cell size, so a car shows one model or the other.
  visual_parts::UseLowDetailMesh(visual.body, meshes.coarsePaint);
  visual_parts::UseLowDetailMesh(visual.details, meshes.coarseDetails);
  // Worked out again because the cache returns meshes only; the same inputs give the same measures
  // that the meshes were built from.
  const CarFrame frame = FrameFor(model, size);
  // A soft dark spot under the body grounds the car (it sits on its wheels, clear of the lot).
  static const SharedMesh shadowPlane = Share(Mesh::Plane(1, 1));
  // Created on the first call and then shared by all cars, so changing it later would change the
  // shadow under each of them.
  static const SharedMaterial shadowMaterial = [] {
    SharedMaterial material = MakeMaterial(ShaderKind::ShadowBlob, Color::FromHex(0x0A0E1A, 0.6f));
    material->SetFloat("_Softness", 0.22f);
    return material;
  }();
  MeshRenderer* shadow = visual_parts::AddMeshChild(&visual.root->transform(), "ContactShadow", shadowPlane, shadowMaterial);
  // Just above the ground, to keep the two surfaces from fighting in the depth buffer.
  shadow->transform()->SetLocalPosition({0, 0.01f, 0});
  // The plane is one unit square, so the scale is its size: a body 0.84 wide gets a shadow 1.14
  // wide, 0.15 beyond each side.
  shadow->transform()->SetLocalScale({frame.width + 0.3f, 1, frame.length + 0.3f});
  GameObject* exhaust = GameObject::Create("Exhaust", &visual.root->transform());
  // On the +X side, low down and 0.06 behind the rear face, so the particles start outside the
  // body.
  exhaust->transform().SetLocalPosition({frame.width * 0.28f, 0.16f, -frame.length / 2 - 0.06f});
  visual.exhaust = exhaust->AddComponent<ParticleSystem>(ParticleKind::Exhaust);
  return visual;
}

Color PickBodyColor(const CarModel& model, int index) {
  if (model.bodyPalette.empty()) return Color::FromHex(0xE84A3C);
  // Negative indices are raised to 0 before the cast, which would otherwise turn them into huge
  // values. Larger ones wrap: index 7 in a palette of 5 picks entry 2.
  return model.bodyPalette[size_t(std::max(0, index)) % model.bodyPalette.size()];
}

}  // namespace gridlot
