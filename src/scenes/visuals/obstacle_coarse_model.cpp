/*
 * Builds the low-detail meshes that the obstacle builder pairs with its detailed ones. Each
 * function starts with an empty mesh, appends coloured primitives at fixed offsets and returns the
 * result by value; nothing is cached or kept between calls. Heights, clamps and proportions repeat
 * those of the detailed meshes, so a measure changed on one side has to change on the other, or
 * the obstacle alters its outline when the detail switches. The origin is on the ground under the
 * centre, except for the robot's arm, which hangs from its shoulder.
 */
#include "scenes/visuals/obstacle_coarse_model.h"

#include "scenes/visuals/obstacle_measures.h"
#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

using namespace obstacle_measures;
using visual_parts::Shade;

constexpr float kProud = 0.004f;  // paint off the face it marks
constexpr int kRoundSides = 8;

// The triangles of `mesh` that face up: a slab of paint on the ground seen from above.
Mesh TopFaces(const Mesh& mesh) {
  Mesh top;
  // Writing the bound as i + 2 < size leaves an empty index list alone, where size - 2 would wrap
  // round, as the size is unsigned.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]];
    const Vector3 c = mesh.positions[mesh.indices[i + 2]];
    const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    // 0.9 is the cosine of about 26 degrees: flatter faces stay, while walls and undersides go.
    if (normal.y < 0.9f) continue;
    for (int corner = 0; corner < 3; ++corner) {
      const uint32_t source = mesh.indices[i + size_t(corner)];
      // The index is read before the position is pushed, so it names the vertex about to be added.
      // Corners are not shared between triangles in the result.
      top.indices.push_back(uint32_t(top.positions.size()));
      top.positions.push_back(mesh.positions[source]);
      top.normals.push_back(Vector3::up());
      top.colors.push_back(mesh.colors[source]);
    }
  }
  top.RecalculateBounds();
  return top;
}

}  // namespace

// The height is held at 0.2 or more, so the cone above the 0.06 plate is at least 0.14 tall. Its
// open bottom rests on the plate, out of sight.
Mesh CoarseConeMesh(const ObstacleModel& model) {
  const float height = std::max(0.2f, model.height);
  const float base = 0.06f, cone = height - base;
  const float bottom_radius = 0.3f, top_radius = 0.06f;
  Mesh mesh;
  mesh.Append(Mesh::Box({0.74f, base, 0.74f}, Shade(model.color, 0.8f)), Vector3{0, base / 2, 0});
  mesh.Append(Mesh::Cone(bottom_radius, top_radius, cone, kRoundSides, model.color, Shading::Smooth, Caps::Top),
              Vector3{0, base + cone / 2, 0});
  const float band_low = base + cone * 0.42f, band_high = base + cone * 0.62f;
  // Follows the cone's slope and adds 0.006 to keep the band in front of it. The band's ends sit
  // at 42% and 62% of the slope, so at any height the radii are 0.3 - 0.24 * 0.42 + 0.006 = 0.205
  // and 0.3 - 0.24 * 0.62 + 0.006 = 0.157.
  auto radius_at = [&](float y) { return bottom_radius + (top_radius - bottom_radius) * (y - base) / cone + 0.006f; };
  mesh.Append(Mesh::Cone(radius_at(band_low), radius_at(band_high), band_high - band_low, kRoundSides, model.accentColor,
                         Shading::Smooth, Caps::None),
              Vector3{0, (band_low + band_high) / 2, 0});
  return mesh;
}

