#pragma once
// CPU geometry in the engine's own space (left-handed, y up): triangles with per-vertex
// normals and colours. Headless code builds meshes for scene objects; the desktop renderer
// uploads them once per mesh (keyed by `id`) and draws identical meshes instanced.
//
// Every shape below is centred on its own bounds; wind triangles clockwise seen from the
// front (the engine's left-handed convention), which the renderer maps to GL's front faces.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace gridlot {

// How normals are laid out on curved shapes.
enum class Shading {
  Smooth,  // one normal per vertex, averaged across the surface
  Flat,    // one normal per face: the faceted low-poly look
};

// Which ends of a cylinder or cone are closed. A cap that no camera can see (the bottom of a
// part standing on something) costs vertices and triangles for nothing.
enum class Caps { Both, Top, None };

struct Vector2Outline {
  std::vector<Vector2> points;  // a convex or simple polygon in the xz plane, clockwise from above
};

class Mesh {
 public:
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  // unit length, one per position
  std::vector<Color> colors;     // one per position; multiplied by the material's colour
  std::vector<uint32_t> indices;  // three per triangle

  Mesh();  // takes a fresh id
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) noexcept = default;
  Mesh& operator=(Mesh&&) noexcept = default;

  // Unique per mesh value; a copy gets its own id because it may be changed.
  uint64_t id() const { return id_; }
  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  // Recomputes the bounds from the positions; call after editing positions by hand.
  void RecalculateBounds();

  // Appends `other` carried by `transform`; normals follow the inverse transpose. A colour
  // given replaces the other mesh's colours.
  void Append(const Mesh& other, const Matrix4x4& transform = {}, std::optional<Color> recolour = {});
  void Append(const Mesh& other, Vector3 position, Quaternion rotation = Quaternion::identity(),
              Vector3 scale = Vector3::one(), std::optional<Color> recolour = {});

  // Shapes. Sizes are full sizes (not half sizes) in world units.
  static Mesh Box(Vector3 size, Color color = Color::White());
  // A box whose edges and corners are rounded with `radius` (clamped to half the smallest
  // side), `segments` steps per quarter round; smooth normals.
  static Mesh RoundedBox(Vector3 size, float radius, int segments = 3, Color color = Color::White());
  // A box whose edges are cut at 45 degrees by `bevel`; flat normals (chunky toy look).
  static Mesh BevelledBox(Vector3 size, float bevel, Color color = Color::White());
  // The fewest-triangle rounded block: the corners of each face pulled in by `chamfer` (clamped
  // below half the smallest side), one strip per edge and one triangle per corner: 24 vertices,
  // 44 triangles. Each vertex keeps its face's normal, so the strips shade from one face to
  // the next as a rounded edge would.
  static Mesh ChamferedBox(Vector3 size, float chamfer, Color color = Color::White());
  // A box whose top face (x, z sizes) differs from its bottom: cabins with sloped windows.
  static Mesh TaperedBox(Vector2 bottom_size, Vector2 top_size, float height, Color color = Color::White());
  // Along y; caps on both ends.
  static Mesh Cylinder(float radius, float height, int segments = 16, Color color = Color::White(),
                       Shading shading = Shading::Smooth, Caps caps = Caps::Both);
  // A truncated cone along y from `bottom_radius` to `top_radius` (0 for a pointed cone).
  static Mesh Cone(float bottom_radius, float top_radius, float height, int segments = 16,
                   Color color = Color::White(), Shading shading = Shading::Smooth, Caps caps = Caps::Both);
  static Mesh Sphere(float radius, int rings = 8, int segments = 12, Color color = Color::White(),
                     Shading shading = Shading::Smooth);
  // A ring round the y axis: `radius` to the tube's centre, `tube_radius` of the tube.
  static Mesh Torus(float radius, float tube_radius, int segments = 16, int tube_segments = 8,
                    Color color = Color::White());
  // A flat rectangle in the xz plane facing up (+y).
  static Mesh Plane(float width, float depth, Color color = Color::White());
  // A flat rectangle through the origin facing `normal`, one of the six axis directions; it
  // spans `size` along the other two axes (the size along the normal is ignored). Paint on a
  // face of a box: two triangles where a thin box would take twelve.
  static Mesh Panel(Vector3 size, Vector3 normal, Color color = Color::White());
  // A flat polygon of `segments` sides in the xz plane facing up.
  static Mesh Disc(float radius, int segments = 16, Color color = Color::White());
  // A bold chevron pointing along +z, `width` across, `length` deep, `thickness` high (a slab
  // so it reads as paint when laid on the ground).
  static Mesh Chevron(float width, float length, float bar_width, float thickness, Color color = Color::White());
  // A prism: a simple polygon in the xz plane extruded along y by `height`.
  static Mesh Extrusion(const Vector2Outline& outline, float height, Color color = Color::White());

 private:
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(Vector3 position, Vector3 normal, Color color);
  // A flat quad with corners clockwise seen from the front.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);

  uint64_t id_;
  Bounds bounds_;
};

// Shared, immutable geometry as scene objects hold it.
using SharedMesh = std::shared_ptr<const Mesh>;
inline SharedMesh Share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

}  // namespace gridlot
