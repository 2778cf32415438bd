/*
 * Checks generated meshes for consistent arrays, outward winding, exact size and, for some shapes,
 * triangle count and volume. A table of builders feeds the general test, which sends each mesh
 * through ExpectWellFormed before looking at its bounds. The same helper checks meshes merged by
 * Append, where transforms can spoil normals or winding. The area and volume helpers sum over
 * triangles, so they detect a missing or reversed face without knowing how the shape was built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/mesh.h"

namespace gridlot {
namespace {

// The builder is stored as a function so that meshes are made while the test runs, not during
// static initialisation, and a failure is reported under the shape's name.
struct ShapeCase {
  std::string name;
  std::function<Mesh()> build;
  Vector3 size;  // expected bounds size, centred on the origin
  bool convex;   // every normal points away from the centre
};

// A false last field merely skips the outward-normal check; a flat cylinder has it too. Oversized
// radii and chamfers must be limited without changing the outer size. Round shapes here use
// segment counts divisible by 4 so that vertices reach the full width on both axes; 6 segments
// would fall short on one. A panel ignores its size along the facing direction: {9, 2, 3} facing
// east measures {0, 2, 3}.
const ShapeCase kShapes[] = {
    {"box", [] { return Mesh::Box({1, 2, 3}); }, {1, 2, 3}, true},
    {"rounded box", [] { return Mesh::RoundedBox({0.8f, 0.45f, 1.8f}, 0.12f, 3); }, {0.8f, 0.45f, 1.8f}, true},
    {"rounded box, radius larger than a side", [] { return Mesh::RoundedBox({1, 0.2f, 1}, 5.0f, 2); }, {1, 0.2f, 1}, true},
    {"bevelled box", [] { return Mesh::BevelledBox({1, 0.5f, 0.3f}, 0.05f); }, {1, 0.5f, 0.3f}, true},
    {"tapered box", [] { return Mesh::TaperedBox({0.8f, 1.0f}, {0.5f, 0.6f}, 0.3f); }, {0.8f, 0.3f, 1.0f}, true},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}, true},
    {"flat cylinder", [] { return Mesh::Cylinder(0.5f, 0.2f, 8, Color::White(), Shading::Flat); }, {1, 0.2f, 1}, false},
    {"cone", [] { return Mesh::Cone(0.5f, 0.0f, 1.0f, 16); }, {1, 1, 1}, true},
    {"truncated cone", [] { return Mesh::Cone(0.3f, 0.1f, 0.6f, 12, Color::White(), Shading::Flat); }, {0.6f, 0.6f, 0.6f}, false},
    {"sphere", [] { return Mesh::Sphere(0.5f, 8, 12); }, {1, 1, 1}, true},
    {"flat sphere", [] { return Mesh::Sphere(0.5f, 4, 8, Color::White(), Shading::Flat); }, {1, 1, 1}, false},
    {"torus", [] { return Mesh::Torus(0.4f, 0.1f); }, {1, 0.2f, 1}, false},
    {"plane", [] { return Mesh::Plane(2, 3); }, {2, 0, 3}, false},
    {"chevron", [] { return Mesh::Chevron(0.8f, 0.6f, 0.2f, 0.02f); }, {0.8f, 0.02f, 0.6f}, false},
    {"extrusion", [] { return Mesh::Extrusion({{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}, 0.5f); }, {2, 0.5f, 2}, true},
    {"chamfered box", [] { return Mesh::ChamferedBox({0.8f, 0.36f, 1.8f}, 0.1f); }, {0.8f, 0.36f, 1.8f}, true},
    {"chamfered box, chamfer larger than a side", [] { return Mesh::ChamferedBox({1, 0.2f, 1}, 5.0f); }, {1, 0.2f, 1}, true},
    {"chamfered box without a chamfer", [] { return Mesh::ChamferedBox({1, 2, 3}, 0); }, {1, 2, 3}, true},
    {"panel facing east", [] { return Mesh::Panel({9, 2, 3}, {1, 0, 0}); }, {0, 2, 3}, false},
    {"panel facing south", [] { return Mesh::Panel({1, 2, 9}, {0, 0, -1}); }, {1, 2, 0}, false},
    {"panel facing up", [] { return Mesh::Panel({1, 9, 3}, {0, 1, 0}); }, {1, 0, 3}, false},
    {"panel facing down", [] { return Mesh::Panel({1, 9, 3}, {0, -1, 0}); }, {1, 0, 3}, false},
    {"disc", [] { return Mesh::Disc(0.5f, 8); }, {1, 0, 1}, false},
    {"cylinder open below", [] { return Mesh::Cylinder(0.5f, 2, 8, Color::White(), Shading::Smooth, Caps::Top); }, {1, 2, 1}, true},
    {"open tube", [] { return Mesh::Cylinder(0.5f, 1, 8, Color::White(), Shading::Flat, Caps::None); }, {1, 1, 1}, false},
};

// The label is printed with each failing component, since the callers loop over many shapes and
// cases.
void ExpectVector(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Arrays agree, normals are unit length, and every triangle is wound so that its front
// (clockwise, left-handed) faces the way its vertex normals say.
void ExpectWellFormed(const Mesh& mesh, const std::string& name) {
  // Sizes and index ranges are checked before anything is looked up through them. A failed ASSERT
  // leaves this helper but not the test that called it.
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
  ASSERT_EQ(mesh.colors.size(), mesh.positions.size()) << name;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
  ASSERT_GT(mesh.triangleCount(), 0u) << name;
  for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount()) << name;
  for (const Vector3& normal : mesh.normals) ASSERT_NEAR(normal.magnitude(), 1.0f, 1e-4f) << name;
  // Wrong triangles are counted, so a reversed shape gives one message instead of one per
  // triangle.
  int wrong = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const Vector3 face = Vector3::Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // Triangles collapsed to a line or point have no direction to compare, so they are passed
    // over.
    if (face.sqrMagnitude() < 1e-12f) continue;
    const Vector3 average = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Only the sign matters, so neither the face vector nor the sum of normals needs to be scaled
    // to unit length.
    if (Vector3::Dot(face, average) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << name << ": triangles wound against their normals";
}

TEST(Mesh, ShapesAreWellFormedAndCentredOnTheirBounds) {
  for (const ShapeCase& shape : kShapes) {
    const Mesh mesh = shape.build();
    ExpectWellFormed(mesh, shape.name);
    ExpectVector(mesh.bounds().center, Vector3::zero(), 1e-4f, shape.name + " centre");
    ExpectVector(mesh.bounds().size(), shape.size, 1e-4f, shape.name + " size");
    if (shape.convex) {
      for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        // With the shape centred on the origin, a normal pointing inward gives a negative product.
        // The small allowance absorbs rounding on normals at right angles to the position.
        ASSERT_GE(Vector3::Dot(mesh.normals[i], mesh.positions[i]), -1e-4f) << shape.name << " vertex " << i;
      }
    }
  }
}

// Sum of the triangles' area vectors: zero for a closed surface, whatever its shape.
Vector3 VectorArea(const Mesh& mesh) {
  Vector3 sum = Vector3::zero();
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]];
    // Half the cross product is the triangle's area along its normal. On a closed surface these
    // cancel: a box's top is balanced by its bottom, and a missing lid would leave its area as the
    // remainder.
    sum = sum + Vector3::Cross(b - a, mesh.positions[mesh.indices[i + 2]] - a) * 0.5f;
  }
  return sum;
}

// Enclosed volume by the divergence theorem; positive when every triangle faces out.
float Volume(const Mesh& mesh) {
  float volume = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]];
    // This is the signed volume of the tetrahedron between the origin and the triangle. Parts
    // lying outside the shape are counted once positively and once negatively, so the origin need
    // not be inside.
    volume += Vector3::Dot(a, Vector3::Cross(b, mesh.positions[mesh.indices[i + 2]])) / 6;
  }
  return volume;
}

TEST(Mesh, LeanShapesAreClosedWhereTheyShouldBeAndSpendOnlyTheTrianglesAsked) {
  const Vector3 size{0.8f, 0.36f, 1.8f};
  const float chamfer = 0.1f;
  const Mesh block = Mesh::ChamferedBox(size, chamfer);
  // Six faces with four corners each give 24 vertices, which the chamfers share instead of adding
  // their own.
  EXPECT_EQ(block.vertexCount(), 24u);
  // Two triangles on each of 6 faces and 12 edge strips, plus one at each of 8 corners: 12 + 24 +
  // 8 = 44.
  EXPECT_EQ(block.triangleCount(), 44u);
  ExpectVector(VectorArea(block), Vector3::zero(), 1e-5f, "a chamfered box has no holes");
  // The box less twelve edge prisms (legs = chamfer) and, at each corner, the chamfer's cube
  // but for the little pyramid the corner triangle leaves.
  const float box = size.x * size.y * size.z;
  // Each prism stops one chamfer short of both ends of its edge, and four edges run along each
  // axis: 0.005 × 4 × (2.96 - 0.6) = 0.0472.
  const float edges = chamfer * chamfer / 2 * 4 * (size.x + size.y + size.z - 6 * chamfer);
  // The pyramid left in each corner cube is a sixth of it, so five sixths are cut away, about
  // 0.0067 over the eight corners.
  const float corners = 8 * chamfer * chamfer * chamfer * 5 / 6;
  EXPECT_NEAR(Volume(block), box - edges - corners, 1e-5f);
  const Mesh closed = Mesh::Cylinder(0.5f, 1, 8);
  ExpectVector(VectorArea(closed), Vector3::zero(), 1e-5f, "a capped cylinder is closed");
  // Each of the 8 segments costs two triangles for the side and one for each cap that is kept.
  EXPECT_EQ(Mesh::Cylinder(0.5f, 1, 8, Color::White(), Shading::Smooth, Caps::Top).triangleCount(), 8u * 3);
  EXPECT_EQ(Mesh::Cylinder(0.5f, 1, 8, Color::White(), Shading::Smooth, Caps::None).triangleCount(), 8u * 2);
  // At the point each side segment narrows to a single triangle, so 6 segments make 6 triangles in
  // all.
  EXPECT_EQ(Mesh::Cone(0.5f, 0, 1, 6, Color::White(), Shading::Smooth, Caps::Top).triangleCount(), 6u)
      << "a pointed cone has no top cap to keep";
  EXPECT_EQ(Mesh::Panel({1, 1, 1}, {0, 0, 1}).triangleCount(), 2u);
  EXPECT_EQ(Mesh::Disc(0.3f, 6).triangleCount(), 6u);
}

TEST(Mesh, AppendCarriesPositionsNormalsAndWindingThroughTheTransform) {
  struct TransformCase {
    std::string name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // The uneven scale tests that normals remain unit length and on the right side. The mirrored
  // case reverses orientation, so Append has to flip the winding or the triangles would face
  // inward.
  const TransformCase cases[] = {
      {"moved", {2, 0, -1}, Quaternion::identity(), Vector3::one()},
      {"turned a quarter", {0, 1, 0}, Quaternion::Euler(0, 90, 0), Vector3::one()},
      {"squashed", {0, 0, 0}, Quaternion::Euler(0, 30, 0), {2, 0.5f, 1}},
      {"mirrored", {0, 0, 0}, Quaternion::identity(), {-1, 1, 1}},
  };
  const Mesh source = Mesh::RoundedBox({1, 1, 2}, 0.2f, 2, Color::FromHex(0xFF0000));
  for (const TransformCase& c : cases) {
    Mesh merged;
    merged.Append(source, c.position, c.rotation, c.scale, Color::FromHex(0x00FF00));
    ExpectWellFormed(merged, c.name);
    // Equal counts are required first because the check below pairs vertices by index, which
    // assumes that Append keeps their order.
    ASSERT_EQ(merged.vertexCount(), source.vertexCount()) << c.name;
    const Matrix4x4 matrix = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    // One vertex stands in for the rest and is compared with the same move, turn and scale
    // expressed as a matrix.
    ExpectVector(merged.positions[7], matrix.MultiplyPoint(source.positions[7]), 1e-4f, c.name);
    // The source is centred on the origin, so turning and scaling leave its centre there and the
    // position alone moves it.
    ExpectVector(merged.bounds().center, c.position, 1e-4f, c.name + " centre");
    EXPECT_EQ(merged.colors[0], Color::FromHex(0x00FF00)) << c.name << ": the recolour replaces";
  }
  // A quarter turn about y carries the 2-long z side onto x.
  Mesh turned;
  turned.Append(source, Vector3::zero(), Quaternion::Euler(0, 90, 0));
  ExpectVector(turned.bounds().size(), {2, 1, 1}, 1e-4f, "turned size");
  EXPECT_EQ(turned.colors[0], Color::FromHex(0xFF0000)) << "without a recolour the colours stay";
}

TEST(Mesh, AppendingSeveralPartsKeepsEachPartsIndices) {
  Mesh car;
  car.Append(Mesh::Box({1, 0.4f, 2}), Vector3{0, 0.3f, 0});
  // A quarter turn about z lays the cylinder's axis along x, so its 0.1 height becomes the wheel's
  // width and it spans x from 0.45 to 0.55.
  car.Append(Mesh::Cylinder(0.2f, 0.1f, 8), Vector3{0.5f, 0.2f, 0.6f}, Quaternion::Euler(0, 0, 90));
  // The second part's indices must be shifted by the vertices already present; otherwise its
  // triangles would be drawn from the body's corners.
  ExpectWellFormed(car, "car");
  EXPECT_EQ(car.vertexCount(), Mesh::Box({1, 1, 1}).vertexCount() + Mesh::Cylinder(0.2f, 0.1f, 8).vertexCount());
  // The wheel sticks out of the body on the east side: x reaches 0.5 + the wheel's half width.
  EXPECT_NEAR(car.bounds().max().x, 0.55f, 1e-4f);
  // The wheel sets the lowest point: its centre at 0.2 less its radius of 0.2 is 0, while the
  // body's underside is at 0.1.
  EXPECT_NEAR(car.bounds().min().y, 0.0f, 1e-4f);
}

TEST(Mesh, ChevronPointsNorth) {
  const Mesh chevron = Mesh::Chevron(1.0f, 0.8f, 0.25f, 0.02f);
  for (size_t i = 0; i < chevron.vertexCount(); ++i) {
    const Vector3 p = chevron.positions[i];
    // The length of 0.8 puts the north edge at z = 0.4. Vertices found there must lie on the
    // centre line, which tells a tip from a flat or reversed end.
    if (std::fabs(p.z - 0.4f) < 1e-5f) EXPECT_NEAR(p.x, 0.0f, 1e-5f) << "only the tip reaches the north edge";
    // Vertices at half the width of 1.0 are the ends of the arms, on either side.
    if (std::fabs(std::fabs(p.x) - 0.5f) < 1e-5f) EXPECT_LT(p.z, 0.0f) << "the arms end south of the middle";
  }
}

TEST(Mesh, CopiesTakeTheirOwnIdentity) {
  const Mesh original = Mesh::Box({1, 1, 1});
  const Mesh copy = original;
  Mesh assigned;
  assigned = original;
  // Assignment is checked apart from copy construction because the two are separate operations,
  // and both must leave the target with an identity of its own.
  EXPECT_NE(copy.id(), original.id());
  EXPECT_NE(assigned.id(), original.id());
  // The contents are equal although the identities differ, so an id tells mesh objects apart and
  // says nothing about their geometry.
  EXPECT_EQ(copy.positions, original.positions);
  const uint64_t id = copy.id();
  // A temporary copy is handed over, so the mesh held by the shared pointer is separate from the
  // local one and has a different id.
  const SharedMesh shared = Share(Mesh(copy));
  EXPECT_NE(shared->id(), id);
  EXPECT_EQ(shared->bounds(), original.bounds());
}

}  // namespace
}  // namespace gridlot
