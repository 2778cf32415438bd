/*
 * Builds the two low-detail meshes of a car: one in white for the body material to tint, one with
 * the remaining parts in their own vertex colours. Both take their measures from the same CarFrame
 * as the full model, so parts keep their places when the renderer swaps one for the other.
 * CoarseDetailMesh starts from glass, wheels and lamps, then lets the model's flags add marks,
 * mostly as flat panels laid just off the faces they mark.
 */
#include "scenes/visuals/car_coarse_model.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

namespace {

using namespace car_frame;

// Paint stands this far off the face it marks: clear of it in the depth buffer at any
// distance the lot is seen from, too little to show as a step.
constexpr float kProud = 0.004f;

const Vector3 kUp{0, 1, 0};
const Vector3 kFront{0, 0, 1};
const Vector3 kBack{0, 0, -1};
// Outward normal of a car's flank: -1 gives the -X side, 1 the +X side.
Vector3 Side(float side) { return {side, 0, 0}; }

// Flat paint of `size` (the size along `normal` is ignored) centred at `at`, facing `normal`.
void Paint(Mesh& mesh, Vector3 size, Vector3 normal, Vector3 at, Color color) {
  mesh.Append(Mesh::Panel(size, normal, color), at);
}

// Top face of the box Roof builds: its centre is 0.02 above cabinTop and half its height is 0.035,
// which makes 0.055. Change both together, or roof paint sinks into the roof or floats.
float RoofTop(const CarFrame& f) { return f.cabinTop + 0.055f; }

Mesh Roof(const CarFrame& f, Color color) {
  const Vector2 top = CabinTop(f);
  Mesh roof;
  // 0.02 wider than the glass top on each side, and reaching 0.015 below it so that no gap opens
  // between them.
  roof.Append(Mesh::Box({top.x + 0.04f, 0.07f, top.y + 0.04f}, color), Vector3{0, f.cabinTop + 0.02f, f.cabinCentre});
  return roof;
}

void AddWheels(Mesh& details, const CarFrame& f, Vector2Int size) {
  // One tyre-coloured cylinder per axle: its ends are the wheels, its middle hides in the body
  // and under it, where the camera looking down never sees. Six sides still read as round
  // on the largest cells that show the coarse car; a square wheel would not.
  const Mesh axle = Mesh::Cylinder(f.wheelRadius, f.width + 0.04f, 6, kTyre, Shading::Smooth);
  // The cylinder stands upright as built; a quarter turn about Z lays it across the car. Its
  // length of width + 0.04 lets each end show 0.02 outside the body, level with the full model's
  // tyres.
  const Quaternion sideways = Quaternion::Euler(0, 0, 90);
  const float z = WheelZ(f, size);
  for (float end : {-1.0f, 1.0f}) details.Append(axle, Vector3{0, f.wheelRadius, end * z}, sideways);
}

void AddLights(Mesh& details, const CarFrame& f) {
  const float front = f.length / 2, x = LampX(f), y = LampY(f), top = f.bodyTop + kProud;
  for (float side : {-1.0f, 1.0f}) {
    // From above the heading reads from the top edge: a bright pair ahead, a red pair behind.
    Paint(details, {0.2f, 0, 0.1f}, kUp, {side * x, top, front - 0.065f}, kHeadlight);
    // The lamp is 0.08 deep and centred 0.055 in from the end, so its outer edge stops 0.015 short
    // of the body's edge, as the headlight's does.
    Paint(details, {0.17f, 0, 0.08f}, kUp, {side * x, top, -front + 0.055f}, kTailLight);
    Paint(details, {0.16f, 0.09f, 0}, kFront, {side * x, y, front + kProud}, kHeadlight);
    Paint(details, {0.14f, 0.07f, 0}, kBack, {side * x, y, -front - kProud}, kTailLight);
  }
}

void AddBusWindows(Mesh& details, const CarFrame& f, const CarModel& model) {
  const float y = kClearance + f.bodyHeight * 0.68f, h = f.bodyHeight * 0.34f;
  // At least two panes, otherwise as many 0.55 steps as fit. A body 3.8 long gives 6 panes, since
  // 3.8 / 0.55 is 6.9 and the fraction is dropped.
  const int panes = std::max(2, int(f.length / 0.55f));
  // The row leaves 0.15 free at each end. For a length of 3.8 the span is 3.5 / 6 = 0.583, of
  // which the pane fills 80 percent and the rest shows as a pillar.
  const float span = (f.length - 0.3f) / float(panes);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < panes; ++i) {
      const float z = -f.length / 2 + 0.15f + span * (float(i) + 0.5f);
      Paint(details, {0, h, span * 0.8f}, Side(side), {side * (f.width / 2 + kProud), y, z}, model.cabinColor);
    }
  }
  Paint(details, {f.width * 0.8f, h * 1.2f, 0}, kFront, {0, y, f.length / 2 + kProud}, model.cabinColor);
  Paint(details, {f.width * 0.7f, h, 0}, kBack, {0, y, -f.length / 2 - kProud}, model.cabinColor);
  Paint(details, {f.width * 0.35f, 0, 0.45f}, kUp, {0, RoofTop(f) + kProud, -f.length * 0.2f}, kHatch);
}