Mesh CoarseBarrierMesh(const ObstacleModel& model, Vector2Int size) {
  const float length = float(size.y) - 0.3f, top = std::max(0.3f, model.height);
  const float board_height = 0.2f, board_y = top - board_height / 2;
  Mesh mesh;
  // One board in the main colour; the accent stripes painted on its top and both sides.
  mesh.Append(Mesh::Box({0.2f, board_height, length}, model.color), Vector3{0, board_y, 0});
  // The | 1 makes the count odd, so both ends of the board keep the main colour. A barrier two
  // cells long gets 6 | 1 = 7 stripes of 1.7 / 7 = 0.243, with paint on stripes 1, 3 and 5.
  const int stripes = std::max(3, size.y * 3) | 1;
  const float stripe = length / float(stripes);
  for (int i = 1; i < stripes; i += 2) {
    const float z = -length / 2 + stripe * (float(i) + 0.5f);
    mesh.Append(Mesh::Panel({0.2f, 0, stripe}, Vector3::up(), model.accentColor), Vector3{0, top + kProud, z});
    for (float side : {-1.0f, 1.0f}) {
      // 0.1 is half the board's width, so the panel floats kProud outside the side it faces.
      mesh.Append(Mesh::Panel({0, board_height, stripe}, {side, 0, 0}, model.accentColor),
                  Vector3{side * (0.1f + kProud), board_y, z});
    }
  }
  for (int i = 0; i < size.y; ++i) {
    const float z = -float(size.y) / 2 + float(i) + 0.5f;
    // The leg ends at the board's mid-height, which hides its top end inside the board.
    mesh.Append(Mesh::Box({0.06f, board_y, 0.06f}, kSteel), Vector3{0, board_y / 2, z});
    mesh.Append(Mesh::Box({0.5f, 0.06f, 0.14f}, kDarkGrey), Vector3{0, 0.03f, z});
  }
  return mesh;
}

Mesh CoarseBollardBaseMesh(const ObstacleModel& model, Vector2Int size) {
  Mesh mesh;
  const Color ring = HasColouredSocket(model) ? Shade(model.color, 0.9f) : kRim;
  for (int i = 0; i < size.x; ++i) {
    const float x = PostX(i, size);
    // The discs lie at 0.012, 0.0135 and 0.015, the heights of the tops of the detailed socket's
    // cylinders. The gaps keep the layers from fighting for depth, and the smallest disc, the
    // hole, has to be the highest to be seen.
    mesh.Append(Mesh::Disc(0.25f, kRoundSides, ring), Vector3{x, 0.012f, 0});
    if (model.startingColor == BollardColor::Green) {
      mesh.Append(Mesh::Disc(0.2f, kRoundSides, model.accentColor), Vector3{x, 0.0135f, 0});
    }
    mesh.Append(Mesh::Disc(0.165f, kRoundSides, kHole), Vector3{x, 0.015f, 0});
  }
  return mesh;
}

// The tubes are open where another piece covers the end. Total height comes from PostTop, so a
// coarse post sinks out of sight as far as a detailed one.
Mesh CoarseBollardPostMesh(const ObstacleModel& model) {
  const float top = PostTop(model);
  Mesh mesh;
  if (model.startingColor == BollardColor::Green) {
    // The white ring is a short drum round the top; the rounded cap peeps out of it.
    const float cap = 0.13f * 0.45f, shaft = top - cap;
    mesh.Append(Mesh::Cylinder(0.15f, shaft, kRoundSides, model.color, Shading::Smooth, Caps::None), Vector3{0, shaft / 2, 0});
    mesh.Append(Mesh::Sphere(0.13f, 2, kRoundSides, model.color), Vector3{0, shaft, 0}, Quaternion::identity(),
                Vector3{1, 0.45f, 1});
    // The drum spans shaft - 0.075 to shaft + 0.015, and its top closes the open shaft. The cap
    // rises 0.0585 above the shaft, so 0.0435 of it shows.
    mesh.Append(Mesh::Cylinder(0.195f, 0.09f, kRoundSides, model.accentColor, Shading::Smooth, Caps::Top),
                Vector3{0, shaft - 0.03f, 0});
  } else if (model.startingColor == BollardColor::Red) {
    mesh.Append(Mesh::Cylinder(0.15f, top, kRoundSides, model.color, Shading::Smooth, Caps::None), Vector3{0, top / 2, 0});
    mesh.Append(Mesh::Cylinder(0.155f, 0.08f, kRoundSides, model.accentColor, Shading::Smooth, Caps::None),
                Vector3{0, top * 0.62f, 0});
    // The lid's upper face is level with the top of the post and closes the open tube below it.
    mesh.Append(Mesh::Cylinder(0.17f, 0.05f, kRoundSides, Shade(model.color, 0.85f), Shading::Flat, Caps::Top),
                Vector3{0, top - 0.025f, 0});
  } else {
    // The floor keeps the shaft's height positive for a very low post: a height of 0.05 gives a
    // top of 0.038, less than the cap's 0.045.
    const float cap = 0.15f * 0.3f, shaft = std::max(0.01f, top - cap);
    mesh.Append(Mesh::Cylinder(0.15f, shaft, kRoundSides, model.color, Shading::Smooth, Caps::None), Vector3{0, shaft / 2, 0});
    mesh.Append(Mesh::Sphere(0.15f, 2, kRoundSides, model.accentColor), Vector3{0, shaft, 0}, Quaternion::identity(),
                Vector3{1, 0.3f, 1});
  }
  return mesh;
}

