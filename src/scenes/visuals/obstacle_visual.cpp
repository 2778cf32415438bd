#include "scenes/visuals/obstacle_visual.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/time.h"
#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

using visual_parts::AddMeshChild;
using visual_parts::CastsShadow;
using visual_parts::Shade;
using visual_parts::VertexColorMaterial;

const Color kDarkGrey = Color::FromHex(0x3A3F47);
const Color kSteel = Color::FromHex(0xB8BEC6);
const Color kHole = Color::FromHex(0x2E3237);
const Color kRim = Color::FromHex(0x7C828A);

std::string Key(const char* what, const ObstacleModel& model, Vector2Int size) {
  auto hex = [](Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return std::string(text);
  };
  return std::string(what) + "/" + std::to_string(size.x) + "x" + std::to_string(size.y) + "/" + hex(model.color) +
         hex(model.accentColor) + "/" + std::to_string(model.height);
}

// One mesh per look, shared by every obstacle that has it.
SharedMesh Cached(const std::string& key, const std::function<Mesh()>& build) {
  static std::map<std::string, SharedMesh> cache;
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  return cache.emplace(key, Share(build())).first->second;
}

Mesh ConeMesh(const ObstacleModel& model) {
  const float height = std::max(0.2f, model.height);
  const float base = 0.06f, cone = height - base;
  Mesh mesh;
  const float bottom_radius = 0.3f, top_radius = 0.06f;
  mesh.Append(Mesh::RoundedBox({0.74f, base, 0.74f}, 0.03f, 1, Shade(model.color, 0.8f)), Vector3{0, base / 2, 0});
  mesh.Append(Mesh::Cone(bottom_radius, top_radius, cone, 16, model.color, Shading::Flat), Vector3{0, base + cone / 2, 0});
  // The white band: a short ring standing just proud of the cone's surface.
  const float band_low = base + cone * 0.42f, band_high = base + cone * 0.62f;
  auto radius_at = [&](float y) { return bottom_radius + (top_radius - bottom_radius) * (y - base) / cone + 0.006f; };
  mesh.Append(Mesh::Cone(radius_at(band_low), radius_at(band_high), band_high - band_low, 16, model.accentColor, Shading::Flat),
              Vector3{0, (band_low + band_high) / 2, 0});
  mesh.Append(Mesh::Sphere(0.065f, 4, 8, model.color, Shading::Flat), Vector3{0, height - 0.01f, 0});
  return mesh;
}

Mesh BarrierMesh(const ObstacleModel& model, Vector2Int size) {
  const float length = float(size.y) - 0.3f, top = std::max(0.3f, model.height);
  const float board_height = 0.2f, board_y = top - board_height / 2;
  Mesh mesh;
  // Striped board along z: alternating main and accent blocks.
  const int stripes = std::max(3, size.y * 3) | 1;
  const float stripe = length / float(stripes);
  for (int i = 0; i < stripes; ++i) {
    const Color color = i % 2 == 0 ? model.color : model.accentColor;
    mesh.Append(Mesh::Box({0.2f, board_height, stripe}, color), Vector3{0, board_y, -length / 2 + stripe * (float(i) + 0.5f)});
  }
  // Legs with feet, one per cell.
  for (int i = 0; i < size.y; ++i) {
    const float z = -float(size.y) / 2 + float(i) + 0.5f;
    mesh.Append(Mesh::Box({0.06f, board_y, 0.06f}, kSteel), Vector3{0, board_y / 2, z});
    mesh.Append(Mesh::RoundedBox({0.5f, 0.06f, 0.14f}, 0.025f, 1, kDarkGrey), Vector3{0, 0.03f, z});
  }
  return mesh;
}

float PostX(int index, Vector2Int size) { return -float(size.x) / 2 + float(index) + 0.5f; }