void AddCrown(Mesh& details, const CarFrame& f) {
  const float stripe_x = f.width * 0.16f;
  for (float side : {-1.0f, 1.0f}) {
    // Two panels per stripe, one on the body and one on the roof, because the cabin interrupts the
    // line; the body panel simply runs on beneath the glass.
    Paint(details, {0.07f, 0, f.length * 0.96f}, kUp, {side * stripe_x, f.bodyTop + kProud, 0}, kStripe);
    Paint(details, {0.07f, 0, CabinTop(f).y}, kUp, {side * stripe_x, RoofTop(f) + kProud, f.cabinCentre}, kStripe);
  }
  const float base = f.cabinTop + 0.06f;
  // The crown narrows with the car and stops growing at 0.3, which a body about 0.83 wide reaches.
  const float radius = std::min(0.3f, f.width * 0.36f);
  // The underside faces the roof, so only the top cap is built.
  details.Append(Mesh::Cylinder(radius, 0.14f, 8, kCrownGold, Shading::Smooth, Caps::Top), Vector3{0, base + 0.07f, f.cabinCentre});
  // The gem band is 4 percent wider than the gold one it wraps, which keeps its surface in front;
  // its ends are left open.
  details.Append(Mesh::Cylinder(radius * 1.04f, 0.04f, 8, kCrownGem, Shading::Smooth, Caps::None),
                 Vector3{0, base + 0.06f, f.cabinCentre});
  for (int i = 0; i < 5; ++i) {
    // Five spikes 72 degrees apart, set at 80 percent of the radius so that they stand inside the
    // rim.
    const float angle = 2 * Mathf::PI * float(i) / 5;
    const Vector3 at{std::cos(angle) * radius * 0.8f, base + 0.25f, f.cabinCentre + std::sin(angle) * radius * 0.8f};
    // Four-sided spikes, each tipped with a small red point for the gem.
    details.Append(Mesh::Cone(0.09f, 0.0f, 0.24f, 4, kCrownGold, Shading::Flat, Caps::None), at);
    details.Append(Mesh::Cone(0.045f, 0.0f, 0.08f, 3, kCrownGem, Shading::Flat, Caps::None), at + Vector3{0, 0.11f, 0});
  }
}