Mesh CoarseArrowMesh(const ObstacleModel& model) {
  Mesh mesh;
  // 0.014 is the upper face of the detailed arrow's slab; the chevrons lie above it to stay
  // visible.
  mesh.Append(Mesh::Panel({0.84f, 0, 0.84f}, Vector3::up(), model.color), Vector3{0, 0.014f, 0});
  mesh.Append(TopFaces(Mesh::Chevron(0.58f, 0.42f, 0.17f, 0.012f, model.accentColor)), Vector3{0, 0.018f, 0.08f});
  mesh.Append(TopFaces(Mesh::Chevron(0.4f, 0.28f, 0.13f, 0.012f, Shade(model.accentColor, 0.92f))), Vector3{0, 0.018f, -0.22f});
  return mesh;
}

Mesh CoarseRobotLegsMesh(const ObstacleModel& model) {
  const float scale = RobotScale(model);
  Mesh mesh;
  for (float side : {-1.0f, 1.0f}) {
    mesh.Append(Mesh::Cylinder(0.06f, 0.16f, 6, kDarkGrey, Shading::Smooth, Caps::None), Vector3{side * 0.12f, 0.1f, 0} * scale);
    mesh.Append(Mesh::Box({0.15f, 0.06f, 0.22f}, kDarkGrey), Vector3{side * 0.12f, 0.03f, 0.02f} * scale);
  }
  return mesh;
}

Mesh CoarseRobotBodyMesh(const ObstacleModel& model) {
  const float scale = RobotScale(model);
  Mesh mesh;
  const Vector3 front{0, 0, 1};
  mesh.Append(Mesh::ChamferedBox(Vector3{0.52f, 0.32f, 0.4f} * scale, 0.08f * scale, model.color), Vector3{0, 0.34f, 0} * scale);
  mesh.Append(Mesh::Panel(Vector3{0.22f, 0.12f, 0} * scale, front, model.accentColor), Vector3{0, 0.35f, 0.2f + kProud} * scale);
  mesh.Append(Mesh::ChamferedBox(Vector3{0.5f, 0.3f, 0.4f} * scale, 0.09f * scale, model.accentColor), Vector3{0, 0.64f, 0} * scale);
  mesh.Append(Mesh::Panel(Vector3{0.36f, 0.17f, 0} * scale, front, kRobotFace), Vector3{0, 0.65f, 0.2f + kProud} * scale);
  for (float side : {-1.0f, 1.0f}) {
    // The eyes sit twice as far out as the face panel, since at the same depth the two would
    // flicker.
    mesh.Append(Mesh::Panel(Vector3{0.07f, 0.07f, 0} * scale, front, kRobotEye),
                Vector3{side * 0.09f, 0.66f, 0.2f + 2 * kProud} * scale);
  }
  mesh.Append(Mesh::Box(Vector3{0.03f, 0.12f, 0.03f} * scale, kDarkGrey), Vector3{0, 0.84f, 0} * scale);
  mesh.Append(Mesh::Box(Vector3{0.09f, 0.09f, 0.09f} * scale, kRobotLamp), Vector3{0, 0.92f, 0} * scale);
  return mesh;
}

Mesh CoarseRobotArmMesh(const ObstacleModel& model) {
  const float scale = RobotScale(model);
  Mesh mesh;
  // The origin is the shoulder: the box reaches from 0.03 above it to 0.19 below, so turning the
  // arm's transform swings it from there.
  mesh.Append(Mesh::Box(Vector3{0.09f, 0.22f, 0.1f} * scale, model.color), Vector3{0, -0.08f, 0} * scale);
  mesh.Append(Mesh::Box(Vector3{0.1f, 0.1f, 0.1f} * scale, model.accentColor), Vector3{0, -0.2f, 0} * scale);
  return mesh;
}

}  // namespace gridlot
