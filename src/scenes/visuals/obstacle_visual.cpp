/*
 * Turns an obstacle model into a small tree of game objects with renderers, and animates the
 * robot. BuildObstacleVisual creates the root and the collidable part, then picks the pieces by
 * model type; each piece takes a detailed and a coarse mesh from a cache that lives as long as the
 * program, so obstacles with equal keys share geometry. The mesh functions bake colours into the
 * vertices, which lets the pieces use one kind of material. The robot takes a longer path through
 * RobotParts and BuildRobot, because its body and arms need transforms of their own for
 * RobotIdleMotion to move each frame.
 */
#include "scenes/visuals/obstacle_visual.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/time.h"
#include "scenes/visuals/obstacle_coarse_model.h"
#include "scenes/visuals/obstacle_measures.h"
#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

using visual_parts::AddMeshChild;
using visual_parts::CastsShadow;
using visual_parts::Shade;
using visual_parts::UseLowDetailMesh;
using visual_parts::VertexColorMaterial;
using namespace obstacle_measures;

// Joins the piece's name, the size, both colours and the height into one text; two models that
// give the same text get the same mesh. A 1x1 cone in ff8000 and ffffff with height 0.6 gives
// "cone/1x1/ff8000ffffff/0.600000".
std::string Key(const char* what, const ObstacleModel& model, Vector2Int size) {
  auto hex = [](Color c) {
    char text[16];
    // Adding 0.5 before the cut to int rounds to the nearest step: a channel of 0.5 becomes 128,
    // written 80.
    std::snprintf(text, sizeof text, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return std::string(text);
  };
  return std::string(what) + "/" + std::to_string(size.x) + "x" + std::to_string(size.y) + "/" + hex(model.color) +
         hex(model.accentColor) + "/" + std::to_string(model.height);
}

// One mesh per look, shared by every obstacle that has it.
SharedMesh Cached(const std::string& key, const std::function<Mesh()>& build) {
  // Entries are never removed here, so a mesh stays loaded after the last obstacle using it is
  // gone.
  static std::map<std::string, SharedMesh> cache;
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  // The build function runs on a miss and not otherwise, which makes asking again for a known look
  // cheap.
  return cache.emplace(key, Share(build())).first->second;
}

// The same proportions as CoarseConeMesh, with 16 sides, a rounded plate and a ball on the tip.
Mesh ConeMesh(const ObstacleModel& model) {
  const float height = std::max(0.2f, model.height);
  const float base = 0.06f, cone = height - base;
  Mesh mesh;
  const float bottom_radius = 0.3f, top_radius = 0.06f;
  mesh.Append(Mesh::RoundedBox({0.74f, base, 0.74f}, 0.03f, 1, Shade(model.color, 0.8f)), Vector3{0, base / 2, 0});
  mesh.Append(Mesh::Cone(bottom_radius, top_radius, cone, 16, model.color, Shading::Flat), Vector3{0, base + cone / 2, 0});
  // The white band: a short ring standing just proud of the cone's surface.
  const float band_low = base + cone * 0.42f, band_high = base + cone * 0.62f;
  // The cone's radius at height y, widened by 0.006 so that the band is not buried in the surface.
  auto radius_at = [&](float y) { return bottom_radius + (top_radius - bottom_radius) * (y - base) / cone + 0.006f; };
  mesh.Append(Mesh::Cone(radius_at(band_low), radius_at(band_high), band_high - band_low, 16, model.accentColor, Shading::Flat),
              Vector3{0, (band_low + band_high) / 2, 0});
  // The ball's radius of 0.065 is a little more than the cone's 0.06 at the top, so it covers the
  // flat end. It rises 0.055 above the model's height.
  mesh.Append(Mesh::Sphere(0.065f, 4, 8, model.color, Shading::Flat), Vector3{0, height - 0.01f, 0});
  return mesh;
}

// The board is 0.3 shorter than its cells, which leaves 0.15 free at each end towards the
// neighbours.
Mesh BarrierMesh(const ObstacleModel& model, Vector2Int size) {
  const float length = float(size.y) - 0.3f, top = std::max(0.3f, model.height);
  const float board_height = 0.2f, board_y = top - board_height / 2;
  Mesh mesh;
  // Striped board along z: alternating main and accent blocks.
  const int stripes = std::max(3, size.y * 3) | 1;
  // The count above is odd, so the first and last blocks are both in the main colour: one cell
  // gives 3 blocks of 0.7 / 3 = 0.233.
  const float stripe = length / float(stripes);
  for (int i = 0; i < stripes; ++i) {
    const Color color = i % 2 == 0 ? model.color : model.accentColor;
    mesh.Append(Mesh::Box({0.2f, board_height, stripe}, color), Vector3{0, board_y, -length / 2 + stripe * (float(i) + 0.5f)});
  }
  // Legs with feet, one per cell.
  for (int i = 0; i < size.y; ++i) {
    // The centre of cell i measured from the middle of the barrier: with two cells, -0.5 and 0.5.
    const float z = -float(size.y) / 2 + float(i) + 0.5f;
    mesh.Append(Mesh::Box({0.06f, board_y, 0.06f}, kSteel), Vector3{0, board_y / 2, z});
    mesh.Append(Mesh::RoundedBox({0.5f, 0.06f, 0.14f}, 0.025f, 1, kDarkGrey), Vector3{0, 0.03f, z});
  }
  return mesh;
}

// A green socket adds its white ring, as its post does.
Mesh BollardBaseMesh(const ObstacleModel& model, Vector2Int size) {
  Mesh mesh;
  const Color ring = HasColouredSocket(model) ? Shade(model.color, 0.9f) : kRim;
  for (int i = 0; i < size.x; ++i) {
    // Three cylinders of equal thickness, each centred 0.0015 higher than the last, so their tops
    // lie at 0.012, 0.0135 and 0.015. With level tops the ring, the white and the hole would
    // flicker through each other.
    mesh.Append(Mesh::Cylinder(0.25f, 0.012f, 16, ring), Vector3{PostX(i, size), 0.006f, 0});
    if (model.startingColor == BollardColor::Green) {
      // White shows between the hole's radius of 0.165 and 0.2, and the post's colour from there
      // out to 0.25.
      mesh.Append(Mesh::Cylinder(0.2f, 0.012f, 16, model.accentColor), Vector3{PostX(i, size), 0.0075f, 0});
    }
    mesh.Append(Mesh::Cylinder(0.165f, 0.012f, 16, kHole), Vector3{PostX(i, size), 0.009f, 0});
  }
  return mesh;
}

// One post; the row is one renderer per post so each casts its own round shadow.
Mesh BollardPostMesh(const ObstacleModel& model) {
  const float top = PostTop(model);
  Mesh mesh;
  if (model.startingColor == BollardColor::Green) {
    // Green: a rounded cap with a white ring round it.
    const float cap = 0.13f * 0.45f, shaft = top - cap;
    mesh.Append(Mesh::Cylinder(0.15f, shaft, 16, model.color), Vector3{0, shaft / 2, 0});
    mesh.Append(Mesh::Sphere(0.13f, 6, 12, model.color), Vector3{0, shaft, 0}, Quaternion::identity(), Vector3{1, 0.45f, 1});
    mesh.Append(Mesh::Torus(0.15f, 0.045f, 16, 8, model.accentColor), Vector3{0, shaft - 0.03f, 0});
  } else if (model.startingColor == BollardColor::Red) {
    // Red: a dark band and a flat, square-edged cap.
    mesh.Append(Mesh::Cylinder(0.15f, top, 16, model.color), Vector3{0, top / 2, 0});
    // The band is 0.005 wider than the shaft, just enough to cover it, and sits at 62% of the
    // height.
    mesh.Append(Mesh::Cylinder(0.155f, 0.08f, 16, model.accentColor), Vector3{0, top * 0.62f, 0});
    mesh.Append(Mesh::Cylinder(0.17f, 0.05f, 16, Shade(model.color, 0.85f), Shading::Flat), Vector3{0, top - 0.025f, 0});
  } else {
    // Other colours get a flatter cap. The shaft keeps at least 0.01, as a low post can have a top
    // below the cap's own 0.045.
    const float cap = 0.15f * 0.3f, shaft = std::max(0.01f, top - cap);
    mesh.Append(Mesh::Cylinder(0.15f, shaft, 16, model.color), Vector3{0, shaft / 2, 0});
    mesh.Append(Mesh::Sphere(0.15f, 4, 10, model.accentColor), Vector3{0, shaft, 0}, Quaternion::identity(), Vector3{1, 0.3f, 1});
  }
  return mesh;
}

Mesh ArrowMesh(const ObstacleModel& model) {
  Mesh mesh;
  mesh.Append(Mesh::RoundedBox({0.84f, 0.014f, 0.84f}, 0.007f, 1, model.color), Vector3{0, 0.007f, 0});
  mesh.Append(Mesh::Chevron(0.58f, 0.42f, 0.17f, 0.012f, model.accentColor), Vector3{0, 0.018f, 0.08f});
  // The smaller, slightly darker chevron trails the first, so the pair reads as pointing along +z.
  mesh.Append(Mesh::Chevron(0.4f, 0.28f, 0.13f, 0.012f, Shade(model.accentColor, 0.92f)), Vector3{0, 0.018f, -0.22f});
  return mesh;
}

// The robot is split where it moves: the legs stand still, the body bobs and one arm mesh serves
// both sides.
struct RobotMeshes {
  SharedMesh legs, body, arm;
  SharedMesh coarseLegs, coarseBody, coarseArm;
};

RobotMeshes RobotParts(const ObstacleModel& model) {
  // The size is fixed at 1x1 because no robot mesh depends on it; scale comes from the height
  // alone, with 0.8 giving 1.
  const std::string key = Key("robot", model, {1, 1});
  const float scale = RobotScale(model);
  RobotMeshes parts;
  // The builders capture by reference, which holds because Cached runs them before it returns and
  // does not keep them.
  parts.legs = Cached(key + "/legs", [&] {
    Mesh mesh;
    for (float side : {-1.0f, 1.0f}) {
      mesh.Append(Mesh::Cylinder(0.06f, 0.16f, 8, kDarkGrey, Shading::Flat), Vector3{side * 0.12f, 0.1f, 0} * scale);
      mesh.Append(Mesh::RoundedBox({0.15f, 0.06f, 0.22f}, 0.025f, 1, kDarkGrey), Vector3{side * 0.12f, 0.03f, 0.02f} * scale);
    }
    return mesh;
  });
  parts.body = Cached(key + "/body", [&] {
    Mesh mesh;
    const Color face = kRobotFace, eye = kRobotEye;
    mesh.Append(Mesh::RoundedBox(Vector3{0.52f, 0.32f, 0.4f} * scale, 0.1f * scale, 3, model.color), Vector3{0, 0.34f, 0} * scale);
    mesh.Append(Mesh::RoundedBox(Vector3{0.22f, 0.12f, 0.02f} * scale, 0.02f * scale, 1, model.accentColor), Vector3{0, 0.35f, 0.2f} * scale);
    mesh.Append(Mesh::RoundedBox(Vector3{0.5f, 0.3f, 0.4f} * scale, 0.11f * scale, 3, model.accentColor), Vector3{0, 0.64f, 0} * scale);
    // The face plate's front lies at 0.21, before the head's 0.2. The eyes are centred at 0.215,
    // so about half of each ball stands out.
    mesh.Append(Mesh::RoundedBox(Vector3{0.4f, 0.17f, 0.03f} * scale, 0.06f * scale, 2, face), Vector3{0, 0.65f, 0.195f} * scale);
    for (float side : {-1.0f, 1.0f}) {
      mesh.Append(Mesh::Sphere(0.04f * scale, 4, 8, eye), Vector3{side * 0.09f, 0.66f, 0.215f} * scale);
    }
    mesh.Append(Mesh::Cylinder(0.015f * scale, 0.12f * scale, 6, kDarkGrey), Vector3{0, 0.84f, 0} * scale);
    mesh.Append(Mesh::Sphere(0.05f * scale, 4, 8, kRobotLamp), Vector3{0, 0.92f, 0} * scale);
    return mesh;
  });
  parts.arm = Cached(key + "/arm", [&] {
    Mesh mesh;
    // Modelled from the shoulder downwards, since RobotIdleMotion turns the arm about its local
    // origin.
    mesh.Append(Mesh::RoundedBox(Vector3{0.09f, 0.22f, 0.1f} * scale, 0.04f * scale, 2, model.color), Vector3{0, -0.08f, 0} * scale);
    mesh.Append(Mesh::Sphere(0.055f * scale, 4, 8, model.accentColor), Vector3{0, -0.2f, 0} * scale);
    return mesh;
  });
  parts.coarseLegs = Cached(key + "/legs/coarse", [&] { return CoarseRobotLegsMesh(model); });
  parts.coarseBody = Cached(key + "/body/coarse", [&] { return CoarseRobotBodyMesh(model); });
  parts.coarseArm = Cached(key + "/arm/coarse", [&] { return CoarseRobotArmMesh(model); });
  return parts;
}

void BuildRobot(ObstacleVisual& visual, const ObstacleModel& model) {
  const float scale = RobotScale(model);
  const RobotMeshes parts = RobotParts(model);
  Transform* collidable = &visual.collidablePart->transform();
  MeshRenderer* legs = AddMeshChild(collidable, "Legs", parts.legs, VertexColorMaterial());
  // Broadened in x and z but not in y. Legs and body each carry the scale, so the collidable part
  // above them stays unscaled.
  legs->transform()->SetLocalScale({kRobotBroadening, 1, kRobotBroadening});
  UseLowDetailMesh(legs, parts.coarseLegs);
  visual.renderers.push_back(legs);
  GameObject* body = GameObject::Create("Body", collidable);
  body->transform().SetLocalScale({kRobotBroadening, 1, kRobotBroadening});
  auto* body_renderer = body->AddComponent<MeshRenderer>(parts.body, VertexColorMaterial());
  body_renderer->castShadows = true;
  UseLowDetailMesh(body_renderer, parts.coarseBody);
  visual.renderers.push_back(body_renderer);
  // The motion sits on the root but drives the body, leaving the collidable part's transform free
  // for the tilt.
  auto* motion = visual.root->AddComponent<RobotIdleMotion>();
  motion->body = &body->transform();
  for (float side : {-1.0f, 1.0f}) {
    MeshRenderer* arm = AddMeshChild(&body->transform(), side < 0 ? "LeftArm" : "RightArm", parts.arm, VertexColorMaterial());
    // The arm is a child of the body, so it bobs along and is broadened too: 0.31 to the side
    // becomes 0.31 * 1.35 = 0.42 for a robot of scale 1.
    arm->transform()->SetLocalPosition(Vector3{side * 0.31f, 0.45f, 0} * scale);
    (side < 0 ? motion->leftArm : motion->rightArm) = arm->transform();
    UseLowDetailMesh(arm, parts.coarseArm);
    visual.renderers.push_back(arm);
  }
}

}  // namespace

