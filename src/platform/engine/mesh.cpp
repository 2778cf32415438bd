/*
 * Builds triangle meshes as parallel arrays of positions, normals and colours plus an index list,
 * with front faces clockwise. The shape functions fill the arrays through AddVertex, AddTriangle
 * and AddQuad, none of which updates the bounds, so RecalculateBounds has to run after them. Faces
 * that meet at a hard edge get their own vertices, since a vertex has one normal. Append merges a
 * transformed mesh into another, and Flattened splits shared vertices for a faceted look.
 * Default-built and copied meshes each draw a new id from a shared atomic counter.
 */
#include "platform/engine/mesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace gridlot {

namespace {

std::atomic<uint64_t> g_nextMeshId{1};

// Relaxed ordering is enough, as the counter only has to hand out different numbers and publishes
// no other data.
uint64_t NextMeshId() { return g_nextMeshId.fetch_add(1, std::memory_order_relaxed); }

// Two axes on a face with normal n such that Cross(v, u) == n: the corners
// -u-v, -u+v, +u+v, +u-v then run clockwise seen from the front.
void FaceBasis(Vector3 n, Vector3& u, Vector3& v) {
  // Starts from an axis that is not parallel to n, or the projection below would leave nothing to
  // normalise. n must be of unit length.
  u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  u = (u - n * Vector3::Dot(u, n)).normalized();
  v = Vector3::Cross(u, n);
}

// Coordinates along one axis of a rounded box face: the rounded band on each side (angles
// evenly spread over the 45 degrees this face owns) and the flat middle.
std::vector<float> RoundedFaceCoordinates(float half, float radius, int segments) {
  // With half 1, radius 0.2 and one segment this gives -1, -0.8, 0.8, 1, since tan 45 degrees is
  // 1. Values ascend, as the grid of triangles in RoundedBox needs.
  std::vector<float> coordinates;
  const float inner = half - radius;
  for (int k = segments; k >= 1; --k) {
    coordinates.push_back(-inner - radius * std::tan(float(k) / float(segments) * Mathf::PI / 4));
  }
  coordinates.push_back(-inner);
  // When the radius uses up the whole half size, both inner edges fall on 0; keeping one avoids a
  // column of zero width.
  if (inner > 1e-6f) coordinates.push_back(inner);
  for (int k = 1; k <= segments; ++k) {
    coordinates.push_back(inner + radius * std::tan(float(k) / float(segments) * Mathf::PI / 4));
  }
  return coordinates;
}

// Turns an indexed mesh into one with a vertex per triangle corner and face normals.
Mesh Flattened(const Mesh& smooth) {
  Mesh flat;
  flat.positions.reserve(smooth.indices.size());
  flat.normals.reserve(smooth.indices.size());
  flat.colors.reserve(smooth.indices.size());
  flat.indices.reserve(smooth.indices.size());
  for (size_t i = 0; i + 2 < smooth.indices.size(); i += 3) {
    const Vector3 a = smooth.positions[smooth.indices[i]];
    const Vector3 b = smooth.positions[smooth.indices[i + 1]];
    const Vector3 c = smooth.positions[smooth.indices[i + 2]];
    const Vector3 cross = Vector3::Cross(b - a, c - a);
    if (cross.sqrMagnitude() < 1e-14f) continue;  // degenerate
    const Vector3 normal = cross.normalized();
    for (int corner = 0; corner < 3; ++corner) {
      const uint32_t source = smooth.indices[i + corner];
      flat.indices.push_back(uint32_t(flat.positions.size()));
      flat.positions.push_back(smooth.positions[source]);
      flat.normals.push_back(normal);
      flat.colors.push_back(smooth.colors[source]);
    }
  }
  flat.RecalculateBounds();
  return flat;
}

// Volume factor of the transform's 3x3 part; a negative value means that it mirrors, which turns
// clockwise triangles counter-clockwise.
float Determinant3(const Matrix4x4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy takes a fresh id, because its arrays can change apart from the source's from here on.
// The stored bounds are copied, not recomputed.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      indices(other.indices),
      id_(NextMeshId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  positions = other.positions;
  normals = other.normals;
  colors = other.colors;
  indices = other.indices;
  bounds_ = other.bounds_;
  // This object's contents were replaced, so its former id no longer describes them.
  id_ = NextMeshId();
  return *this;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real point rather than zero keeps the origin out of the box when the mesh lies
  // away from it.
  Vector3 low = positions.front(), high = positions.front();
  for (const Vector3& p : positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  bounds_ = Bounds::FromMinMax(low, high);
}

// Grows the three vertex arrays together, which keeps one index valid in all of them. The returned
// index is what AddTriangle expects.
uint32_t Mesh::AddVertex(Vector3 position, Vector3 normal, Color color) {
  positions.push_back(position);
  normals.push_back(normal);
  colors.push_back(color);
  return uint32_t(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// Corners go round the rim clockwise from the front and should lie in one plane, as a, b and c
// alone set the normal. The four new vertices share nothing with neighbouring faces, so edges stay
// sharp.
void Mesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  const uint32_t ia = AddVertex(a, normal, color), ib = AddVertex(b, normal, color);
  const uint32_t ic = AddVertex(c, normal, color), id = AddVertex(d, normal, color);
  AddTriangle(ia, ib, ic);
  AddTriangle(ia, ic, id);
}

// Existing vertices stay as they are. `other` must be a different mesh, since the loops read its
// sizes while this one grows.
void Mesh::Append(const Mesh& other, const Matrix4x4& transform, std::optional<Color> recolour) {
  // Taken before any vertex is added: the incoming indices count from 0 and are shifted by this
  // much.
  const uint32_t base = uint32_t(positions.size());
  const Matrix4x4 inverse = transform.InverseAffine();
  const bool mirrored = Determinant3(transform) < 0;
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(transform.MultiplyPoint(other.positions[i]));
    const Vector3 n = other.normals[i];
    // Inverse transpose keeps normals perpendicular under non-uniform scale.
    const Vector3 carried{inverse.m[0][0] * n.x + inverse.m[0][1] * n.y + inverse.m[0][2] * n.z,
                          inverse.m[1][0] * n.x + inverse.m[1][1] * n.y + inverse.m[1][2] * n.z,
                          inverse.m[2][0] * n.x + inverse.m[2][1] * n.y + inverse.m[2][2] * n.z};
    normals.push_back(carried.normalized());
    colors.push_back(recolour ? *recolour : other.colors[i]);
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    // Mirroring reverses the winding, so two corners are swapped to keep the front outside. A
    // scale of (-1, 1, 1) has determinant -1 and takes this path.
    if (mirrored) {
      AddTriangle(base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]);
    } else {
      AddTriangle(base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]);
    }
  }
  RecalculateBounds();
}

void Mesh::Append(const Mesh& other, Vector3 position, Quaternion rotation, Vector3 scale,
                  std::optional<Color> recolour) {
  Append(other, Matrix4x4::TRS(position, rotation, scale), recolour);
}

Mesh Mesh::Box(Vector3 size, Color color) {
  Mesh mesh;
  const Vector3 half = size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    Vector3 u, v;
    FaceBasis(n, u, v);
    const Vector3 center = Vector3::Scale(n, half);
    const Vector3 su = Vector3::Scale(u, half), sv = Vector3::Scale(v, half);
    mesh.AddQuad(center - su - sv, center - su + sv, center + su + sv, center + su - sv, color);
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::RoundedBox(Vector3 size, float radius, int segments, Color color) {
  const Vector3 half = size * 0.5f;
  // The cap at the smallest half size keeps `inner` from going negative, which the later
  // std::clamp calls need as a valid range.
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(1, segments);
  // With no radius the surface point and its core coincide, leaving no direction for a normal.
  if (radius <= 1e-6f) return Box(size, color);
  Mesh mesh;
  const Vector3 inner = half - Vector3::one() * radius;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    Vector3 u, v;
    FaceBasis(n, u, v);
    auto half_along = [&](Vector3 axis) { return std::fabs(Vector3::Dot(axis, half)); };
    const std::vector<float> along_u = RoundedFaceCoordinates(half_along(u), radius, segments);
    const std::vector<float> along_v = RoundedFaceCoordinates(half_along(v), radius, segments);
    // Each face has its own grid. Vertices on a seam between faces are doubled, but their normals
    // agree, so the shading stays smooth across it.
    const uint32_t base = uint32_t(mesh.positions.size());
    for (float a : along_u) {
      for (float b : along_v) {
        const Vector3 on_cube = n * half_along(n) + u * a + v * b;
        // Clamping to the inner box finds the nearest core point; the vertex sits one radius from
        // it. In a cube of size 2 with radius 0.2, the corner (1, 1, 1) has core (0.8, 0.8, 0.8)
        // and lands at about 0.915 on each axis.
        const Vector3 core{std::clamp(on_cube.x, -inner.x, inner.x), std::clamp(on_cube.y, -inner.y, inner.y),
                           std::clamp(on_cube.z, -inner.z, inner.z)};
        const Vector3 direction = (on_cube - core).normalized();
        mesh.AddVertex(core + direction * radius, direction, color);
      }
    }
    const uint32_t columns = uint32_t(along_v.size());
    for (uint32_t i = 0; i + 1 < along_u.size(); ++i) {
      for (uint32_t j = 0; j + 1 < columns; ++j) {
        const uint32_t a = base + i * columns + j, b = a + 1, c = a + columns + 1, d = a + columns;
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
      }
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::BevelledBox(Vector3 size, float bevel, Color color) {
  // One segment leaves vertices at 0 and 45 degrees on each side of an edge, so a box edge turns
  // into two flat facets; ChamferedBox makes one.
  return Flattened(RoundedBox(size, bevel, 1, color));
}

// Sizes take x as width and y as depth along z, and the box is centred on the origin. The side
// normals come from AddQuad, so they lean with the taper.
Mesh Mesh::TaperedBox(Vector2 bottom_size, Vector2 top_size, float height, Color color) {
  Mesh mesh;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  const float bx = bottom_size.x * 0.5f, bz = bottom_size.y * 0.5f, tx = top_size.x * 0.5f, tz = top_size.y * 0.5f;
  // Corners: b = bottom, t = top; n/s = +z/-z, e/w = +x/-x.
  const Vector3 bsw{-bx, y0, -bz}, bse{bx, y0, -bz}, bnw{-bx, y0, bz}, bne{bx, y0, bz};
  const Vector3 tsw{-tx, y1, -tz}, tse{tx, y1, -tz}, tnw{-tx, y1, tz}, tne{tx, y1, tz};
  mesh.AddQuad(tsw, tnw, tne, tse, color);  // top, clockwise from above
  mesh.AddQuad(bsw, bse, bne, bnw, color);  // bottom
  mesh.AddQuad(bsw, tsw, tse, bse, color);  // south
  mesh.AddQuad(bse, tse, tne, bne, color);  // east
  mesh.AddQuad(bne, tne, tnw, bnw, color);  // north
  mesh.AddQuad(bnw, tnw, tsw, bsw, color);  // west
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::ChamferedBox(Vector3 size, float chamfer, Color color) {
  const Vector3 half = size * 0.5f;
  // Stays just short of the smallest half size, so no face shrinks to a line or a point.
  chamfer = std::clamp(chamfer, 0.0f, 0.999f * std::min({half.x, half.y, half.z}));
  if (chamfer <= 1e-6f) return Box(size, color);
  const float extent[3] = {half.x, half.y, half.z};
  auto axis = [](int a) { return a == 0 ? Vector3{1, 0, 0} : a == 1 ? Vector3{0, 1, 0} : Vector3{0, 0, 1}; };
  auto others = [](int a, int& b, int& c) { b = a == 0 ? 1 : 0, c = a == 2 ? 1 : 2; };
  auto bit = [](float sign) { return sign > 0 ? 1 : 0; };
  // Vertex of the face on axis `a` (side `s`) in the corner toward signs `tb`, `tc` of the
  // other two axes, in ascending axis order.
  uint32_t vertex[3][2][2][2];
  Mesh mesh;
  for (int a = 0; a < 3; ++a) {
    int b, c;
    others(a, b, c);
    for (float s : {-1.0f, 1.0f}) {
      for (float tb : {-1.0f, 1.0f}) {
        for (float tc : {-1.0f, 1.0f}) {
          // Full extent along its own axis, drawn in by the chamfer on the other two: a cube of
          // size 2 with chamfer 0.1 has a +x face corner at (1, 0.9, 0.9).
          const Vector3 position = axis(a) * (s * extent[a]) + axis(b) * (tb * (extent[b] - chamfer)) +
                                   axis(c) * (tc * (extent[c] - chamfer));
          // The strips and corner triangles reuse these 24 vertices, so shading blends across a
          // chamfer from one face normal to the next.
          vertex[a][bit(s)][bit(tb)][bit(tc)] = mesh.AddVertex(position, axis(a) * s, color);
        }
      }
    }
  }
  // The block is convex round its centre: a triangle faces out when its corners turn clockwise
  // seen from outside, that is when their normal points away from the centre.
  auto outward = [&mesh](uint32_t i, uint32_t j, uint32_t k) {
    const Vector3 p = mesh.positions[i], q = mesh.positions[j], r = mesh.positions[k];
    // p + q + r points from the centre toward the triangle; a normal against it means
    // counter-clockwise, and swapping two corners turns it.
    if (Vector3::Dot(Vector3::Cross(q - p, r - p), p + q + r) < 0) std::swap(j, k);
    mesh.AddTriangle(i, j, k);
  };
  auto quad = [&](uint32_t p, uint32_t q, uint32_t r, uint32_t t) {  // p, q, r, t round the rim
    // The rim may be listed in either direction, as outward corrects each half by itself.
    outward(p, q, r);
    outward(p, r, t);
  };
  for (int a = 0; a < 3; ++a) {
    for (int s = 0; s < 2; ++s) {
      const auto& v = vertex[a][s];
      quad(v[0][0], v[0][1], v[1][1], v[1][0]);  // the face
    }
  }
  // The vertex of the face on axis `a`, side `s`, nearest the corner with signs per axis.
  auto at = [&](int a, const int signs[3]) {
    int b, c;
    others(a, b, c);
    return vertex[a][signs[a]][signs[b]][signs[c]];
  };
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      // The axis indices add up to 3, so this is the one left over, along which the edge runs: a =
      // 0, b = 2 gives c = 1.
      const int c = 3 - a - b;
      for (int sa = 0; sa < 2; ++sa) {
        for (int sb = 0; sb < 2; ++sb) {
          int low[3], high[3];
          // low and high are the two ends of the edge; they differ only in the sign along c.
          low[a] = high[a] = sa, low[b] = high[b] = sb, low[c] = 0, high[c] = 1;
          quad(at(a, low), at(a, high), at(b, high), at(b, low));  // the edge's strip
        }
      }
    }
  }
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of corner are the sides on x, y and z: 5 is binary 101, giving +x, -y, +z.
    const int signs[3] = {corner & 1, (corner >> 1) & 1, (corner >> 2) & 1};
    outward(at(0, signs), at(1, signs), at(2, signs));
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments, Color color, Shading shading, Caps caps) {
  return Cone(radius, radius, height, segments, color, shading, caps);
}

Mesh Mesh::Cone(float bottom_radius, float top_radius, float height, int segments, Color color, Shading shading,
                Caps caps) {
  segments = std::max(3, segments);
  Mesh mesh;
  const float bottom = -height * 0.5f, top = height * 0.5f;
  // Outward normal of the slanted side in the (radial, y) plane.
  const Vector2 slope = Vector2{height, bottom_radius - top_radius} / std::max(1e-6f, std::hypot(height, bottom_radius - top_radius));
  auto ring = [](float angle) { return Vector3{std::cos(angle), 0, std::sin(angle)}; };
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments;
    const Vector3 r0 = ring(a0), r1 = ring(a1);
    // Tilts each ring direction by the slope. Height 3, bottom radius 4 and top radius 0 give (3,
    // 4) / 5 = (0.6, 0.8), so normals lean upward.
    const Vector3 n0 = r0 * slope.x + Vector3::up() * slope.y, n1 = r1 * slope.x + Vector3::up() * slope.y;
    const Vector3 b0 = r0 * bottom_radius + Vector3{0, bottom, 0}, b1 = r1 * bottom_radius + Vector3{0, bottom, 0};
    const Vector3 t0 = r0 * top_radius + Vector3{0, top, 0}, t1 = r1 * top_radius + Vector3{0, top, 0};
    // Angles grow from +x toward +z: counter-clockwise seen from above, so seen from outside
    // b0 -> t0 -> t1 runs clockwise.
    const uint32_t ib0 = mesh.AddVertex(b0, n0, color), ib1 = mesh.AddVertex(b1, n1, color);
    if (top_radius > 1e-6f) {
      const uint32_t it0 = mesh.AddVertex(t0, n0, color), it1 = mesh.AddVertex(t1, n1, color);
      mesh.AddTriangle(ib0, it0, it1);
      mesh.AddTriangle(ib0, it1, ib1);
    } else {
      // At a point the two upper corners coincide, so one triangle is enough. Each segment has its
      // own apex vertex with the normal halfway between its sides.
      const Vector3 mid = ring((a0 + a1) * 0.5f) * slope.x + Vector3::up() * slope.y;
      const uint32_t apex = mesh.AddVertex(t0, mid, color);
      mesh.AddTriangle(ib0, apex, ib1);
    }
  }
  auto cap = [&](float y, float radius, Vector3 normal) {
    if (radius <= 1e-6f) return;
    // Caps use new vertices with vertical normals; sharing the side's would blur the rim.
    const uint32_t center = mesh.AddVertex({0, y, 0}, normal, color);
    const uint32_t first = uint32_t(mesh.positions.size());
    for (int i = 0; i < segments; ++i) mesh.AddVertex(ring(2 * Mathf::PI * i / segments) * radius + Vector3{0, y, 0}, normal, color);
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = first + uint32_t(i), b = first + uint32_t((i + 1) % segments);
      // Seen from above the ring runs counter-clockwise, so the top cap goes center, b, a.
      if (normal.y > 0) mesh.AddTriangle(center, b, a);
      else mesh.AddTriangle(center, a, b);
    }
  };
  if (caps != Caps::None) cap(top, top_radius, Vector3::up());
  if (caps == Caps::Both) cap(bottom, bottom_radius, Vector3::down());
  mesh.RecalculateBounds();
  return shading == Shading::Flat ? Flattened(mesh) : mesh;
}

Mesh Mesh::Sphere(float radius, int rings, int segments, Color color, Shading shading) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  Mesh mesh;
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = Mathf::PI * ring / rings;  // 0 at the top
    // One vertex more than there are segments: the last repeats the first position, so the index
    // arithmetic below needs no wrap-round.
    for (int segment = 0; segment <= segments; ++segment) {
      const float azimuth = 2 * Mathf::PI * segment / segments;
      const Vector3 direction{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
      mesh.AddVertex(direction * radius, direction, color);
    }
  }
  const uint32_t columns = uint32_t(segments + 1);
  for (uint32_t ring = 0; ring < uint32_t(rings); ++ring) {
    for (uint32_t segment = 0; segment < uint32_t(segments); ++segment) {
      const uint32_t a = ring * columns + segment, b = a + 1, c = a + columns + 1, d = a + columns;
      // a (upper ring) -> b (next azimuth) runs counter-clockwise from above; seen from
      // outside a, b, c is clockwise.
      if (ring != 0) mesh.AddTriangle(a, b, c);
      // At the poles a whole ring falls on one point, so one triangle of each cell there has no
      // area and is left out. Two rings with 4 segments give 8 triangles.
      if (ring + 1 != uint32_t(rings)) mesh.AddTriangle(a, c, d);
    }
  }
  mesh.RecalculateBounds();
  return shading == Shading::Flat ? Flattened(mesh) : mesh;
}