// The sockets keep the post's colour as a ring round the hole, so a sunk bollard still says
// which colour sleeps there; a green one adds its white ring, as its post does.
Mesh BollardBaseMesh(const ObstacleModel& model, Vector2Int size) {
  Mesh mesh;
  const bool coloured = model.startingColor == BollardColor::Green || model.startingColor == BollardColor::Red;
  const Color ring = coloured ? Shade(model.color, 0.9f) : kRim;
  for (int i = 0; i < size.x; ++i) {
    mesh.Append(Mesh::Cylinder(0.25f, 0.012f, 16, ring), Vector3{PostX(i, size), 0.006f, 0});
    if (model.startingColor == BollardColor::Green) {
      mesh.Append(Mesh::Cylinder(0.2f, 0.012f, 16, model.accentColor), Vector3{PostX(i, size), 0.0075f, 0});
    }
    mesh.Append(Mesh::Cylinder(0.165f, 0.012f, 16, kHole), Vector3{PostX(i, size), 0.009f, 0});
  }
  return mesh;
}

// One post; the row is one renderer per post so each casts its own round shadow.
Mesh BollardPostMesh(const ObstacleModel& model) {
  // The top stays a hair below the ground when sunk by its full height, so nothing flickers.
  const float top = std::max(0.05f, model.height) - 0.012f;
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
    mesh.Append(Mesh::Cylinder(0.155f, 0.08f, 16, model.accentColor), Vector3{0, top * 0.62f, 0});
    mesh.Append(Mesh::Cylinder(0.17f, 0.05f, 16, Shade(model.color, 0.85f), Shading::Flat), Vector3{0, top - 0.025f, 0});
  } else {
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
  mesh.Append(Mesh::Chevron(0.4f, 0.28f, 0.13f, 0.012f, Shade(model.accentColor, 0.92f)), Vector3{0, 0.018f, -0.22f});
  return mesh;
}

struct RobotMeshes {
  SharedMesh legs, body, arm;
};

// Seen from above a robot of the authored proportions covers a third of its cell: it is drawn
// broader (not taller), to read at a glance among the cars while still standing in its cell.
constexpr float kRobotBroadening = 1.35f;

float RobotScale(const ObstacleModel& model) { return std::max(0.4f, model.height) / 0.8f; }

RobotMeshes RobotParts(const ObstacleModel& model) {
  const std::string key = Key("robot", model, {1, 1});
  const float scale = RobotScale(model);
  RobotMeshes parts;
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
    const Color face = Color::FromHex(0x263241), eye = Color::FromHex(0x7CF3FF);
    mesh.Append(Mesh::RoundedBox(Vector3{0.52f, 0.32f, 0.4f} * scale, 0.1f * scale, 3, model.color), Vector3{0, 0.34f, 0} * scale);
    mesh.Append(Mesh::RoundedBox(Vector3{0.22f, 0.12f, 0.02f} * scale, 0.02f * scale, 1, model.accentColor), Vector3{0, 0.35f, 0.2f} * scale);
    mesh.Append(Mesh::RoundedBox(Vector3{0.5f, 0.3f, 0.4f} * scale, 0.11f * scale, 3, model.accentColor), Vector3{0, 0.64f, 0} * scale);
    mesh.Append(Mesh::RoundedBox(Vector3{0.4f, 0.17f, 0.03f} * scale, 0.06f * scale, 2, face), Vector3{0, 0.65f, 0.195f} * scale);
    for (float side : {-1.0f, 1.0f}) {
      mesh.Append(Mesh::Sphere(0.04f * scale, 4, 8, eye), Vector3{side * 0.09f, 0.66f, 0.215f} * scale);
    }
    mesh.Append(Mesh::Cylinder(0.015f * scale, 0.12f * scale, 6, kDarkGrey), Vector3{0, 0.84f, 0} * scale);
    mesh.Append(Mesh::Sphere(0.05f * scale, 4, 8, Color::FromHex(0xFF5A5F)), Vector3{0, 0.92f, 0} * scale);
    return mesh;
  });
  parts.arm = Cached(key + "/arm", [&] {
    Mesh mesh;
    mesh.Append(Mesh::RoundedBox(Vector3{0.09f, 0.22f, 0.1f} * scale, 0.04f * scale, 2, model.color), Vector3{0, -0.08f, 0} * scale);
    mesh.Append(Mesh::Sphere(0.055f * scale, 4, 8, model.accentColor), Vector3{0, -0.2f, 0} * scale);
    return mesh;
  });
  return parts;
}

