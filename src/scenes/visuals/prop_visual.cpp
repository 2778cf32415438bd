/*
 * Builds the scenery props, each as a named object with one child that draws it. BuildPropVisual
 * asks MeshesFor for the detailed and coarse mesh of the kind and attaches both to the same
 * renderer. The meshes are made once, on the first request, and shared by later props. The coarse
 * functions repeat the positions and sizes of the detailed ones with fewer facets, so a change to
 * one must be made in the other to keep the outline steady when the detail switches.
 */
#include "scenes/visuals/prop_visual.h"

#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

const Color kTrunk = Color::FromHex(0x8B5A3C);
const Color kLeaf = Color::FromHex(0x4FAE4A);
const Color kLeafLight = Color::FromHex(0x7BC95A);
const Color kLeafDark = Color::FromHex(0x3E9444);
const Color kPole = Color::FromHex(0x6E757D);
const Color kLamp = Color::FromHex(0xFFF1C2);

// The trunk ends at 0.5, inside the crown that starts at 0.78 - 0.42 = 0.36, so no gap shows
// between them. The two smaller balls sit off centre to break up the round outline.
Mesh TreeMesh() {
  Mesh mesh;
  mesh.Append(Mesh::Cylinder(0.08f, 0.5f, 7, kTrunk, Shading::Flat), Vector3{0, 0.25f, 0});
  mesh.Append(Mesh::Sphere(0.42f, 4, 7, kLeaf, Shading::Flat), Vector3{0, 0.78f, 0});
  mesh.Append(Mesh::Sphere(0.28f, 3, 6, kLeafLight, Shading::Flat), Vector3{0.18f, 1.05f, -0.08f});
  mesh.Append(Mesh::Sphere(0.25f, 3, 6, kLeafDark, Shading::Flat), Vector3{-0.22f, 0.66f, 0.12f});
  return mesh;
}

Mesh TallTreeMesh() {
  Mesh mesh;
  mesh.Append(Mesh::Cylinder(0.07f, 0.4f, 6, kTrunk, Shading::Flat), Vector3{0, 0.2f, 0});
  // The tiers overlap: they span 0.33 to 1.03, 0.7 to 1.3 and 1.07 to 1.53, so each cone's base is
  // buried around the one below.
  mesh.Append(Mesh::Cone(0.42f, 0.0f, 0.7f, 7, kLeafDark, Shading::Flat), Vector3{0, 0.68f, 0});
  mesh.Append(Mesh::Cone(0.34f, 0.0f, 0.6f, 7, kLeaf, Shading::Flat), Vector3{0, 1.0f, 0});
  mesh.Append(Mesh::Cone(0.24f, 0.0f, 0.46f, 7, kLeafLight, Shading::Flat), Vector3{0, 1.3f, 0});
  return mesh;
}

Mesh LampMesh() {
  Mesh mesh;
  mesh.Append(Mesh::Cylinder(0.09f, 0.1f, 8, kPole, Shading::Flat), Vector3{0, 0.05f, 0});
  mesh.Append(Mesh::Cylinder(0.035f, 1.8f, 8, kPole), Vector3{0, 0.95f, 0});
  // The arm reaches out along +z, so turning the prop chooses the side that is lit.
  mesh.Append(Mesh::RoundedBox({0.06f, 0.05f, 0.42f}, 0.02f, 1, kPole), Vector3{0, 1.84f, 0.19f});
  mesh.Append(Mesh::RoundedBox({0.18f, 0.08f, 0.26f}, 0.03f, 2, kPole), Vector3{0, 1.82f, 0.4f});
  // The light's underside is at 1.765 and the head's at 1.78: it hangs out by 0.015 and is not
  // swallowed by the housing.
  mesh.Append(Mesh::Box({0.13f, 0.02f, 0.2f}, kLamp), Vector3{0, 1.775f, 0.4f});
  return mesh;
}

Mesh BushMesh() {
  Mesh mesh;
  // Squashed to 0.7 of its height, the ball reaches 0.16 - 0.182 = -0.022. Dipping a little below
  // the ground hides the curve underneath, and the other two do the same.
  mesh.Append(Mesh::Sphere(0.26f, 3, 7, kLeaf, Shading::Flat), Vector3{0, 0.16f, 0}, Quaternion::identity(), {1, 0.7f, 1});
  mesh.Append(Mesh::Sphere(0.2f, 3, 6, kLeafLight, Shading::Flat), Vector3{0.2f, 0.13f, 0.05f}, Quaternion::identity(), {1, 0.7f, 1});
  mesh.Append(Mesh::Sphere(0.18f, 3, 6, kLeafDark, Shading::Flat), Vector3{-0.18f, 0.12f, -0.04f}, Quaternion::identity(), {1, 0.7f, 1});
  return mesh;
}

