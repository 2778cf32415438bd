/*
 * Builds the static scenery of a level as three vertex-coloured meshes: grass, streets with kerbs
 * and pavement, and the marked lot. All three share one frame, in which the lot spans (0, 0) to
 * (width, height) with one unit per cell, and the surroundings are measured outwards from its
 * edges. Flat layers are kept apart by small height steps: grass at -0.02, pavement at -0.005,
 * road and lot at 0, paint at 0.003. The grass is cut into bands with the built area removed,
 * using rectangle subtraction, while the other meshes are simply appended strip by strip.
 */
#include "scenes/visuals/lot_visual.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

using visual_parts::Mix;
using visual_parts::Shade;

constexpr float kLineHeight = 0.003f;  // paint floats just above its surface
const Color kMarking = Color::FromHex(0xF2F2EE);
const Color kKerb = Color::FromHex(0xDADDE1);
const Color kPavement = Color::FromHex(0xCBC7BF);
constexpr float kPavementWidth = 0.7f;

// A flat strip of paint from `from` to `to` (x, z), `thickness` wide.
void AddPaint(Mesh& mesh, Vector2 from, Vector2 to, float thickness, Color color) {
  const Vector2 along = to - from;
  const float length = along.magnitude();
  // A segment this short has no usable direction, so nothing is drawn.
  if (length < 1e-4f) return;
  // The plane's length runs along z, so the angle is taken from +z towards +x, hence x before y in
  // atan2. A strip from (0, 0) to (5, 0) gives 90 degrees and runs along x.
  const float angle = std::atan2(along.x, along.y) * Mathf::Rad2Deg;
  const Vector2 middle = (from + to) * 0.5f;
  mesh.Append(Mesh::Plane(thickness, length, color), Vector3{middle.x, kLineHeight, middle.y}, Quaternion::Euler(0, angle, 0));
}

void AddRect(Mesh& mesh, float x0, float z0, float x1, float z1, float y, Color color) {
  // Empty or inverted rectangles are dropped, so callers may pass spans that shrink to nothing.
  if (x1 <= x0 || z1 <= z0) return;
  mesh.Append(Mesh::Plane(x1 - x0, z1 - z0, color), Vector3{(x0 + x1) / 2, y, (z0 + z1) / 2});
}

void AddKerb(Mesh& mesh, Vector2 from, Vector2 to) {
  const Vector2 along = to - from;
  const float length = along.magnitude();
  if (length < 1e-4f) return;
  const float angle = std::atan2(along.x, along.y) * Mathf::Rad2Deg;
  const Vector2 middle = (from + to) * 0.5f;
  mesh.Append(Mesh::Box({0.16f, 0.06f, length}, kKerb), Vector3{middle.x, 0.03f, middle.y}, Quaternion::Euler(0, angle, 0));
}

void AddDashes(Mesh& mesh, Vector2 from, Vector2 to) {
  const float dash = 0.42f, gap = 0.34f;
  const Vector2 along = to - from;
  const float length = along.magnitude();
  const Vector2 unit = along / length;
  // Only whole dashes are drawn, starting half a gap in. A line of length 2 gets dashes at 0.17
  // and 0.93; the next would end at 2.11, so the rest stays bare. Anything shorter than 0.59 gets
  // none.
  for (float at = gap / 2; at + dash <= length; at += dash + gap) {
    AddPaint(mesh, from + unit * at, from + unit * (at + dash), 0.07f, kMarking);
  }
}

