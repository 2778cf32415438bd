/*
 * Builds the cars, obstacles and lot from their models and measures the resulting meshes, since
 * nothing is drawn here. Sizes are taken from renderer bounds in world space, while parts such as
 * lamps, windows and bollard rings are found by their exact vertex colours. The fine and the
 * coarse mesh of a renderer are held to the same limits, and the coarse one must also save
 * triangles and switch at a matching cell size. One cell is one world unit, and a footprint's y
 * runs along world z. Each test gets a fresh engine and parent object from the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/car_skin_product.h"
#include "content/content.h"
#include "content/content_loader.h"
#include "content/movable_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "scenes/visuals/car_visual.h"
#include "scenes/visuals/lot_visual.h"
#include "scenes/visuals/obstacle_visual.h"
#include "scenes/visuals/visual_defaults.h"
#include "scenes/visuals/visual_parts.h"

namespace gridlot {
namespace {

using KindCaseList = std::vector<std::pair<CarVisualKind, Vector2Int>>;

// Members are initialised in the order they are declared, so the engine exists before the parent
// object is created. Swapping the two lines would create the object with no engine of this fixture
// in place.
struct VisualsTest : testing::Test {
  Engine engine;
  Transform* parent = &GameObject::Create("Parent")->transform();
};

// The box round several renderers in world space. It starts from the first one's bounds, because
// starting from an empty box at the origin would stretch the result to include the origin; the
// list must therefore not be empty.
Bounds Around(const std::vector<MeshRenderer*>& renderers) {
  Bounds bounds = renderers.front()->bounds();
  for (MeshRenderer* renderer : renderers) bounds.Encapsulate(renderer->bounds());
  return bounds;
}

// The coarse meshes' bounds in world space, as `Around` gives the fine ones'.
Bounds AroundCoarse(const std::vector<MeshRenderer*>& renderers) {
  // A renderer's own bounds describe the fine mesh, so the coarse mesh's local bounds are carried
  // into world space by hand. Each renderer passed in must have a coarse mesh.
  const auto coarse = [](MeshRenderer* renderer) {
    return renderer->lowDetailMesh()->bounds().Transformed(renderer->transform()->localToWorldMatrix());
  };
  Bounds bounds = coarse(renderers.front());
  for (MeshRenderer* renderer : renderers) bounds.Encapsulate(coarse(renderer));
  return bounds;
}

// The pixels per cell below which the renderer draws the coarse mesh: its threshold over the
// longest side of the fine mesh in world units.
float SwitchPixelsPerCell(MeshRenderer* renderer) {
  // A threshold of 40 pixels on a mesh whose longest side is 2 units gives 20 pixels per cell.
  // Dividing by the size makes meshes of different sizes comparable, whichever axis is the
  // longest.
  const Vector3 size = renderer->bounds().size();
  return renderer->lowDetailBelowPixels() / std::max({size.x, size.y, size.z});
}

// Runs through the kinds with their default models. The limits are on the size of the box, so they
// catch a car that is too big for its footprint, while the lower limit on length catches one too
// small.
TEST_F(VisualsTest, EveryCarKindStaysOnItsCellsAndStandsOnTheGround) {
  struct KindCase {
    CarVisualKind kind;
    Vector2Int size;
  };
  const KindCase kinds[] = {{CarVisualKind::Car1x2, {1, 2}}, {CarVisualKind::Car1x3, {1, 3}},
                            {CarVisualKind::Bus2x3, {2, 3}}, {CarVisualKind::VIP1x2, {1, 2}},
                            {CarVisualKind::Ambulance1x2, {1, 2}}};
  for (const KindCase& c : kinds) {
    const CarModel model = DefaultCarModel(c.kind);
    const CarVisual car = BuildCarVisual(parent, model, PickBodyColor(model, 0), c.size);
    // Body and details are measured together, since wheels and other trim in the details mesh can
    // reach further out than the body does.
    const Bounds bounds = Around({car.body, car.details});
    const std::string name = model.name;
    // Inside the footprint (the wheels' hubs may reach the cell edge, never past it).
    EXPECT_LE(bounds.size().x, float(c.size.x)) << name;
    // The footprint's y is the car's length and is compared with world z. Together with the next
    // check, a 1 by 2 car has to be between 1.7 and 2 units long.
    EXPECT_LE(bounds.size().z, float(c.size.y)) << name;
    EXPECT_GT(bounds.size().z, float(c.size.y) - 0.3f) << name << " is visibly as long as its kind";
    EXPECT_NEAR(bounds.min().y, 0.0f, 1e-4f) << name << " wheels touch the ground";
    EXPECT_LT(bounds.max().y, 1.3f) << name;
    EXPECT_TRUE(car.body->castShadows) << name;
    EXPECT_FALSE(car.exhaust->isPlaying()) << name;
  }
}

TEST_F(VisualsTest, HeadlightsSitAtTheFrontSoTheHeadingReads) {
  const CarModel model = DefaultCarModel(CarVisualKind::Car1x2);
  const CarVisual car = BuildCarVisual(parent, model, Color::FromHex(0x3C8DE8), {1, 2});
  const Mesh& details = *car.details->mesh();
  // The lamps have no objects of their own; they are vertices in the details mesh, recognised by
  // these two colours. A change of lamp colour in the builder has to be repeated here and in the
  // coarse test.
  const Color headlight = Color::FromHex(0xFFF6C8), tail = Color::FromHex(0xE0443A);
  int headlights = 0, tails = 0;
  for (size_t i = 0; i < details.vertexCount(); ++i) {
    if (details.colors[i] == headlight) {
      // A car of length 2 centred on its origin ends at z = 1 and z = -1, so 0.8 keeps the lamps
      // within the last fifth of a unit at the front, and -0.8 does the same at the back.
      EXPECT_GT(details.positions[i].z, 0.8f);
      ++headlights;
    }
    if (details.colors[i] == tail) {
      EXPECT_LT(details.positions[i].z, -0.8f);
      ++tails;
    }
  }
  // Without these counts the test would pass on a car with no lamps, because the loop would then
  // check nothing.
  EXPECT_GT(headlights, 0);
  EXPECT_GT(tails, 0);
}

TEST_F(VisualsTest, EveryCarLiesOnAContactShadowAndTheBusShowsWindowsDownBothSides) {
  const KindCaseList kinds = {{CarVisualKind::Car1x2, {1, 2}}, {CarVisualKind::Bus2x3, {2, 3}},
                              {CarVisualKind::VIP1x2, {1, 2}}};
  for (const auto& [kind, size] : kinds) {
    const CarModel model = DefaultCarModel(kind);
    const CarVisual car = BuildCarVisual(parent, model, PickBodyColor(model, 0), size);
    Transform* shadow = car.root->transform().Find("ContactShadow");
    ASSERT_NE(shadow, nullptr) << model.name;
    EXPECT_EQ(shadow->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->kind(), ShaderKind::ShadowBlob);
    // The shadow is sized through its transform, so the scale is what is compared with the body's
    // mesh. A shadow no larger than the body would be hidden beneath it.
    const Vector3 spread = shadow->localScale();
    EXPECT_GT(spread.x, car.body->mesh()->bounds().size().x) << model.name << ": wider than the body";
    EXPECT_GT(spread.z, car.body->mesh()->bounds().size().z) << model.name << ": longer than the body";
  }
  const CarModel bus = DefaultCarModel(CarVisualKind::Bus2x3);
  const CarVisual built = BuildCarVisual(parent, bus, PickBodyColor(bus, 0), {2, 3});
  const Mesh& details = *built.details->mesh();
  // Half the body's width, measured from its middle. A vertex counts as a side window only when it
  // has the cabin colour and lies outside this line; glass flush with the body or inside it is not
  // counted.
  const float side = built.body->mesh()->bounds().extents.x;
  int left = 0, right = 0;
  for (size_t i = 0; i < details.vertexCount(); ++i) {
    if (details.colors[i] != bus.cabinColor) continue;
    if (details.positions[i].x > side) ++right;
    if (details.positions[i].x < -side) ++left;
  }
  // At four corners to a pane, 8 vertices would be two panes, so each side needs more than that.
  EXPECT_GT(left, 8) << "window panes on the left side";
  EXPECT_GT(right, 8) << "window panes on the right side";
}

TEST_F(VisualsTest, ASunkBollardsSocketKeepsItsColour) {
  for (BollardColor colour : {BollardColor::Green, BollardColor::Red}) {
    const ObstacleModel model = DefaultObstacleModel(ObstacleModelType::Bollard, colour);
    const ObstacleVisual visual = BuildObstacleVisual(parent, model, {1, 1});
    Transform* sockets = visual.root->transform().Find("Sockets");
    ASSERT_NE(sockets, nullptr);
    const Mesh& mesh = *sockets->gameObject()->GetComponent<MeshRenderer>()->mesh();
    int tinted = 0;
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
      const Color c = mesh.colors[i];
      // The socket wears the post's colour darkened to nine tenths: a red channel of 0.8 becomes
      // 0.72. The three channel differences are added up and compared with a small tolerance, as
      // the factor leaves rounding errors that an exact comparison would trip over.
      if (std::fabs(c.r - model.color.r * 0.9f) + std::fabs(c.g - model.color.g * 0.9f) +
              std::fabs(c.b - model.color.b * 0.9f) < 0.02f)
        ++tinted;
    }
    EXPECT_GT(tinted, 0) << model.name << ": the ring round the hole wears the post's colour";
  }
}

TEST_F(VisualsTest, CarsOfAKindShareMeshesButEachKeepsItsOwnColour) {
  const CarModel model = DefaultCarModel(CarVisualKind::Car1x2);
  const CarVisual red = BuildCarVisual(parent, model, PickBodyColor(model, 0), {1, 2});
  const CarVisual blue = BuildCarVisual(parent, model, PickBodyColor(model, 1), {1, 2});
  // Pointers are compared, not contents: two cars of one model must use the very same mesh
  // objects. The details share their material too, while the body's material has to be separate
  // for each car.
  EXPECT_EQ(red.body->mesh(), blue.body->mesh());
  EXPECT_EQ(red.details->mesh(), blue.details->mesh());
  EXPECT_EQ(red.details->sharedMaterial(), blue.details->sharedMaterial());
  EXPECT_NE(PickBodyColor(model, 0), PickBodyColor(model, 1)) << "neighbours in the list differ";
  // Recolours one car after both are built. If the body material were shared like the details'
  // one, the blue car would turn green as well and the last check would fail.
  red.SetBodyColor(Color::FromHex(0x00FF00));
  EXPECT_EQ(red.body->sharedMaterial()->color(), Color::FromHex(0x00FF00));
  EXPECT_EQ(blue.body->sharedMaterial()->color(), PickBodyColor(model, 1));
  // The marks make different meshes.
  const CarVisual vip = BuildCarVisual(parent, DefaultCarModel(CarVisualKind::VIP1x2), Color::FromHex(0xD4AF37), {1, 2});
  // The VIP is also a 1 by 2 car, so sharing by footprint alone would hand it the plain car's
  // details and lose the crown.
  EXPECT_NE(vip.details->mesh(), red.details->mesh());
  EXPECT_GT(vip.details->bounds().max().y, red.details->bounds().max().y) << "the crown stands on the roof";
}

// On a lot of small cells the coarse car still says what it is: on its cells, on its wheels,
// bright lamps ahead and red ones behind on the top edge of the body, the bus's windows down
// both sides, the VIP's crown on the roof, for a small share of the full model's triangles.
TEST_F(VisualsTest, CoarseCarsKeepWhatReadsOnASmallCellForAFractionOfTheTriangles) {
  struct KindCase {
    CarVisualKind kind;
    Vector2Int size;
    size_t maxTriangles;  // body and details
  };
  const KindCase kinds[] = {{CarVisualKind::Car1x2, {1, 2}, 150},      {CarVisualKind::Car1x3, {1, 3}, 150},
                            {CarVisualKind::Bus2x3, {2, 3}, 200},      {CarVisualKind::VIP1x2, {1, 2}, 260},
                            {CarVisualKind::Ambulance1x2, {1, 2}, 230}};
  const Color headlight = Color::FromHex(0xFFF6C8), tail = Color::FromHex(0xE0443A);
  for (const KindCase& c : kinds) {
    const CarModel model = DefaultCarModel(c.kind);
    const CarVisual car = BuildCarVisual(parent, model, PickBodyColor(model, 0), c.size);
    const std::string name = model.name;
    ASSERT_NE(car.body->lowDetailMesh(), nullptr) << name;
    ASSERT_NE(car.details->lowDetailMesh(), nullptr) << name;
    // If the two thresholds differed per cell, there would be a range of zoom in which a coarse
    // body carried fine details, or the other way round.
    EXPECT_NEAR(SwitchPixelsPerCell(car.body), SwitchPixelsPerCell(car.details), 0.01f)
        << name << ": body and details go coarse together";
    const Mesh& coarse_body = *car.body->lowDetailMesh();
    const Mesh& coarse = *car.details->lowDetailMesh();
    const size_t triangles = coarse_body.triangleCount() + coarse.triangleCount();
    EXPECT_LE(triangles, c.maxTriangles) << name;
    // The coarse car must have less than a quarter of the full one's triangles: at 150 coarse
    // triangles the full model needs more than 600. This holds beside the fixed limit above, so
    // neither form can change without regard to the other.
    EXPECT_LT(triangles * 4, car.body->mesh()->triangleCount() + car.details->mesh()->triangleCount()) << name;
    const Bounds bounds = AroundCoarse({car.body, car.details});
    EXPECT_LE(bounds.size().x, float(c.size.x)) << name;
    EXPECT_LE(bounds.size().z, float(c.size.y)) << name;
    EXPECT_GT(bounds.size().z, float(c.size.y) - 0.3f) << name;
    EXPECT_NEAR(bounds.min().y, 0.0f, 1e-4f) << name << " wheels touch the ground";
    EXPECT_LT(bounds.max().y, 1.3f) << name;
    int headlights = 0, tails = 0, lamps_on_top = 0;
    for (size_t i = 0; i < coarse.vertexCount(); ++i) {
      const Vector3 p = coarse.positions[i];
      // A normal with y above 0.9 leans less than about 26 degrees from straight up, so faces on
      // the nose or tail are left out.
      const bool on_top = coarse.normals[i].y > 0.9f;  // seen by a camera looking down
      if (coarse.colors[i] == headlight) {
        // The limit grows with the car: 0.6 for a length of 2 and 0.9 for a length of 3. It is
        // looser than the fine model's 0.8 on a 1 by 2 car.
        EXPECT_GT(p.z, 0.3f * float(c.size.y)) << name << ": headlights ahead";
        // on_top adds 1 when true, so one counter gathers the upward vertices of both lamp
        // colours.
        ++headlights, lamps_on_top += on_top;
      }
      if (coarse.colors[i] == tail) {
        EXPECT_LT(p.z, -0.3f * float(c.size.y)) << name << ": tail lights behind";
        ++tails, lamps_on_top += on_top;
      }
    }
    EXPECT_GT(headlights, 0) << name;
    EXPECT_GT(tails, 0) << name;
    // Two headlights and two tail lights with four corners each make 16 vertices.
    EXPECT_GE(lamps_on_top, 16) << name << ": both pairs face up";
  }
  const CarModel bus = DefaultCarModel(CarVisualKind::Bus2x3);
  const CarVisual built = BuildCarVisual(parent, bus, PickBodyColor(bus, 0), {2, 3});
  const Mesh& windows = *built.details->lowDetailMesh();
  // Taken from the coarse body, since that is the one these windows are drawn with; the fine body
  // may have a different width.
  const float side = built.body->lowDetailMesh()->bounds().extents.x;
  int left = 0, right = 0;
  for (size_t i = 0; i < windows.vertexCount(); ++i) {
    if (windows.colors[i] != bus.cabinColor) continue;
    if (windows.positions[i].x > side) ++right;
    if (windows.positions[i].x < -side) ++left;
  }
  // Exactly 8 is enough here, where the fine model needs more: two plain four-cornered panes a
  // side still read as windows.
  EXPECT_GE(left, 8) << "window panes on the left side";
  EXPECT_GE(right, 8) << "window panes on the right side";
  // Both cars get the same colour and footprint, so the height difference can come from the
  // model's parts alone. The crown has to rise more than 0.2 above the plain car's details to be
  // noticed at this size.
  const CarVisual vip = BuildCarVisual(parent, DefaultCarModel(CarVisualKind::VIP1x2), Color::FromHex(0xD4AF37), {1, 2});
  const CarVisual plain = BuildCarVisual(parent, DefaultCarModel(CarVisualKind::Car1x2), Color::FromHex(0xD4AF37), {1, 2});
  EXPECT_GT(vip.details->lowDetailMesh()->bounds().max().y, plain.details->lowDetailMesh()->bounds().max().y + 0.2f)
      << "the crown stands on the roof";
}

// Positions only: two cars that differ here differ in shape or in the parts they carry, not
// just in colour.
std::vector<Vector3> Geometry(const CarVisual& car) {
  // A copy, because the details' points are appended to it; the mesh itself is shared between cars
  // and must stay as it is. Body first, then details, is an order SameGeometry relies on.
  std::vector<Vector3> points = car.body->mesh()->positions;
  const std::vector<Vector3>& details = car.details->mesh()->positions;
  points.insert(points.end(), details.begin(), details.end());
  return points;
}

// The same list for the coarse meshes, in the same order. Both renderers must have one, as the
// pointers are used without a check.
std::vector<Vector3> CoarseGeometry(const CarVisual& car) {
  std::vector<Vector3> points = car.body->lowDetailMesh()->positions;
  const std::vector<Vector3>& details = car.details->lowDetailMesh()->positions;
  points.insert(points.end(), details.begin(), details.end());
  return points;
}

bool SameGeometry(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if ((a[i] - b[i]).sqrMagnitude() > 1e-8f) return false;
  }
  return true;
}

// Works on the real asset folder, not on the default models. For each of the three ordinary kinds
// it builds the car of each skin, checks its fine and coarse size, and keeps its points for the
// comparison afterwards.
TEST_F(VisualsTest, EveryShippedSkinShapesItsOrdinaryCarsItsOwnWayAndKeepsThemOnTheirCells) {
  ContentLoadResult content = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(content) << content.ErrorMessage();
  const std::vector<const CarSkinProduct*> skins = content.Value()->productDatabase.CarSkins();
  // A minimum, so adding skins doesn't break the test, while a load that loses some does.
  ASSERT_GE(skins.size(), 7u);
  for (const char* kindName : {"Car1x2", "Car1x3", "Bus2x3"}) {
    const MovableObject* kind = content.Value()->levelDatabase.FindMovableObject(kindName);
    ASSERT_NE(kind, nullptr) << kindName;
    // Points are stored with the skin's ID so that a failure can name the two skins that look
    // alike.
    std::vector<std::pair<int, std::vector<Vector3>>> shapes, coarseShapes;
    for (const CarSkinProduct* skin : skins) {
      const CarModel* model = kind->ModelTemplate(*skin);
      ASSERT_NE(model, nullptr) << skin->ProductName << " has no " << kindName;
      const CarVisual car = BuildCarVisual(parent, *model, PickBodyColor(*model, 0), kind->size);
      const Bounds bounds = Around({car.body, car.details});
      EXPECT_LE(bounds.size().x, float(kind->size.x)) << model->name;
      EXPECT_LE(bounds.size().z, float(kind->size.y)) << model->name;
      EXPECT_LT(bounds.max().y, 1.3f) << model->name;
      const Bounds coarse = AroundCoarse({car.body, car.details});
      EXPECT_LE(coarse.size().x, float(kind->size.x)) << model->name << " coarse";
      EXPECT_LE(coarse.size().z, float(kind->size.y)) << model->name << " coarse";
      EXPECT_LT(coarse.max().y, 1.3f) << model->name << " coarse";
      shapes.emplace_back(skin->ID, Geometry(car));
      coarseShapes.emplace_back(skin->ID, CoarseGeometry(car));
    }
    // Starting b after a compares each pair once and no skin with itself. Seven skins make 21
    // pairs for a kind, each compared both fine and coarse, since two skins can differ up close
    // and still have the same simplified shape.
    for (size_t a = 0; a < shapes.size(); ++a) {
      for (size_t b = a + 1; b < shapes.size(); ++b) {
        EXPECT_FALSE(SameGeometry(shapes[a].second, shapes[b].second))
            << kindName << " of skins " << shapes[a].first << " and " << shapes[b].first << " differ only in colour";
        EXPECT_FALSE(SameGeometry(coarseShapes[a].second, coarseShapes[b].second))
            << kindName << " of skins " << shapes[a].first << " and " << shapes[b].first
            << " differ only in colour on a small cell";
      }
    }
  }
}

TEST_F(VisualsTest, BollardPostsSinkOutOfSightAndGreenDiffersFromRedInShape) {
  const ObstacleVisual green =
      BuildObstacleVisual(parent, DefaultObstacleModel(ObstacleModelType::Bollard, BollardColor::Green), {3, 1});
  const ObstacleVisual red =
      BuildObstacleVisual(parent, DefaultObstacleModel(ObstacleModelType::Bollard, BollardColor::Red), {3, 1});
  ASSERT_NE(green.movablePart, nullptr);
  ASSERT_NE(red.movablePart, nullptr);
  std::vector<MeshRenderer*> green_posts = green.movablePart->GetComponentsInChildren<MeshRenderer>();
  ASSERT_EQ(green_posts.size(), 3u) << "one post per cell";
  // Over three cells the outer posts stand 2 units apart from centre to centre, and each reaches
  // 0.195 beyond its centre: 2 + 0.39 = 2.39 in all.
  EXPECT_NEAR(Around(green_posts).size().x, 2.0f + 2 * 0.195f, 0.02f) << "posts on the three cells' centres";
  // Moving the one parent lowers the three posts together. Bounds are asked for again afterwards,
  // so they include the move; a post reaching 0.6 or more above the ground would still show.
  green.movablePart->transform().SetLocalPosition({0, -0.6f, 0});
  EXPECT_LT(Around(green_posts).max().y, 0.0f) << "a sunk post is under the ground";
  // Colour-blind players tell them apart by the ring.
  const Mesh& green_post = *green_posts.front()->mesh();
  const Mesh& red_post = *red.movablePart->GetComponentsInChildren<MeshRenderer>().front()->mesh();
  // The ring has to make the green post wider, by more than a rounding error, and not merely give
  // it another colour. The differing vertex counts below confirm that the two are separate shapes.
  EXPECT_GT(green_post.bounds().size().x, red_post.bounds().size().x + 0.01f);
  EXPECT_NE(green_post.vertexCount(), red_post.vertexCount());
  // The coarse posts are held to the same rule, because a simplification that dropped the ring
  // would leave colour as the one difference on big lots.
  const Mesh& small_green = *green_posts.front()->lowDetailMesh();
  const Mesh& small_red = *red.movablePart->GetComponentsInChildren<MeshRenderer>().front()->lowDetailMesh();
  EXPECT_GT(small_green.bounds().size().x, small_red.bounds().size().x + 0.01f) << "the ring shows on a small cell too";
  EXPECT_NE(small_green.vertexCount(), small_red.vertexCount());
}

TEST_F(VisualsTest, ObstaclesHaveTheirPartsAndStayOnTheirCells) {
  struct ObstacleCase {
    ObstacleModelType type;
    Vector2Int size;
    float maxHeight;
  };
  // Each height limit suits its kind: an arrow is nearly flat on the ground at 0.05, a robot may
  // stand a full unit high.
  const ObstacleCase cases[] = {{ObstacleModelType::Cone, {1, 1}, 0.7f},
                                {ObstacleModelType::Barrier, {1, 3}, 0.6f},
                                {ObstacleModelType::Robot, {1, 1}, 1.0f},
                                {ObstacleModelType::Arrow, {1, 1}, 0.05f}};
  for (const ObstacleCase& c : cases) {
    const ObstacleModel model = DefaultObstacleModel(c.type);
    const ObstacleVisual visual = BuildObstacleVisual(parent, model, c.size);
    ASSERT_NE(visual.collidablePart, nullptr) << model.name;
    ASSERT_FALSE(visual.renderers.empty()) << model.name;
    const Bounds bounds = Around(visual.renderers);
    EXPECT_LE(bounds.size().x, float(c.size.x)) << model.name;
    EXPECT_LE(bounds.size().z, float(c.size.y)) << model.name;
    EXPECT_LE(bounds.max().y, c.maxHeight) << model.name;
    EXPECT_GE(bounds.min().y, -1e-4f) << model.name;
    // The coarse form: the same place, a third of the triangles or fewer, switched at the
    // cars' cell size.
    size_t fine = 0, coarse = 0;
    for (MeshRenderer* renderer : visual.renderers) {
      ASSERT_NE(renderer->lowDetailMesh(), nullptr) << model.name << " " << renderer->gameObject()->name;
      // The visuals' own constant is the target, so retuning it there needs no change here. Half a
      // pixel of play is allowed.
      EXPECT_NEAR(SwitchPixelsPerCell(renderer), visual_parts::kLowDetailBelowPixelsPerCell, 0.5f) << model.name << " " << renderer->gameObject()->name;
      // Triangles are summed over the whole obstacle before the comparison, so a small part that
      // can hardly be simplified is allowed if the others make up for it.
      fine += renderer->mesh()->triangleCount();
      coarse += renderer->lowDetailMesh()->triangleCount();
    }
    EXPECT_LE(coarse * 3, fine) << model.name;
    const Bounds small = AroundCoarse(visual.renderers);
    EXPECT_LE(small.size().x, float(c.size.x)) << model.name << " coarse";
    EXPECT_LE(small.size().z, float(c.size.y)) << model.name << " coarse";
    EXPECT_LE(small.max().y, c.maxHeight) << model.name << " coarse";
    EXPECT_GE(small.min().y, -1e-4f) << model.name << " coarse";
    // The upper limits alone would accept a coarse form squashed flat. If the fine one is 0.65
    // high, the coarse one has to be higher than 0.52, so the obstacle doesn't visibly shrink when
    // the meshes switch.
    EXPECT_GT(small.max().y, bounds.max().y * 0.8f) << model.name << " coarse stands as tall";
  }
}

// The driver steps the fixture's engine, and nothing else is called on the robot: the movement has
// to come from its own components being updated each frame.
TEST_F(VisualsTest, RobotsKeepMovingWhileEnabled) {
  HeadlessDriver driver(engine);
  const ObstacleVisual robot = BuildObstacleVisual(parent, DefaultObstacleModel(ObstacleModelType::Robot), {1, 1});
  Transform* arm = robot.root->transform().Find("CollidablePart")->Find("Body")->Find("LeftArm");
  ASSERT_NE(arm, nullptr);
  // A set of whole degrees: an arm that stands still leaves one entry however many frames run, and
  // a swing over 20 frames must leave at least six.
  std::set<int> angles;
  for (int frame = 0; frame < 20; ++frame) {
    driver.Frame();
    angles.insert(int(arm->localEulerAngles().x));
  }
  EXPECT_GT(angles.size(), 5u) << "the arms swing";
}

TEST_F(VisualsTest, LotCoversTheGridAndTheRoadCarriesTheLaneCarsDriveOn) {
  const LotVisual lot = BuildLotVisual(parent, 6, 8);
  // The lot starts at the parent's origin and grows towards positive x and z, so 6 by 8 cells span
  // 0 to 6 and 0 to 8. A floor centred on the origin would be half a lot away from the cells.
  const Bounds floor = lot.lot->bounds();
  EXPECT_NEAR(floor.min().x, 0.0f, 1e-4f);
  EXPECT_NEAR(floor.max().x, 6.0f, 1e-4f);
  EXPECT_NEAR(floor.min().z, 0.0f, 1e-4f);
  EXPECT_NEAR(floor.max().z, 8.0f, 1e-4f);
  const Bounds road = lot.road->bounds();
  // Cars leave 2.5 out from the lot's edge after their turn; the lane must be road there.
  EXPECT_LT(road.min().z, -2.5f - 0.5f);
  // On the far side the lane's middle is at 8 + 2.5 = 10.5, and half a cell more for a car one
  // cell wide makes 11. The near side mirrors this at -3.
  EXPECT_GT(road.max().z, 8 + 2.5f + 0.5f);
  EXPECT_LT(road.min().x, -10.0f) << "the streets run on out of view";
  // The ground's highest point must be below zero, the height at which the wheels stand; at the
  // same height the two surfaces would flicker through each other.
  EXPECT_LT(lot.ground->bounds().max().y, 0.0f) << "the ground lies under the road";
}

}  // namespace
}  // namespace gridlot