void AddAmbulanceMarks(Mesh& details, const CarFrame& f, const CarModel& model) {
  const float roof = RoofTop(f) + kProud, cross_z = f.cabinCentre - 0.02f;
  Paint(details, {0.32f, 0, 0.1f}, kUp, {0, roof, cross_z}, kCrossRed);
  // The second bar lies another 0.002 higher, so the two panels don't share a plane where they
  // cross. The side crosses below do the same along X.
  Paint(details, {0.1f, 0, 0.32f}, kUp, {0, roof + kProud / 2, cross_z}, kCrossRed);
  const float side_y = kClearance + f.bodyHeight * 0.55f, side_z = -f.length * 0.22f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (f.width / 2 + kProud);
    Paint(details, {0, 0.22f, 0.07f}, Side(side), {x, side_y, side_z}, kCrossRed);
    Paint(details, {0, 0.07f, 0.22f}, Side(side), {x + side * kProud / 2, side_y, side_z}, kCrossRed);
    Paint(details, {0, 0.05f, f.length * 0.9f}, Side(side), {x, kClearance + 0.1f, 0}, model.accentColor);
  }
  // The bar sits 0.08 behind the front end of the cabin's footprint. Its top is at cabinTop +
  // 0.105 and the lamps begin at cabinTop + 0.095, so they are seated 0.01 into it.
  const float bar_z = f.cabinCentre + f.cabinLength / 2 - 0.08f, bar = f.cabinTop + 0.08f;
  details.Append(Mesh::Box({f.width * 0.55f, 0.05f, 0.1f}, kLightBarBase), Vector3{0, bar, bar_z});
  details.Append(Mesh::Box({f.width * 0.24f, 0.07f, 0.09f}, kCrossRed), Vector3{-f.width * 0.14f, bar + 0.05f, bar_z});
  details.Append(Mesh::Box({f.width * 0.24f, 0.07f, 0.09f}, kSirenBlue), Vector3{f.width * 0.14f, bar + 0.05f, bar_z});
}

void AddSirenBar(Mesh& details, const CarFrame& f) {
  const float bar = f.cabinTop + 0.08f;
  details.Append(Mesh::Box({f.width * 0.7f, 0.05f, 0.14f}, kSirenBase), Vector3{0, bar, f.cabinCentre});
  // Blue on the -X side and red on the +X side, the reverse of the ambulance's bar. The lamps
  // overlap the base by 0.01 in height.
  details.Append(Mesh::Box({f.width * 0.32f, 0.09f, 0.12f}, kSirenBlue), Vector3{-f.width * 0.18f, bar + 0.06f, f.cabinCentre});
  details.Append(Mesh::Box({f.width * 0.32f, 0.09f, 0.12f}, kCrossRed), Vector3{f.width * 0.18f, bar + 0.06f, f.cabinCentre});
}

void AddRoofSign(Mesh& details, const CarFrame& f) {
  const float roof = f.cabinTop + 0.06f;
  details.Append(Mesh::Box({f.width * 0.5f, 0.04f, 0.2f}, kChequerDark), Vector3{0, roof + 0.02f, f.cabinCentre});
  details.Append(Mesh::TaperedBox({f.width * 0.46f, 0.18f}, {f.width * 0.4f, 0.12f}, 0.1f, kSignLight),
                 Vector3{0, roof + 0.09f, f.cabinCentre});
  // The chequered band as one row of squares twice the full model's: its two rows of small
  // squares would blur to grey at this size.
  const float square = 0.18f, y = LampY(f);
  // One square fewer than fits, but at least two. A length of 1.84 holds 10, so count is 9 and
  // start is -0.72.
  const int count = std::max(2, int(f.length / square) - 1);
  const float start = -square * float(count - 1) / 2;
  for (float side : {-1.0f, 1.0f}) {
    // Only even places are painted; the gaps between them show the body colour as the light
    // squares. With a count of 9 the dark ones lie at -0.72, -0.36, 0, 0.36 and 0.72.
    for (int i = 0; i < count; i += 2) {
      Paint(details, {0, square, square}, Side(side), {side * (f.width / 2 + kProud), y, start + float(i) * square}, kChequerDark);
    }
  }
}

void AddSpoilerAndStripes(Mesh& details, const CarFrame& f, const CarModel& model) {
  const float back = -f.length / 2 + 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    // The posts rise from the body's top to 0.16 above it, just into the wing, whose underside is
    // at 0.155.
    details.Append(Mesh::Box({0.05f, 0.16f, 0.07f}, kSpoilerBlack), Vector3{side * f.width * 0.3f, f.bodyTop + 0.08f, back});
    const float x = side * f.width * 0.11f;
    Paint(details, {f.width * 0.09f, 0, f.length * 0.96f}, kUp, {x, f.bodyTop + kProud, 0}, model.accentColor);
    // The extra 0.04 is the roof's overhang, so these stripes run its whole length.
    Paint(details, {f.width * 0.09f, 0, CabinTop(f).y + 0.04f}, kUp, {x, RoofTop(f) + kProud, f.cabinCentre}, model.accentColor);
  }
  details.Append(Mesh::Box({f.width * 1.02f, 0.05f, 0.24f}, kSpoilerBlack), Vector3{0, f.bodyTop + 0.18f, back - 0.02f});
}