Mesh LotMesh(int width, int height, const LotColors& colors) {
  Mesh mesh;
  const float w = float(width), h = float(height);
  AddRect(mesh, 0, 0, w, h, 0, colors.lot);
  const Color soft_line = Mix(colors.lot, colors.line, 0.8f);
  // Inner cell boundaries only, since the outer ones are covered by the border; a lot one cell
  // wide has none in this direction.
  for (int x = 1; x < width; ++x) AddPaint(mesh, {float(x), 0}, {float(x), h}, 0.04f, soft_line);
  for (int z = 1; z < height; ++z) AddPaint(mesh, {0, float(z)}, {w, float(z)}, 0.04f, soft_line);
  // A bright border frames the lot against the road.
  const float border = 0.08f;
  // Each border strip is inset by half its width, so it covers 0 to 0.08 and its outer edge falls
  // exactly on the lot's edge.
  AddPaint(mesh, {border / 2, 0}, {border / 2, h}, border, colors.line);
  AddPaint(mesh, {w - border / 2, 0}, {w - border / 2, h}, border, colors.line);
  AddPaint(mesh, {0, border / 2}, {w, border / 2}, border, colors.line);
  AddPaint(mesh, {0, h - border / 2}, {w, h - border / 2}, border, colors.line);
  return mesh;
}

Mesh RoadMesh(int width, int height, const LotColors& colors, const LotLayout& layout) {
  Mesh mesh;
  const float w = float(width), h = float(height), r = layout.roadWidth, reach = layout.streetReach;
  // North and south streets run on both ways; the west and east lanes join them.
  AddRect(mesh, -reach, h, w + reach, h + r, 0, colors.road);
  AddRect(mesh, -reach, -r, w + reach, 0, 0, colors.road);
  AddRect(mesh, -r, 0, 0, h, 0, colors.road);
  AddRect(mesh, w, 0, w + r, h, 0, colors.road);
  const float d = layout.dividerOffset;
  AddDashes(mesh, {-reach, h + d}, {w + reach, h + d});
  AddDashes(mesh, {-reach, -d}, {w + reach, -d});
  // The lane dividers stop 0.4 short of the street dividers at both ends, so the dashes do not run
  // into each other at the corners.
  AddDashes(mesh, {-d, -d + 0.4f}, {-d, h + d - 0.4f});
  AddDashes(mesh, {w + d, -d + 0.4f}, {w + d, h + d - 0.4f});
  // Kerbs on every outer edge.
  AddKerb(mesh, {-reach, h + r + 0.08f}, {w + reach, h + r + 0.08f});
  AddKerb(mesh, {-reach, -r - 0.08f}, {w + reach, -r - 0.08f});
  AddKerb(mesh, {-r - 0.08f, 0}, {-r - 0.08f, h});
  AddKerb(mesh, {w + r + 0.08f, 0}, {w + r + 0.08f, h});
  // These four run along the lot side of the streets, beyond the lanes. They end at the outer face
  // of the lane kerbs, which leaves the lane mouths open. AddKerb also draws reversed segments, so
  // streetReach has to exceed roadWidth + 0.16.
  AddKerb(mesh, {-reach, h - 0.08f}, {-r - 0.16f, h - 0.08f});
  AddKerb(mesh, {w + r + 0.16f, h - 0.08f}, {w + reach, h - 0.08f});
  AddKerb(mesh, {-reach, 0.08f}, {-r - 0.16f, 0.08f});
  AddKerb(mesh, {w + r + 0.16f, 0.08f}, {w + reach, 0.08f});
  // A pavement beyond the kerbs, between the road and the grass.
  const float k = 0.16f, p = kPavementWidth, y = -0.005f;
  // Here k is the kerb width, so each strip starts where the kerb ends.
  AddRect(mesh, -reach, h + r + k, w + reach, h + r + k + p, y, kPavement);
  AddRect(mesh, -reach, -r - k - p, w + reach, -r - k, y, kPavement);
  AddRect(mesh, -r - k - p, 0, -r - k, h, y, kPavement);
  AddRect(mesh, w + r + k, 0, w + r + k + p, h, y, kPavement);
  // The lot-side strips end at the outer edge of the lane pavements, so no two pavement rectangles
  // overlap at the same height.
  AddRect(mesh, -reach, h - k - p, -r - k - p, h - k, y, kPavement);
  AddRect(mesh, w + r + k + p, h - k - p, w + reach, h - k, y, kPavement);
  AddRect(mesh, -reach, k, -r - k - p, k + p, y, kPavement);
  AddRect(mesh, w + r + k + p, k, w + reach, k + p, y, kPavement);
  return mesh;
}

struct Rect {
  float x0, z0, x1, z1;
};