void BuildRobot(ObstacleVisual& visual, const ObstacleModel& model) {
  const float scale = RobotScale(model);
  const RobotMeshes parts = RobotParts(model);
  Transform* collidable = &visual.collidablePart->transform();
  MeshRenderer* legs = AddMeshChild(collidable, "Legs", parts.legs, VertexColorMaterial());
  legs->transform()->SetLocalScale({kRobotBroadening, 1, kRobotBroadening});
  visual.renderers.push_back(legs);
  GameObject* body = GameObject::Create("Body", collidable);
  body->transform().SetLocalScale({kRobotBroadening, 1, kRobotBroadening});
  auto* body_renderer = body->AddComponent<MeshRenderer>(parts.body, VertexColorMaterial());
  body_renderer->castShadows = true;
  visual.renderers.push_back(body_renderer);
  auto* motion = visual.root->AddComponent<RobotIdleMotion>();
  motion->body = &body->transform();
  for (float side : {-1.0f, 1.0f}) {
    MeshRenderer* arm = AddMeshChild(&body->transform(), side < 0 ? "LeftArm" : "RightArm", parts.arm, VertexColorMaterial());
    arm->transform()->SetLocalPosition(Vector3{side * 0.31f, 0.45f, 0} * scale);
    (side < 0 ? motion->leftArm : motion->rightArm) = arm->transform();
    visual.renderers.push_back(arm);
  }
}

}  // namespace

ObstacleVisual BuildObstacleVisual(Transform* parent, const ObstacleModel& model, Vector2Int size) {
  ObstacleVisual visual;
  visual.root = GameObject::Create("ObstacleVisual", parent);
  visual.collidablePart = GameObject::Create("CollidablePart", &visual.root->transform());
  Transform* collidable = &visual.collidablePart->transform();
  switch (model.type) {
    case ObstacleModelType::Cone:
      visual.renderers.push_back(AddMeshChild(collidable, "Cone", Cached(Key("cone", model, size), [&] { return ConeMesh(model); }),
                                              VertexColorMaterial(), CastsShadow::Yes));
      break;
    case ObstacleModelType::Barrier:
      visual.renderers.push_back(AddMeshChild(collidable, "Barrier",
                                              Cached(Key("barrier", model, size), [&] { return BarrierMesh(model, size); }),
                                              VertexColorMaterial(), CastsShadow::Yes));
      break;
    case ObstacleModelType::Bollard: {
      visual.renderers.push_back(AddMeshChild(&visual.root->transform(), "Sockets",
                                              Cached(Key("bollard-base", model, size), [&] { return BollardBaseMesh(model, size); }),
                                              VertexColorMaterial()));
      visual.movablePart = GameObject::Create("MovablePart", collidable);
      const SharedMesh post = Cached(Key("bollard-post", model, {1, 1}), [&] { return BollardPostMesh(model); });
      for (int i = 0; i < size.x; ++i) {
        MeshRenderer* renderer = AddMeshChild(&visual.movablePart->transform(), "Post" + std::to_string(i), post,
                                              VertexColorMaterial(), model.height > 0.1f ? CastsShadow::Yes : CastsShadow::No);
        renderer->transform()->SetLocalPosition({PostX(i, size), 0, 0});
        visual.renderers.push_back(renderer);
      }
      break;
    }
    case ObstacleModelType::Robot: BuildRobot(visual, model); break;
    case ObstacleModelType::Arrow:
      visual.renderers.push_back(AddMeshChild(collidable, "Arrow", Cached(Key("arrow", model, size), [&] { return ArrowMesh(model); }),
                                              VertexColorMaterial()));
      break;
  }
  return visual;
}

void RobotIdleMotion::Update() {
  phase_ += Time::deltaTime() * stepsPerSecond * 2 * Mathf::PI;
  if (phase_ > 2 * Mathf::PI * 1000) phase_ -= 2 * Mathf::PI * 1000;
  if (body) body->SetLocalPosition({0, bobHeight * std::fabs(std::sin(phase_)), 0});
  const float swing = 28.0f * std::sin(phase_);
  if (leftArm) leftArm->SetLocalEulerAngles({swing, 0, 0});
  if (rightArm) rightArm->SetLocalEulerAngles({-swing, 0, 0});
}

}  // namespace gridlot