// The root and the collidable part exist for every type; the renderers are also listed in the
// result, so a caller can reach them without walking the tree.
ObstacleVisual BuildObstacleVisual(Transform* parent, const ObstacleModel& model, Vector2Int size) {
  ObstacleVisual visual;
  visual.root = GameObject::Create("ObstacleVisual", parent);
  visual.collidablePart = GameObject::Create("CollidablePart", &visual.root->transform());
  Transform* collidable = &visual.collidablePart->transform();
  // A part with its full and coarse meshes, each built once per look.
  const auto add = [&](Transform* under, std::string name, const std::string& key, const std::function<Mesh()>& fine,
                       const std::function<Mesh()>& coarse, CastsShadow shadow) {
    MeshRenderer* renderer = AddMeshChild(under, std::move(name), Cached(key, fine), VertexColorMaterial(), shadow);
    // Both levels are made here, up front, so no mesh has to be built when the detail switches.
    UseLowDetailMesh(renderer, Cached(key + "/coarse", coarse));
    visual.renderers.push_back(renderer);
    return renderer;
  };
  switch (model.type) {
    case ObstacleModelType::Cone:
      add(collidable, "Cone", Key("cone", model, size), [&] { return ConeMesh(model); }, [&] { return CoarseConeMesh(model); },
          CastsShadow::Yes);
      break;
    case ObstacleModelType::Barrier:
      add(collidable, "Barrier", Key("barrier", model, size), [&] { return BarrierMesh(model, size); },
          [&] { return CoarseBarrierMesh(model, size); }, CastsShadow::Yes);
      break;
    case ObstacleModelType::Bollard: {
      // The sockets hang from the root, not from the collidable part: they stay flat on the ground
      // while the posts sink or tilt.
      add(&visual.root->transform(), "Sockets", Key("bollard-base", model, size), [&] { return BollardBaseMesh(model, size); },
          [&] { return CoarseBollardBaseMesh(model, size); }, CastsShadow::No);
      // Nested in the collidable part, so a post can be sunk and tilted at once without one move
      // overwriting the other.
      visual.movablePart = GameObject::Create("MovablePart", collidable);
      for (int i = 0; i < size.x; ++i) {
        // The key uses 1x1 whatever the row's width, so rows of different length share one post
        // mesh and placement is left to the transform. Posts of height 0.1 or less cast no shadow.
        MeshRenderer* post = add(&visual.movablePart->transform(), "Post" + std::to_string(i), Key("bollard-post", model, {1, 1}),
                                 [&] { return BollardPostMesh(model); }, [&] { return CoarseBollardPostMesh(model); },
                                 model.height > 0.1f ? CastsShadow::Yes : CastsShadow::No);
        post->transform()->SetLocalPosition({PostX(i, size), 0, 0});
      }
      break;
    }
    case ObstacleModelType::Robot: BuildRobot(visual, model); break;
    case ObstacleModelType::Arrow:
      add(collidable, "Arrow", Key("arrow", model, size), [&] { return ArrowMesh(model); }, [&] { return CoarseArrowMesh(model); },
          CastsShadow::No);
      break;
  }
  return visual;
}

void RobotIdleMotion::Update() {
  // At 3 steps a second the phase gains 3 * 2 * PI a second, about 0.31 in a frame of 1/60 s.
  phase_ += Time::deltaTime() * stepsPerSecond * 2 * Mathf::PI;
  // Takes off a whole 1000 turns, so the sine does not jump. Left to grow, the float would lose
  // the precision that small frame steps need.
  if (phase_ > 2 * Mathf::PI * 1000) phase_ -= 2 * Mathf::PI * 1000;
  // The absolute value keeps the body from dipping below its rest height and gives two bobs per
  // turn. This sets the whole local position, so an offset given to the body elsewhere would be
  // lost.
  if (body) body->SetLocalPosition({0, bobHeight * std::fabs(std::sin(phase_)), 0});
  // The arms swing up to 28 degrees in opposite directions and pass each other when the body is
  // lowest.
  const float swing = 28.0f * std::sin(phase_);
  if (leftArm) leftArm->SetLocalEulerAngles({swing, 0, 0});
  if (rightArm) rightArm->SetLocalEulerAngles({-swing, 0, 0});
}

}  // namespace gridlot