// What is left of `rect` outside `hole`: up to four rectangles.
void Subtract(const Rect& rect, const Rect& hole, std::vector<Rect>& out) {
  // Rectangles that merely touch count as apart, which avoids slivers of zero width.
  if (hole.x1 <= rect.x0 || hole.x0 >= rect.x1 || hole.z1 <= rect.z0 || hole.z0 >= rect.z1) {
    out.push_back(rect);
    return;
  }
  // Full-width slabs south and north of the hole come first, then the sides within the shared z
  // range, so the pieces never overlap. Taking x 3 to 5, z 1 to 4 out of x 0 to 10, z 0 to 2
  // leaves areas of 10, 3 and 5, which is 20 less the 2 covered.
  if (hole.z0 > rect.z0) out.push_back({rect.x0, rect.z0, rect.x1, hole.z0});
  if (hole.z1 < rect.z1) out.push_back({rect.x0, hole.z1, rect.x1, rect.z1});
  const float z0 = std::max(rect.z0, hole.z0), z1 = std::min(rect.z1, hole.z1);
  if (hole.x0 > rect.x0) out.push_back({rect.x0, z0, hole.x0, z1});
  if (hole.x1 < rect.x1) out.push_back({hole.x1, z0, rect.x1, z1});
}

Mesh GroundMesh(int width, int height, const LotColors& colors, const LotLayout& layout) {
  Mesh mesh;
  const float w = float(width), h = float(height);
  // The grass is left out under the streets, lanes and lot: it could only be hidden there, and
  // every pixel drawn twice costs a software renderer. It still reaches a little under their
  // edges, so no seam opens between them.
  const float reach = layout.streetReach, r = layout.roadWidth, side = r + 0.16f + kPavementWidth, under = 0.1f;
  const Rect built[] = {
      {-reach + under, h - 0.16f - kPavementWidth + under, w + reach - under, h + side - under},  // north street
      {-reach + under, -side + under, w + reach - under, 0.16f + kPavementWidth - under},         // south street
      {-side + under, 0, w + side - under, h},                                                    // lanes and lot
  };
  // Mown stripes: bands of the grass a shade lighter and darker, running east-west.
  const float half = layout.groundSize / 2, band = 1.6f;
  const float west = w / 2 - half, east = w / 2 + half;
  std::vector<Rect> pieces, rest;
  int index = 0;
  // The grass is centred on the lot and the last band is cut at the northern edge. A groundSize of
  // 10 gives six bands of 1.6 and one of 0.4.
  for (float south = h / 2 - half; south < h / 2 + half; south += band, ++index) {
    const Color shade = index % 2 == 0 ? colors.ground : Shade(colors.ground, 1.06f);
    pieces = {{west, south, east, std::min(south + band, h / 2 + half)}};
    // Each hole is cut from what the previous ones left, so holes may overlap, as the lanes and
    // streets do here. Subtract only appends, so `rest` must be emptied before each pass.
    for (const Rect& hole : built) {
      rest.clear();
      for (const Rect& piece : pieces) Subtract(piece, hole, rest);
      pieces.swap(rest);
    }
    for (const Rect& piece : pieces) AddRect(mesh, piece.x0, piece.z0, piece.x1, piece.z1, -0.02f, shade);
  }
  return mesh;
}

}  // namespace

LotVisual BuildLotVisual(Transform* parent, int width, int height, const LotColors& colors, const LotLayout& layout) {
  LotVisual visual;
  visual.root = GameObject::Create("LotVisual", parent);
  Transform* root = &visual.root->transform();
  // One material serves all three meshes, so every colour has to be baked into the vertices.
  const SharedMaterial& material = visual_parts::VertexColorMaterial();
  visual.ground = visual_parts::AddMeshChild(root, "Ground", Share(GroundMesh(width, height, colors, layout)), material);
  visual.road = visual_parts::AddMeshChild(root, "Road", Share(RoadMesh(width, height, colors, layout)), material);
  visual.lot = visual_parts::AddMeshChild(root, "Lot", Share(LotMesh(width, height, colors)), material);
  return visual;
}

}  // namespace gridlot