// The coarse props: fewer facets, and no cap a camera looking down cannot see.
Mesh CoarseTreeMesh() {
  Mesh mesh;
  // Both ends of the trunk are hidden, one on the ground and one in the crown, so neither needs a
  // cap.
  mesh.Append(Mesh::Cylinder(0.08f, 0.5f, 5, kTrunk, Shading::Flat, Caps::None), Vector3{0, 0.25f, 0});
  mesh.Append(Mesh::Sphere(0.42f, 3, 6, kLeaf, Shading::Flat), Vector3{0, 0.78f, 0});
  mesh.Append(Mesh::Sphere(0.28f, 2, 5, kLeafLight, Shading::Flat), Vector3{0.18f, 1.05f, -0.08f});
  mesh.Append(Mesh::Sphere(0.25f, 2, 5, kLeafDark, Shading::Flat), Vector3{-0.22f, 0.66f, 0.12f});
  return mesh;
}

Mesh CoarseTallTreeMesh() {
  Mesh mesh;
  mesh.Append(Mesh::Cylinder(0.07f, 0.4f, 5, kTrunk, Shading::Flat, Caps::None), Vector3{0, 0.2f, 0});
  // The cones taper to a point and their undersides face the ground, so they go without caps.
  mesh.Append(Mesh::Cone(0.42f, 0.0f, 0.7f, 6, kLeafDark, Shading::Flat, Caps::None), Vector3{0, 0.68f, 0});
  mesh.Append(Mesh::Cone(0.34f, 0.0f, 0.6f, 6, kLeaf, Shading::Flat, Caps::None), Vector3{0, 1.0f, 0});
  mesh.Append(Mesh::Cone(0.24f, 0.0f, 0.46f, 6, kLeafLight, Shading::Flat, Caps::None), Vector3{0, 1.3f, 0});
  return mesh;
}

Mesh CoarseLampMesh() {
  Mesh mesh;
  // The foot keeps its top, which shows as a ledge round the thinner pole.
  mesh.Append(Mesh::Cylinder(0.09f, 0.1f, 6, kPole, Shading::Flat, Caps::Top), Vector3{0, 0.05f, 0});
  mesh.Append(Mesh::Cylinder(0.035f, 1.8f, 5, kPole, Shading::Smooth, Caps::None), Vector3{0, 0.95f, 0});
  mesh.Append(Mesh::Box({0.06f, 0.05f, 0.42f}, kPole), Vector3{0, 1.84f, 0.19f});
  mesh.Append(Mesh::Box({0.18f, 0.08f, 0.26f}, kPole), Vector3{0, 1.82f, 0.4f});
  // A single face turned down replaces the box. At 1.775 it stays 0.005 below the head, clear of
  // its underside.
  mesh.Append(Mesh::Panel({0.13f, 0, 0.2f}, Vector3::down(), kLamp), Vector3{0, 1.775f, 0.4f});
  return mesh;
}

Mesh CoarseBushMesh() {
  Mesh mesh;
  // Centres, radii and squash match the detailed bush; the facet counts alone differ.
  mesh.Append(Mesh::Sphere(0.26f, 2, 6, kLeaf, Shading::Flat), Vector3{0, 0.16f, 0}, Quaternion::identity(), {1, 0.7f, 1});
  mesh.Append(Mesh::Sphere(0.2f, 2, 5, kLeafLight, Shading::Flat), Vector3{0.2f, 0.13f, 0.05f}, Quaternion::identity(), {1, 0.7f, 1});
  mesh.Append(Mesh::Sphere(0.18f, 2, 5, kLeafDark, Shading::Flat), Vector3{-0.18f, 0.12f, -0.04f}, Quaternion::identity(), {1, 0.7f, 1});
  return mesh;
}

struct PropMeshes {
  SharedMesh fine, coarse;
};

const PropMeshes& MeshesFor(PropKind kind) {
  // The first call builds the meshes of all four kinds, whichever one is asked for. They are
  // static, so the returned reference stays good after the call.
  static const PropMeshes tree{Share(TreeMesh()), Share(CoarseTreeMesh())};
  static const PropMeshes tall{Share(TallTreeMesh()), Share(CoarseTallTreeMesh())};
  static const PropMeshes lamp{Share(LampMesh()), Share(CoarseLampMesh())};
  static const PropMeshes bush{Share(BushMesh()), Share(CoarseBushMesh())};
  switch (kind) {
    case PropKind::Tree: return tree;
    case PropKind::TallTree: return tall;
    case PropKind::LampPost: return lamp;
    case PropKind::Bush: return bush;
  }
  // Reached by a value outside the listed kinds, which is drawn as a tree; NameOf calls it "Prop".
  return tree;
}

const char* NameOf(PropKind kind) {
  switch (kind) {
    case PropKind::Tree: return "Tree";
    case PropKind::TallTree: return "TallTree";
    case PropKind::LampPost: return "LampPost";
    case PropKind::Bush: return "Bush";
  }
  return "Prop";
}

}  // namespace

// The caller gets the outer object, which has no renderer of its own, and can place or turn it
// without touching the mesh child.
GameObject* BuildPropVisual(Transform* parent, PropKind kind) {
  GameObject* prop = GameObject::Create(NameOf(kind), parent);
  const PropMeshes& meshes = MeshesFor(kind);
  MeshRenderer* renderer = visual_parts::AddMeshChild(&prop->transform(), "Mesh", meshes.fine,
                                                      visual_parts::VertexColorMaterial(), visual_parts::CastsShadow::Yes);
  visual_parts::UseLowDetailMesh(renderer, meshes.coarse);
  return prop;
}

}  // namespace gridlot