Mesh Mesh::Torus(float radius, float tube_radius, int segments, int tube_segments, Color color) {
  segments = std::max(3, segments);
  tube_segments = std::max(3, tube_segments);
  Mesh mesh;
  for (int i = 0; i <= segments; ++i) {
    const float around = 2 * Mathf::PI * i / segments;
    const Vector3 radial{std::cos(around), 0, std::sin(around)};
    for (int j = 0; j <= tube_segments; ++j) {
      const float tube = 2 * Mathf::PI * j / tube_segments;
      // A tube angle of 0 lies on the outer rim and a quarter turn on top. The same direction
      // serves as the normal and as the offset from the tube's centre line.
      const Vector3 normal = radial * std::cos(tube) + Vector3::up() * std::sin(tube);
      mesh.AddVertex(radial * radius + normal * tube_radius, normal, color);
    }
  }
  const uint32_t columns = uint32_t(tube_segments + 1);
  for (uint32_t i = 0; i < uint32_t(segments); ++i) {
    for (uint32_t j = 0; j < uint32_t(tube_segments); ++j) {
      const uint32_t a = i * columns + j, b = a + 1, c = a + columns + 1, d = a + columns;
      mesh.AddTriangle(a, b, c);
      mesh.AddTriangle(a, c, d);
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Plane(float width, float depth, Color color) {
  Mesh mesh;
  const float x = width * 0.5f, z = depth * 0.5f;
  // This corner order makes the normal +y, so the front is the upper side.
  mesh.AddQuad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Panel(Vector3 size, Vector3 normal, Color color) {
  Mesh mesh;
  Vector3 u, v;
  // u and v lie across the normal, so for an axis-aligned normal the size along it has no effect:
  // normal +z with size (2, 1, 9) gives a 2 by 1 rectangle. The normal must be of unit length.
  FaceBasis(normal, u, v);
  const Vector3 half = size * 0.5f;
  const Vector3 su = Vector3::Scale(u, half), sv = Vector3::Scale(v, half);
  mesh.AddQuad(-su - sv, -su + sv, su + sv, su - sv, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Disc(float radius, int segments, Color color) {
  segments = std::max(3, segments);
  Mesh mesh;
  const uint32_t center = mesh.AddVertex(Vector3::zero(), Vector3::up(), color);
  for (int i = 0; i < segments; ++i) {
    const float angle = 2 * Mathf::PI * float(i) / float(segments);
    mesh.AddVertex({std::cos(angle) * radius, 0, std::sin(angle) * radius}, Vector3::up(), color);
  }
  // The ring runs counter-clockwise seen from above; clockwise from above is centre, next, this.
  for (int i = 0; i < segments; ++i) {
    // The modulo joins the last rim vertex to the first; the added 1 steps over the centre.
    mesh.AddTriangle(center, center + 1 + uint32_t((i + 1) % segments), center + 1 + uint32_t(i));
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Extrusion(const Vector2Outline& outline, float height, Color color) {
  Mesh mesh;
  const auto& points = outline.points;
  // Fewer than three points enclose no area, so the mesh comes back empty.
  if (points.size() < 3) return mesh;
  const float bottom = -height * 0.5f, top = height * 0.5f;
  auto at = [](Vector2 p, float y) { return Vector3{p.x, y, p.y}; };
  // Top: the outline runs clockwise from above, as a front face needs; bottom reversed.
  const uint32_t top_first = uint32_t(mesh.positions.size());
  for (Vector2 p : points) mesh.AddVertex(at(p, top), Vector3::up(), color);
  // A fan from the first point, which suits convex outlines; a concave one has to be split first,
  // as Chevron does.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) mesh.AddTriangle(top_first, top_first + i, top_first + i + 1);
  const uint32_t bottom_first = uint32_t(mesh.positions.size());
  for (Vector2 p : points) mesh.AddVertex(at(p, bottom), Vector3::down(), color);
  for (uint32_t i = 1; i + 1 < points.size(); ++i) mesh.AddTriangle(bottom_first, bottom_first + i + 1, bottom_first + i);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % points.size()];
    mesh.AddQuad(at(b, bottom), at(b, top), at(a, top), at(a, bottom), color);
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Chevron(float width, float length, float bar_width, float thickness, Color color) {
  const float x = width * 0.5f, z = length * 0.5f;
  // bar_width is measured along z, and length must be at least 0.01 for a valid range.
  bar_width = std::clamp(bar_width, 0.01f, length);
  // Two arms meeting at the tip (0, z); each arm is convex, listed clockwise from above.
  Mesh mesh;
  // With width 2, length 2 and bar width 0.5 the right arm is (0, 1), (1, -0.5), (1, -1), (0,
  // 0.5). Append refreshes the bounds, so no separate call follows.
  mesh.Append(Extrusion({{{0, z}, {x, -z + bar_width}, {x, -z}, {0, z - bar_width}}}, thickness, color));
  mesh.Append(Extrusion({{{0, z}, {0, z - bar_width}, {-x, -z}, {-x, -z + bar_width}}}, thickness, color));
  return mesh;
}

}  // namespace gridlot