void AddUnderglow(Mesh& details, const CarFrame& f, const CarModel& model) {
  // Reaches 0.07 past the body all round, which is the part seen from above. At 0.015 it lies over
  // the contact shadow, which BuildCarVisual puts at 0.01.
  Paint(details, {f.width + 0.14f, 0, f.length + 0.14f}, kUp, {0, 0.015f, 0}, model.accentColor);
  for (float side : {-1.0f, 1.0f}) {
    Paint(details, {0, 0.035f, f.length * 0.9f}, Side(side), {side * (f.width / 2 + kProud), kClearance + 0.05f, 0},
          model.accentColor);
  }
}

void AddChromeTrim(Mesh& details, const CarFrame& f) {
  const float front = f.length / 2;
  const Mesh bumper = Mesh::Box({f.width * 1.02f, 0.12f, 0.1f}, kChrome);
  // The bumper is 0.1 deep and centred 0.02 beyond the body's end, so it stands out by 0.07.
  details.Append(bumper, Vector3{0, kClearance + 0.05f, front + 0.02f});
  details.Append(bumper, Vector3{0, kClearance + 0.05f, -front - 0.02f});
  const Mesh lamp = Mesh::Disc(0.075f, 6, kHeadlight);
  // Tips the disc from facing up to facing ahead; it has no thickness to show from another
  // direction.
  const Quaternion facing = Quaternion::Euler(90, 0, 0);
  for (float side : {-1.0f, 1.0f}) {
    details.Append(lamp, Vector3{side * f.width * 0.32f, kClearance + f.bodyHeight * 0.7f, front + kProud}, facing);
  }
}

}  // namespace

// The roof belongs to exactly one of the two meshes: here in white, so it follows the body colour,
// or in the detail mesh in roofColor when that colour has any alpha. Both functions must keep
// using the same test, or the roof is drawn twice or not at all.
Mesh CoarsePaintMesh(const CarFrame& f, const CarModel& model) {
  Mesh paint;
  paint.Append(Mesh::ChamferedBox({f.width, f.bodyHeight, f.length}, BodyRadius(f, model)),
               Vector3{0, kClearance + f.bodyHeight / 2, 0});
  if (!HasTwoToneRoof(model)) paint.Append(Roof(f, Color::White()));
  return paint;
}

Mesh CoarseDetailMesh(const CarFrame& f, const CarModel& model, Vector2Int size) {
  Mesh details;
  if (HasTwoToneRoof(model)) details.Append(Roof(f, model.roofColor));
  // The glass is 0.02 taller than the cabin and lowered by 0.01, so its top stays at cabinTop
  // while its foot sinks 0.02 into the body and leaves no seam.
  details.Append(Mesh::TaperedBox(CabinBottom(f), CabinTop(f), f.cabinHeight + 0.02f, model.cabinColor),
                 Vector3{0, f.bodyTop + f.cabinHeight / 2 - 0.01f, f.cabinCentre});
  AddWheels(details, f, size);
  AddLights(details, f);
  // Two cells of width is what makes a car a bus here; no model flag is involved.
  if (size.x >= 2) AddBusWindows(details, f, model);
  if (model.hasCrown) AddCrown(details, f);
  // Either flag brings the whole set: crosses, side stripes and light bar.
  if (model.hasCross || model.hasLightBar) AddAmbulanceMarks(details, f, model);
  if (model.hasSirenBar) AddSirenBar(details, f);
  if (model.hasRoofSign) AddRoofSign(details, f);
  if (model.hasSpoiler) AddSpoilerAndStripes(details, f, model);
  if (model.hasUnderglow) AddUnderglow(details, f, model);
  if (model.hasChromeTrim) AddChromeTrim(details, f);
  return details;
}

}  // namespace gridlot
