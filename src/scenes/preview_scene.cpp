/*
 * Builds a whole field from two hand-written tables, one of cars and one of obstacles.
 * BuildPreviewScene lays the lot first, then the scenery and lights, then turns each table row
 * into an object placed by Grid::Place, with a model from the content's default skin or, failing
 * that, a built-in one. What it makes hangs under one root object, except the camera, which stands
 * at the top level. The camera is posed before the dark overlay is made, because the overlay's lit
 * circle is computed from the camera's height.
 */
#include "scenes/preview_scene.h"

#include <optional>

#include "content/grid.h"
#include "content/kind_names.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/screen.h"
#include "scenes/visuals/prop_visual.h"
#include "scenes/visuals/visual_defaults.h"

namespace gridlot {

namespace {

// One row of the car table. The kind finds the skin's model and names the object, while visual
// picks the built-in model when the skin gives none. Size is width by length before turning: the 1
// x 3 car at cell (5, 3) with angle 90 covers columns 3 to 5 of row 3.
struct CarPlacement {
  const char* kind;
  CarVisualKind visual;
  Vector2Int size;
  Vector2Int cell;
  int angle;
};

// Same scheme as CarPlacement, but the built-in fallback needs both the type and the bollard
// colour, as green and red bollards share one type.
struct ObstaclePlacement {
  const char* kind;
  ObstacleModelType type;
  BollardColor bollard;
  Vector2Int size;
  Vector2Int cell;
  int angle;
};

// Cells are (column from the west, row from the north); the placement cell is the front-left
// corner, as levels give it.
const CarPlacement kCars[] = {
    {kind_name::kBus2x3, CarVisualKind::Bus2x3, {2, 3}, {0, 0}, 0},
    {kind_name::kVip1x2, CarVisualKind::VIP1x2, {1, 2}, {3, 0}, 90},
    {kind_name::kCar1x2, CarVisualKind::Car1x2, {1, 2}, {4, 1}, 0},
    {kind_name::kAmbulance1x2, CarVisualKind::Ambulance1x2, {1, 2}, {5, 2}, 180},
    {kind_name::kCar1x2, CarVisualKind::Car1x2, {1, 2}, {3, 1}, 0},
    {kind_name::kCar1x3, CarVisualKind::Car1x3, {1, 3}, {5, 3}, 90},
    {kind_name::kCar1x2, CarVisualKind::Car1x2, {1, 2}, {2, 5}, 90},
    {kind_name::kCar1x2, CarVisualKind::Car1x2, {1, 2}, {1, 7}, 180},
    {kind_name::kCar1x2, CarVisualKind::Car1x2, {1, 2}, {3, 6}, 0},
    {kind_name::kCar1x2, CarVisualKind::Car1x2, {1, 2}, {4, 7}, 270},
};

// Nothing here checks the cells against each other, the car table or the lot's 6 x 8 size, so a
// new row has to be fitted in by hand. The barrier at (0, 5), for example, takes rows 5 to 7 of
// column 0.
const ObstaclePlacement kObstacles[] = {
    {kind_name::kCone1x1, ObstacleModelType::Cone, BollardColor::None, {1, 1}, {5, 0}, 0},
    {kind_name::kRobot1x1, ObstacleModelType::Robot, BollardColor::None, {1, 1}, {2, 2}, 90},
    {kind_name::kArrow1x1, ObstacleModelType::Arrow, BollardColor::None, {1, 1}, {0, 3}, 90},
    {kind_name::kBollardGreen3x1, ObstacleModelType::Bollard, BollardColor::Green, {3, 1}, {0, 4}, 0},
    {kind_name::kBollardRed3x1, ObstacleModelType::Bollard, BollardColor::Red, {3, 1}, {3, 5}, 0},
    {kind_name::kBarrier1x3, ObstacleModelType::Barrier, BollardColor::None, {1, 3}, {0, 5}, 0},
    {kind_name::kCone1x1, ObstacleModelType::Cone, BollardColor::None, {1, 1}, {2, 7}, 0},
};

// The default skin of each type in the content, if any.
const CarSkinProduct* DefaultCarSkin(const Content* content) {
  if (!content) return nullptr;
  for (const CarSkinProduct* skin : content->productDatabase.CarSkins()) {
    if (skin->IsDefault) return skin;
  }
  return nullptr;
}

// The first skin flagged as default wins; null means no content or no such skin, and callers then
// keep the built-in look.
const EnvironmentSkinProduct* DefaultEnvironment(const Content* content) {
  if (!content) return nullptr;
  for (const EnvironmentSkinProduct* skin : content->productDatabase.EnvironmentSkins()) {
    if (skin->IsDefault) return skin;
  }
  return nullptr;
}

// Three things must hold for the skin's model to be used: a default skin, a kind the level
// database knows, and a model in the skin at that kind's index. If one is missing, the car falls
// back to the built-in model. The result is a copy, so it doesn't depend on the skin afterwards.
CarModel CarModelFor(const Content* content, const CarPlacement& car) {
  const CarSkinProduct* skin = DefaultCarSkin(content);
  if (skin) {
    if (const MovableObject* kind = content->levelDatabase.FindMovableObject(car.kind)) {
      if (const CarModel* model = skin->GetMovableObject(kind->index)) return *model;
    }
  }
  return DefaultCarModel(car.visual);
}

// Obstacle models are found by the kind's position in the level database, not by name, so the
// skin's order has to match the database's. A null model leads to the built-in one.
ObstacleModel ObstacleModelFor(const Content* content, const ObstaclePlacement& obstacle) {
  const EnvironmentSkinProduct* environment = DefaultEnvironment(content);
  if (environment) {
    const Obstacle* kind = content->levelDatabase.FindObstacle(obstacle.kind);
    if (const ObstacleModel* model = environment->GetObstacleModel(content->levelDatabase.ObstacleKindPosition(kind)))
      return *model;
  }
  return DefaultObstacleModel(obstacle.type, obstacle.bollard);
}

// Without a default environment the colours stay as LotColors initialises them.
LotColors LotColorsFor(const Content* content) {
  LotColors colors;
  if (const EnvironmentSkinProduct* environment = DefaultEnvironment(content)) {
    colors = {environment->lotColor, environment->lineColor, environment->roadColor, environment->groundColor};
  }
  return colors;
}

// Positions are offsets from the lot's edges: the lot spans 0 to w and 0 to h, and the road lies
// around it. On the 6 x 8 lot the lamp posts stand at x 1.5 and 4.5, 0.45 past the road's far
// edge. The near side, where z is negative, gets bushes only.
void AddScenery(Transform* parent, Vector2Int lot, float road) {
  const float w = float(lot.x), h = float(lot.y);
  struct Prop {
    PropKind kind;
    Vector3 at;
    float turn;
    float scale;
  };
  // Beyond the kerbs only: nothing tall stands between the camera and the lot.
  const Prop props[] = {
      {PropKind::TallTree, {-road - 1.4f, 0, h + 0.2f}, 0, 1.1f},   {PropKind::Tree, {-road - 1.2f, 0, h - 2.2f}, 40, 1.0f},
      {PropKind::Tree, {-road - 2.4f, 0, h - 4.5f}, 10, 1.2f},      {PropKind::Bush, {-road - 0.9f, 0, h - 5.6f}, 0, 1.0f},
      {PropKind::TallTree, {w + road + 1.5f, 0, h - 0.6f}, 0, 1.2f}, {PropKind::Tree, {w + road + 1.3f, 0, h - 3.2f}, 70, 1.0f},
      {PropKind::Bush, {w + road + 0.9f, 0, h - 4.8f}, 20, 1.1f},    {PropKind::Tree, {w + road + 2.6f, 0, 1.0f}, 15, 1.3f},
      {PropKind::Tree, {-0.8f, 0, h + road + 1.3f}, 0, 1.1f},        {PropKind::TallTree, {w * 0.5f + 0.4f, 0, h + road + 2.2f}, 0, 1.2f},
      {PropKind::Tree, {w + 0.9f, 0, h + road + 1.5f}, 50, 1.0f},    {PropKind::Bush, {w * 0.3f, 0, h + road + 0.8f}, 0, 1.0f},
      {PropKind::LampPost, {1.5f, 0, h + road + 0.45f}, 180, 1.0f},  {PropKind::LampPost, {w - 1.5f, 0, h + road + 0.45f}, 180, 1.0f},
      {PropKind::Bush, {0.8f, 0, -road - 0.7f}, 0, 0.9f},            {PropKind::Bush, {w - 1.2f, 0, -road - 0.8f}, 30, 1.0f},
  };
  for (const Prop& prop : props) {
    GameObject* object = BuildPropVisual(parent, prop.kind);
    object->transform().SetLocalPosition(prop.at);
    object->transform().SetLocalEulerAngles({0, prop.turn, 0});
    object->transform().SetLocalScale(Vector3::one() * prop.scale);
  }
}

void AddLights(Transform* parent) {
  GameObject* key = GameObject::Create("KeyLight", parent);
  // From the upper left of the screen: the north-west, high; warm.
  key->transform().SetLocalRotation(Quaternion::LookRotation(Vector3{0.55f, -1.25f, -0.45f}.normalized()));
  key->AddComponent<Light>(LightType::Directional, Color{1.0f, 0.93f, 0.80f, 1}, 1.0f);
  GameObject* fill = GameObject::Create("FillLight", parent);
  // Shines from the opposite side, low from the south-east, cool and weaker, so faces turned away
  // from the key light are not left black.
  fill->transform().SetLocalRotation(Quaternion::LookRotation(Vector3{-0.6f, -0.45f, 0.65f}.normalized()));
  fill->AddComponent<Light>(LightType::Directional, Color{0.72f, 0.82f, 1.0f, 1}, 0.4f);
}

// Needs the final camera height, which must be above the overlay's own 2.6 for the radius to come
// out positive.
MeshRenderer* AddDarkOverlay(Transform* parent, Vector2Int lot, float road, float camera_height) {
  const float w = float(lot.x), h = float(lot.y), height = 2.6f;  // above every prop
  GameObject* overlay = GameObject::Create("DarkOverlay", parent);
  overlay->transform().SetLocalPosition({w / 2, height, h / 2});
  auto material = MakeMaterial(ShaderKind::DarkOverlay, Color{0.02f, 0.03f, 0.08f, 0.96f});
  const float base = std::min(w, h) / 2;
  // The overlay floats above the ground, so a circle on it looks larger from the camera than the
  // same circle on the lot. Scaling by similar triangles corrects this: on a 6 x 8 lot base is 3,
  // and a camera 26 high gives 3 * (1 - 2.6 / 26) = 2.7, with the outer radius at 7.7.
  const float radius = base * (1 - height / camera_height);
  material->SetFloat("_FogRadius", radius);
  material->SetFloat("_FogMaxRadius", radius + 5);
  material->SetFloat("_ColorAlpha", 1.0f);
  const Vector3 light{w / 2 * 1.1f, height, h * 0.35f};
  material->SetVector("_Player1_Pos", light);
  // The extra 60 carries the plane 30 units past the road on each side, so its edge stays far from
  // the lot.
  auto* renderer = overlay->AddComponent<MeshRenderer>(Share(Mesh::Plane(w + road * 2 + 60, h + road * 2 + 60)), material);
  GameObject* spot = GameObject::Create("SpotLight", parent);
  spot->transform().SetLocalPosition({light.x, 6.0f, light.z});
  // The direction is straight down, parallel to the usual up vector, so forward is passed as up to
  // keep the rotation defined.
  spot->transform().SetLocalRotation(Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
  Light* spot_light = spot->AddComponent<Light>(LightType::Spot, Color{1.0f, 0.95f, 0.85f, 1}, 0.6f);
  spot_light->spotAngle = 50;
  spot_light->range = 12;
  return renderer;
}

}  // namespace

// Returns the first car of the kind in table order, so for a kind placed several times the later
// ones can't be reached this way. The pointer leads into the cars vector and is valid only as long
// as that vector is unchanged.
const PreviewCar* PreviewScene::FindCar(const std::string& kind) const {
  for (const PreviewCar& car : cars) {
    if (car.kind == kind) return &car;
  }
  return nullptr;
}

PreviewScene BuildPreviewScene(const PreviewSceneOptions& options) {
  PreviewScene scene;
  const Vector2Int lot = scene.lotSize;
  GameObject* root = GameObject::Create("PreviewScene");
  Transform* parent = &root->transform();
  const LotLayout layout;
  LotColors colors = LotColorsFor(options.content);
  scene.lot = BuildLotVisual(parent, lot.x, lot.y, colors, layout);
  // The ground is built with the lot in either case, so it has to be switched off when scenery is
  // not wanted.
  if (!options.scenery) scene.lot.ground->gameObject()->SetActive(false);
  else AddScenery(parent, lot, layout.roadWidth);
  AddLights(parent);

  int painted = 0;
  for (const CarPlacement& car : kCars) {
    const CarModel model = CarModelFor(options.content, car);
    const Grid::WorldPlacement placed = Grid::Place(car.cell, car.angle, car.size, lot.y);
    GameObject* object = GameObject::Create(std::string(car.kind), parent);
    object->transform().SetLocalPosition(placed.position);
    object->transform().SetLocalRotation(placed.rotation);
    // Only models with a choice of colours advance the counter, so a single-colour car does not
    // use up a turn: two palette cars with a bus between them still get indices 0 and 1.
    const Color color = PickBodyColor(model, model.bodyPalette.size() > 1 ? painted++ : 0);
    scene.cars.push_back({car.kind, object, BuildCarVisual(&object->transform(), model, color, car.size), color,
                          car.cell, car.angle});
  }
  for (const ObstaclePlacement& obstacle : kObstacles) {
    const ObstacleModel model = ObstacleModelFor(options.content, obstacle);
    const Grid::WorldPlacement placed = Grid::Place(obstacle.cell, obstacle.angle, obstacle.size, lot.y);
    GameObject* object = GameObject::Create(std::string(obstacle.kind), parent);
    object->transform().SetLocalPosition(placed.position);
    object->transform().SetLocalRotation(placed.rotation);
    scene.obstacles.push_back({obstacle.kind, object, BuildObstacleVisual(&object->transform(), model, obstacle.size),
                               obstacle.cell, obstacle.angle});
  }
  // One car leaving puffs, as on a level.
  if (!scene.cars.empty()) scene.cars.back().visual.exhaust->Play();

  GameObject* camera_object = GameObject::Create("Main Camera");
  camera_object->tag = Camera::kMainCameraTag;
  scene.camera = camera_object->AddComponent<Camera>();
  // Cast before dividing, since whole numbers would truncate: 1080 / 1920 would give 0 instead of
  // 0.5625.
  const float aspect = float(Screen::width()) / float(Screen::height());
  ApplyCameraPose(*scene.camera, FrameLot(lot, aspect, options.shot));
  if (options.darkMode) {
    scene.darkOverlay = AddDarkOverlay(parent, lot, layout.roadWidth, camera_object->transform().position().y);
  }
  return scene;
}

}  // namespace gridlot
