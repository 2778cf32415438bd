// Photographs of the preview field, checked where a player would notice: cars in their colours
// where the camera sees them, the lot lighter than the road, contact shadows, the dark overlay,
// particles, transparent captures and the draw-call budget of a full lot.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "gl_fixture.h"
#include "ui_pass_scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/camera.h"
#include "platform/engine/particle_system.h"
#include "scenes/camera_framing.h"
#include "scenes/preview_scene.h"
#include "scenes/visuals/car_visual.h"
#include "scenes/visuals/lot_visual.h"
#include "scenes/visuals/obstacle_visual.h"
#include "scenes/visuals/visual_defaults.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace gridlot {
namespace {

using testing_gl::GlTest;

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Whether `seen` is `painted` under some brightness of light: the same hue and saturation.
::testing::AssertionResult LooksPainted(Color seen, Color painted) {
  const float dot = seen.r * painted.r + seen.g * painted.g + seen.b * painted.b;
  const float norm = painted.r * painted.r + painted.g * painted.g + painted.b * painted.b;
  const float light = dot / norm;
  const float off = std::sqrt(std::pow(seen.r - light * painted.r, 2.0f) + std::pow(seen.g - light * painted.g, 2.0f) +
                              std::pow(seen.b - light * painted.b, 2.0f));
  if (light > 0.6f && light < 1.35f && off < 0.09f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "seen (" << seen.r << ", " << seen.g << ", " << seen.b << ") for paint ("
                                       << painted.r << ", " << painted.g << ", " << painted.b << "): light " << light
                                       << ", off by " << off;
}

struct RenderTest : GlTest {
  Engine engine;

  Picture Photograph() {
    renderer().RenderFrame(engine);
    return renderer().ReadPixels();
  }
  Color At(const Picture& image, const Camera& camera, Vector3 world, int radius = 2) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return image.MeanAround(int(screen.x), int(screen.y), radius);
  }
};

TEST_F(RenderTest, CarsShowTheirBodyColourWhereTheCameraSeesThem) {
  const PreviewScene scene = BuildPreviewScene();
  const Picture image = Photograph();
  ASSERT_EQ(image.width(), 540);
  ASSERT_EQ(image.height(), 960);
  for (const PreviewCar& car : scene.cars) {
    const Transform& pose = car.object->transform();
    const Bounds body = car.visual.body->bounds();
    // The hood: ahead of the cabin, on top of the body block.
    const float length = car.kind == "Bus2x3" || car.kind == "Car1x3" ? 3.0f : 2.0f;
    const Vector3 hood = pose.position() + pose.forward() * (length * 0.36f) + Vector3{0, 0.46f, 0};
    EXPECT_TRUE(LooksPainted(At(image, *scene.camera, hood), car.bodyColor)) << car.kind << " hood";
    if (car.kind == "VIP1x2" || car.kind == "Ambulance1x2") continue;  // crown and cross sit on the roof
    const Vector3 roof{body.center.x, body.max().y, body.center.z};
    EXPECT_TRUE(LooksPainted(At(image, *scene.camera, roof), car.bodyColor)) << car.kind << " roof";
  }
}

TEST_F(RenderTest, LotIsLightGreyTheRoadDarkerAndTheGroundGreen) {
  const PreviewScene scene = BuildPreviewScene();
  const Picture image = Photograph();
  // Cell (4, 4) is free; the south road's travel lane; the grass at the top, between a lamp
  // post and a tree.
  const Color lot = At(image, *scene.camera, {4.5f, 0, 3.5f});
  const Color road = At(image, *scene.camera, {3.0f, 0, -2.6f});
  const Color ground = image.MeanAround(400, image.height() - 16, 3);
  EXPECT_GT(Luma(lot), 0.7f);
  const float saturation = (std::max({lot.r, lot.g, lot.b}) - std::min({lot.r, lot.g, lot.b})) / std::max({lot.r, lot.g, lot.b});
  EXPECT_LT(saturation, 0.1f) << "the lot is grey";
  EXPECT_LT(Luma(road), Luma(lot) - 0.25f);
  EXPECT_GT(ground.g, ground.r + 0.1f);
  EXPECT_GT(ground.g, ground.b + 0.1f);
  EXPECT_EQ(image.At(0, 0).a, 255) << "an opaque photograph";
}

TEST_F(RenderTest, CarsCastASoftShadowBesideThem) {
  const PreviewScene scene = BuildPreviewScene();
  const Picture image = Photograph();
  // The car on cells (3, 6) and (3, 7) faces north; east of it cell (4, 6) is free lot, and the
  // key light from the north-west throws the shadow that way.
  const Color beside = At(image, *scene.camera, {4.06f, 0, 1.5f}, 1);
  const Color open_lot = At(image, *scene.camera, {4.5f, 0, 3.5f}, 1);
  EXPECT_LT(Luma(beside), Luma(open_lot) - 0.05f);
  EXPECT_GT(Luma(beside), 0.4f) << "soft, not black";
}

TEST_F(RenderTest, DarkModeLeavesALitCircleInNearBlackBlue) {
  PreviewSceneOptions options;
  options.darkMode = true;
  const PreviewScene scene = BuildPreviewScene(options);
  const Material& overlay = *scene.darkOverlay->sharedMaterial();
  const Vector4 light = overlay.GetVector("_Player1_Pos");
  const Picture image = Photograph();
  const Color lit = At(image, *scene.camera, {4.5f, 0, 3.5f});
  // Near the top-left corner the view passes the overlay far outside the lit circle.
  const Vector2 corner{12, float(image.height() - 12)};
  const Ray ray = scene.camera->ScreenPointToRay(corner);
  const float overlay_height = scene.darkOverlay->transform()->position().y;
  const Vector3 through = ray.GetPoint((ray.origin.y - overlay_height) / -ray.direction.y);
  ASSERT_GT(Vector2::Distance({through.x, through.z}, {light.x, light.z}), overlay.GetFloat("_FogMaxRadius"));
  const Color dark = image.MeanAround(int(corner.x), int(corner.y), 2);
  EXPECT_GT(Luma(lit), 0.45f) << "the car field stays visible in the circle";
  EXPECT_LT(Luma(dark), 0.1f);
  EXPECT_GE(dark.b, dark.r) << "blue-black";

  // "_ColorAlpha" fades the whole overlay away.
  scene.darkOverlay->sharedMaterial()->SetFloat("_ColorAlpha", 0.0f);
  const Color faded = Photograph().MeanAround(int(corner.x), int(corner.y), 2);
  EXPECT_GT(Luma(faded), 0.3f);
}

TEST_F(RenderTest, TransparentCaptureHasNoBackgroundButKeepsTheField) {
  PreviewSceneOptions options;
  options.scenery = false;
  const PreviewScene scene = BuildPreviewScene(options);
  renderer().SetTransparentBackground(true);
  const Picture image = Photograph();
  EXPECT_EQ(image.At(0, image.height() - 1).a, 0) << "top-left corner";
  EXPECT_EQ(image.At(image.width() - 1, image.height() - 1).a, 0) << "top-right corner";
  const Vector3 lot = scene.camera->WorldToScreenPoint({4.5f, 0, 3.5f});
  EXPECT_EQ(image.At(lot).a, 255);

  const std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "render_test_output";
  std::filesystem::remove_all(folder);
  const std::filesystem::path with_alpha = folder / "capture.png", opaque = folder / "opaque.png";
  ASSERT_TRUE(renderer().SaveScreenshot(with_alpha, ImageAlpha::Keep).IsOk());
  ASSERT_TRUE(renderer().SaveScreenshot(opaque, ImageAlpha::Opaque).IsOk());
  int width = 0, height = 0, channels = 0;
  stbi_uc* png = stbi_load(with_alpha.string().c_str(), &width, &height, &channels, 0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(channels, 4);
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 960);
  EXPECT_EQ(png[3], 0) << "the file's first row is the top of the screen, transparent";
  // The lot pixel lands at the same place in the file, counted from the top.
  const size_t row = size_t(height - 1 - int(lot.y)), column = size_t(lot.x);
  EXPECT_EQ(png[(row * size_t(width) + column) * 4 + 3], 255);
  EXPECT_EQ(png[(row * size_t(width) + column) * 4], image.At(lot).r);
  stbi_image_free(png);
  png = stbi_load(opaque.string().c_str(), &width, &height, &channels, 0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(channels, 3);
  stbi_image_free(png);
}

TEST_F(RenderTest, ScreenshotIntoAnUnwritableFolderNamesTheFile) {
  BuildPreviewScene();
  Photograph();
  const Status saved = renderer().SaveScreenshot("/proc/gridlot/no/shot.png");
  ASSERT_FALSE(saved.IsOk());
  EXPECT_NE(saved.ErrorMessage().find("/proc/gridlot/no"), std::string::npos) << saved.ErrorMessage();
}

TEST_F(RenderTest, ParticlesAreDrawn) {
  const PreviewScene scene = BuildPreviewScene();
  const Picture before = Photograph();
  GameObject* burst = GameObject::Create("Confetti");
  burst->transform().SetPosition({3, 1.5f, 4});
  auto* confetti = burst->AddComponent<ParticleSystem>(ParticleKind::Confetti);
  confetti->Emit(80);
  const Picture after = Photograph();
  EXPECT_GE(renderer().stats().particles, 80);
  int changed = 0;
  for (int y = 0; y < after.height(); y += 2) {
    for (int x = 0; x < after.width(); x += 2) changed += after.At(x, y) == before.At(x, y) ? 0 : 1;
  }
  EXPECT_GT(changed, 200) << "the confetti covers part of the picture";
}

TEST_F(RenderTest, AFullLotOfFortyCarsStaysWithinTheDrawCallBudget) {
  const Vector2Int lot{15, 15};
  Transform* root = &GameObject::Create("Field")->transform();
  BuildLotVisual(root, lot.x, lot.y);
  int renderers = 0;
  const CarVisualKind kinds[] = {CarVisualKind::Car1x2, CarVisualKind::Car1x3, CarVisualKind::Car1x2,
                                 CarVisualKind::Bus2x3, CarVisualKind::VIP1x2, CarVisualKind::Ambulance1x2};
  for (int i = 0; i < 40; ++i) {
    const CarVisualKind kind = kinds[i % 6];
    const CarModel model = DefaultCarModel(kind);
    const Vector2Int size = kind == CarVisualKind::Bus2x3 ? Vector2Int{2, 3}
                            : kind == CarVisualKind::Car1x3 ? Vector2Int{1, 3}
                                                            : Vector2Int{1, 2};
    GameObject* car = GameObject::Create("Car", root);
    car->transform().SetLocalPosition({0.5f + float(i % 8) * 1.85f, 0, 1.5f + float(i / 8) * 3.0f});
    BuildCarVisual(&car->transform(), model, PickBodyColor(model, i), size);
    renderers += 2;
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* obstacle = GameObject::Create("Obstacle", root);
    obstacle->transform().SetLocalPosition({1.5f + float(i) * 2, 0, 14.5f});
    const ObstacleModelType type = i % 2 ? ObstacleModelType::Cone : ObstacleModelType::Robot;
    renderers += int(BuildObstacleVisual(&obstacle->transform(), DefaultObstacleModel(type), {1, 1}).renderers.size());
  }
  GameObject* camera_object = GameObject::Create("Camera");
  auto* camera = camera_object->AddComponent<Camera>();
  ApplyCameraPose(*camera, FrameLot(lot, camera->aspect(), CameraShot::Game));
  Photograph();
  const RenderStats& stats = renderer().stats();
  EXPECT_LT(stats.drawCalls, 150);
  EXPECT_LT(stats.drawCalls, renderers / 4) << "identical meshes are drawn together";
  EXPECT_GE(stats.instances, renderers) << "every car and obstacle drawn, plus their shadows";
}

TEST_F(RenderTest, EveryEnabledCameraDrawsAndAHiddenObjectDoesNot) {
  const PreviewScene scene = BuildPreviewScene();
  Photograph();
  const RenderStats full = renderer().stats();
  EXPECT_EQ(full.cameras, 1);
  const PreviewCar* bus = scene.FindCar("Bus2x3");
  ASSERT_NE(bus, nullptr);
  const Vector3 roof = bus->visual.body->bounds().center + Vector3{0, 0.4f, 0};
  const Color painted = At(renderer().ReadPixels(), *scene.camera, roof);
  bus->object->SetActive(false);
  const Color gone = At(Photograph(), *scene.camera, roof);
  EXPECT_TRUE(LooksPainted(painted, bus->bodyColor));
  EXPECT_FALSE(LooksPainted(gone, bus->bodyColor)) << "a switched-off car leaves the picture";
  EXPECT_LT(renderer().stats().instances, full.instances);
}

// A renderer with a coarse mesh shows it while its object spans fewer pixels than it asks,
// and the fine one when the camera comes close.
TEST_F(RenderTest, TheCoarseMeshIsDrawnWhileTheObjectLooksSmall) {
  GameObject* camera_object = GameObject::Create("Camera");
  camera_object->AddComponent<Camera>();
  GameObject* ball = GameObject::Create("Ball");
  const SharedMesh fine = Share(Mesh::Sphere(0.5f, 16, 24));
  const SharedMesh coarse = Share(Mesh::Box({1, 1, 1}));
  auto* drawn = ball->AddComponent<MeshRenderer>(fine, MakeMaterial(ShaderKind::Lit));
  drawn->SetLowDetailMesh(coarse, 100);
  // 960 pixels high, 60 degrees: one unit at distance d spans about 831 / d pixels.
  const std::vector<std::pair<float, const SharedMesh*>> cases = {{4, &fine}, {7, &fine}, {9, &coarse}, {40, &coarse}};
  for (const auto& [distance, expected] : cases) {
    ball->transform().SetPosition({0, 0, distance});
    Photograph();
    EXPECT_EQ(renderer().stats().triangles, int((*expected)->indices.size() / 3)) << "at " << distance;
  }
}

// Drawing only changes: a frame equal to the one drawn is left alone (and the picture stays),
// while anything that alters what would be drawn is drawn.
TEST_F(RenderTest, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
  const PreviewScene scene = BuildPreviewScene();
  renderer().SetDrawOnlyChanges(true);
  const PreviewCar* bus = scene.FindCar("Bus2x3");
  ASSERT_NE(bus, nullptr);
  const Vector3 roof = bus->visual.body->bounds().center + Vector3{0, 0.4f, 0};
  ASSERT_NE(engine.FindObjectOfType<Light>(), nullptr);
  const Color sky_top = renderer().backgroundTop(), sky_bottom = renderer().backgroundBottom();
  Text* caption = nullptr;
  ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "12 moves", Color::White(), {0, 300}, {300, 60}, 40, TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  const auto drawn = [&] {
    renderer().RenderFrame(engine);
    return renderer().stats().drawn;
  };
  EXPECT_TRUE(drawn()) << "the first frame";
  EXPECT_FALSE(drawn()) << "nothing changed";
  EXPECT_TRUE(LooksPainted(At(renderer().ReadPixels(), *scene.camera, roof), bus->bodyColor))
      << "a frame left alone keeps the last picture";
  struct Change {
    const char* what;
    bool scene;  // the 3D part changed: drawn again, else its kept layer is used
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"a car moved", true, [&] { bus->object->transform().SetPosition(bus->object->transform().position() + Vector3{0.3f, 0, 0}); }},
      {"a car repainted", true, [&] { bus->visual.SetBodyColor(Color::FromHex(0x202020)); }},
      {"a car switched off", true, [&] { bus->object->SetActive(false); }},
      {"the sky", true, [&] { renderer().SetBackground(Color::FromHex(0x000000), Color::FromHex(0xFFFFFF)); }},
      {"the sky back", true, [&] { renderer().SetBackground(sky_top, sky_bottom); }},
      {"a light dimmed", true, [&] { engine.FindObjectOfType<Light>()->intensity *= 0.5f; }},
      {"the camera", true, [&] { scene.camera->fieldOfView += 5; }},
      {"a text", false, [&] { caption->text = "11 moves"; }},
      {"a text's colour", false, [&] { caption->color = Color::FromHex(0xFFCC00); }},
      {"the window's contents lost", false, [&] { renderer().RequestRedraw(); }},
      {"the edge filter", false, [&] { renderer().SetEdgeFilter(true); }},
  };
  for (const Change& change : changes) {
    change.make();
    EXPECT_TRUE(drawn()) << change.what;
    EXPECT_EQ(renderer().stats().sceneDrawn, change.scene) << change.what;
    EXPECT_EQ(renderer().stats().triangles > 0, change.scene) << change.what;
    EXPECT_FALSE(drawn()) << change.what << ", then nothing";
  }
}

// When only the interface moved, just its changed area is drawn again: the picture must be the
// one a whole new frame would give, also where a shrinking caption used to be.
TEST_F(RenderTest, AnInterfaceChangeDrawnInPlaceMatchesAWholeFrame) {
  BuildPreviewScene();
  renderer().SetDrawOnlyChanges(true);
  Text* caption = nullptr;
  ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "Tap to play", Color::White(), {0, -200}, {400, 80}, 56,
                        TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  renderer().RenderFrame(engine);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"recoloured", [&] { caption->color = Color::FromHex(0xFFCC00); }},
      {"shrunk", [&] { caption->gameObject()->transform().SetLocalScale({0.8f, 0.8f, 1}); }},
      {"grown back", [&] { caption->gameObject()->transform().SetLocalScale({1.05f, 1.05f, 1}); }},
  };
  for (const Change& change : changes) {
    change.make();
    renderer().RenderFrame(engine);
    ASSERT_TRUE(renderer().stats().drawn) << change.what;
    EXPECT_TRUE(renderer().stats().partial) << change.what;
    EXPECT_FALSE(renderer().stats().sceneDrawn) << change.what << ": the kept scene layer is used";
    EXPECT_EQ(renderer().stats().triangles, 0) << change.what;
    const Picture in_place = renderer().ReadPixels();
    renderer().RequestRedraw();
    renderer().RenderFrame(engine);
    EXPECT_FALSE(renderer().stats().partial);
    const Picture whole = renderer().ReadPixels();
    ASSERT_EQ(in_place.width(), whole.width());
    ASSERT_EQ(in_place.height(), whole.height());
    int largest = 0;
    for (size_t i = 0; i < size_t(whole.width()) * size_t(whole.height()) * 4; ++i)
      largest = std::max(largest, std::abs(int(in_place.data()[i]) - int(whole.data()[i])));
    EXPECT_LE(largest, 1) << change.what;
  }
}

// Without samples, the edge filter smooths what reaches the window: flat areas pass as they
// are, and along the cars' outlines the steps between neighbouring pixels get smaller.
TEST_F(RenderTest, TheEdgeFilterSoftensOutlinesAndLeavesFlatAreas) {
  BuildPreviewScene();
  renderer().SetSamples(0);
  renderer().SetPresentSize(540, 960);
  const auto window_pixels = [&](bool filter) {
    renderer().SetEdgeFilter(filter);
    renderer().RenderFrame(engine);
    Picture image(540, 960);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    return image;
  };
  const Picture sharp = window_pixels(false), soft = window_pixels(true);
  renderer().SetPresentSize(0, 0);
  long unchanged = 0, changed = 0, sharp_steps = 0, soft_steps = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; ++x) {
      const size_t at = (size_t(y) * 540 + size_t(x)) * 4;
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && sharp.data()[at + c] == soft.data()[at + c];
      (same ? unchanged : changed) += 1;
      if (x + 1 < 540) {
        for (int c = 0; c < 3; ++c) {
          sharp_steps += std::abs(int(sharp.data()[at + c]) - int(sharp.data()[at + 4 + c]));
          soft_steps += std::abs(int(soft.data()[at + c]) - int(soft.data()[at + 4 + c]));
        }
      }
    }
  }
  EXPECT_GT(changed, 1000) << "outlines were filtered";
  EXPECT_GT(unchanged, changed * 4) << "flat areas pass as they are";
  EXPECT_LT(soft_steps, sharp_steps * 0.97) << "the steps along outlines got smaller";
}

// The largest difference of any channel between two pictures of the same size.
int LargestDifference(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  if (a.width() != b.width() || a.height() != b.height()) return 256;
  int largest = 0;
  for (size_t i = 0; i < size_t(a.width()) * size_t(a.height()) * 4; ++i)
    largest = std::max(largest, std::abs(int(a.data()[i]) - int(b.data()[i])));
  return largest;
}

// A frame put together straight in the window reads back as the same frame drawn offscreen,
// alpha included, also after frames that were left alone or held; and what the window shows
// is that frame.
TEST_F(RenderTest, AFrameDrawnInTheWindowReadsBackAsTheOffscreenFrame) {
  BuildPreviewScene();
  Text* caption = nullptr;
  ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "Tap to play", Color::White(), {0, -200}, {400, 80}, 56,
                        TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  renderer().SetDrawOnlyChanges(true);
  for (const bool transparent : {false, true}) {
    renderer().SetTransparentBackground(transparent);
    renderer().SetPresentSize(540, 960);
    renderer().RenderFrame(engine);
    ASSERT_TRUE(renderer().stats().drawn);
    const Picture in_window = renderer().ReadPixels();
    renderer().SetPresentSize(0, 0);
    renderer().RenderFrame(engine);
    const Picture offscreen = renderer().ReadPixels();
    EXPECT_EQ(LargestDifference(in_window, offscreen), 0) << "transparent " << transparent;
    renderer().SetPresentSize(540, 960);
    renderer().RenderFrame(engine);
    renderer().RenderFrame(engine);
    EXPECT_FALSE(renderer().stats().drawn);
    EXPECT_EQ(LargestDifference(renderer().ReadPixels(), offscreen), 0) << "a frame left alone";
    caption->gameObject()->transform().SetLocalScale({1.05f, 1.05f, 1});
    renderer().HoldInterfaceOnlyFrames(true);
    renderer().RenderFrame(engine);
    renderer().HoldInterfaceOnlyFrames(false);
    EXPECT_TRUE(renderer().stats().held);
    EXPECT_EQ(LargestDifference(renderer().ReadPixels(), offscreen), 0) << "a held change is not shown yet";
    caption->gameObject()->transform().SetLocalScale({1, 1, 1});
    if (transparent) continue;
    Picture window(540, 960);
    renderer().RequestRedraw();
    renderer().RenderFrame(engine);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    int largest = 0;
    for (size_t i = 0; i < size_t(540) * 960 * 4; i += 4)
      for (size_t k = 0; k < 3; ++k) largest = std::max(largest, std::abs(int(window.data()[i + k]) - int(offscreen.data()[i + k])));
    EXPECT_EQ(largest, 0) << "the window shows the frame";
  }
  renderer().SetPresentSize(0, 0);
}

// Without samples or filter a frame that draws the scene draws it straight into the window (a
// software renderer need not wait for a layer to copy): it reads back as the offscreen frame,
// alpha included, and the window shows that frame but for a few edge pixels. Drawing only
// changes, a moving scene goes straight to the window and a still one into the layer kept for
// the interface's changes.
TEST_F(RenderTest, ASceneDrawnStraightIntoTheWindowReadsBackAsTheOffscreenFrame) {
  const PreviewScene scene = BuildPreviewScene();
  ASSERT_FALSE(scene.cars.empty());
  Text* caption = nullptr;
  ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "Tap to play", Color::White(), {0, -200}, {400, 80}, 56,
                        TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  renderer().SetSamples(0);
  renderer().AttachTo(engine);
  for (const bool transparent : {false, true}) {
    renderer().SetTransparentBackground(transparent);
    renderer().SetPresentSize(0, 0);
    renderer().RenderFrame(engine);
    EXPECT_FALSE(renderer().stats().sceneInWindow) << "no window to draw into";
    const Picture offscreen = renderer().ReadPixels();
    renderer().SetPresentSize(540, 960);
    renderer().RenderFrame(engine);
    EXPECT_TRUE(renderer().stats().sceneInWindow);
    if (!transparent) {
      // The window's own buffer is rasterised upside down and may keep a depth of another
      // precision, so a few edge pixels (and coplanar faces) fall the other way; the rest match.
      Picture window(540, 960);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
      long differing = 0;
      for (size_t i = 0; i < size_t(540) * 960 * 4; i += 4)
        differing += std::memcmp(&window.data()[i], &offscreen.data()[i], 3) != 0 ? 1 : 0;
      EXPECT_LT(differing, 540 * 960 / 200) << "the window shows the frame";
    }
    EXPECT_EQ(LargestDifference(renderer().ReadPixels(), offscreen), 0) << "transparent " << transparent;
    EXPECT_TRUE(renderer().stats().sceneInWindow) << "a read-back keeps the drawn frame's figures";
  }
  renderer().SetTransparentBackground(false);
  renderer().SetDrawOnlyChanges(true);
  Transform& car = scene.cars.front().object->transform();
  car.SetPosition(car.position() + Vector3{0, 0, 0.3f});
  renderer().RenderFrame(engine);
  EXPECT_TRUE(renderer().stats().sceneInWindow) << "the scene moved";
  caption->gameObject()->transform().SetLocalScale({1.05f, 1.05f, 1});
  renderer().RenderFrame(engine);
  EXPECT_TRUE(renderer().stats().sceneDrawn) << "the layer is drawn once the scene stands still";
  EXPECT_FALSE(renderer().stats().sceneInWindow);
  caption->gameObject()->transform().SetLocalScale({1, 1, 1});
  renderer().RenderFrame(engine);
  EXPECT_FALSE(renderer().stats().sceneDrawn) << "and kept for the interface's changes";
  const Picture kept = renderer().ReadPixels();
  renderer().SetPresentSize(0, 0);
  renderer().RequestRedraw();
  renderer().RenderFrame(engine);
  EXPECT_EQ(LargestDifference(kept, renderer().ReadPixels()), 0);
  renderer().Detach();
}

// Plays `steps` (one change of the scene each, twice) into the window, drawing only changes without
// samples, and checks each frame against a whole one: through the edge filter exactly; straight
// into the window, where a whole frame would take another path once the scene stands, as the
// read-back does but for a few edge pixels. Returns the frames drawn over a kept still layer.
int FramesOverTheStillLayer(Renderer& renderer, Engine& engine, const std::vector<std::function<void()>>& steps) {
  const auto window_pixels = [] {
    Picture window(540, 960);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    return window;
  };
  const auto differing = [](const Picture& a, const Picture& b) {
    long count = 0;
    for (size_t i = 0; i < size_t(540) * 960 * 4; i += 4) count += std::memcmp(&a.data()[i], &b.data()[i], 3) != 0 ? 1 : 0;
    return count;
  };
  renderer.SetSamples(0);
  renderer.SetDrawOnlyChanges(true);
  renderer.SetPresentSize(540, 960);
  renderer.AttachTo(engine);
  int from_layer = 0, made = 0;
  for (const bool filter : {true, false}) {
    renderer.SetEdgeFilter(filter);
    renderer.RenderFrame(engine);
    for (size_t step = 0; step < steps.size(); ++step) {
      steps[step]();
      renderer.RenderFrame(engine);
      EXPECT_TRUE(renderer.stats().drawn);
      if (renderer.stats().stillItems > 0) ++(renderer.stats().stillLayerDrawn ? made : from_layer);
      const Picture shown = window_pixels();
      if (filter) {
        renderer.SetKeepStillLayer(false);
        renderer.RequestRedraw();
        renderer.RenderFrame(engine);
        EXPECT_TRUE(renderer.stats().sceneDrawn);
        EXPECT_EQ(renderer.stats().stillItems, 0);
        EXPECT_EQ(differing(shown, window_pixels()), 0) << "step " << step;
        renderer.SetKeepStillLayer(true);
      } else {
        EXPECT_LT(differing(shown, renderer.ReadPixels()), 540 * 960 / 200) << "step " << step;
      }
    }
  }
  EXPECT_GE(made, 1) << "the still layer was drawn";
  renderer.SetPresentSize(0, 0);
  renderer.Detach();
  return from_layer;
}

// While part of the lot moves, the rest is brought back from the still layer and only what moved
// is drawn over it, and the window shows what a whole frame shows: when a car drives, when a car
// of the layer moves too and when one turns.
TEST_F(RenderTest, WhatMovesOverTheStillLayerLooksAsAWholeFrame) {
  const PreviewScene scene = BuildPreviewScene();
  ASSERT_GE(scene.cars.size(), 3u);
  Transform& driving = scene.cars[0].object->transform();
  Transform& bumped = scene.cars[1].object->transform();
  Transform& turning = scene.cars[2].object->transform();
  const auto drive = [&] { driving.SetPosition(driving.position() + Vector3{0, 0, 0.2f}); };
  const int from_layer = FramesOverTheStillLayer(renderer(), engine,
                                                 {drive, drive, drive,
                                                  [&] {
                                                    drive();
                                                    bumped.SetPosition(bumped.position() + Vector3{0.05f, 0, 0});
                                                  },
                                                  drive,
                                                  [&] { turning.SetRotation(Quaternion::Euler(0, 30, 0) * turning.rotation()); },
                                                  drive});
  EXPECT_GE(from_layer, 6) << "frames that drew only what moved";
}

// On a dark lot the spot light sweeps every frame: the still layer is lit anew with it, so a car
// driving under the moving light still costs only the car, and looks as in a whole frame.
TEST_F(RenderTest, TheStillLayerIsLitByTheSweepingSpotLight) {
  PreviewSceneOptions options;
  options.darkMode = true;
  const PreviewScene scene = BuildPreviewScene(options);
  ASSERT_FALSE(scene.cars.empty());
  Transform* spot = nullptr;
  for (const auto& object : engine.objects()) {
    if (const Light* light = object->GetComponent<Light>(); light && light->type == LightType::Spot) spot = &object->transform();
  }
  ASSERT_NE(spot, nullptr);
  Transform& driving = scene.cars[0].object->transform();
  const auto step = [&] {
    driving.SetPosition(driving.position() + Vector3{0, 0, 0.2f});
    spot->SetPosition(spot->position() + Vector3{0.3f, 0, 0});
  };
  EXPECT_GE(FramesOverTheStillLayer(renderer(), engine, {step, step, step, step, step}), 6)
      << "frames that drew only what moved";
}

// A held interface change is drawn by the next frame not held, as a whole frame would draw it.
TEST_F(RenderTest, AHeldInterfaceChangeIsDrawnByTheNextFrame) {
  const PreviewScene scene = BuildPreviewScene();
  Text* caption = nullptr;
  ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "Tap to play", Color::White(), {0, -200}, {400, 80}, 56,
                        TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  renderer().SetDrawOnlyChanges(true);
  renderer().RenderFrame(engine);
  const Picture before = renderer().ReadPixels();
  renderer().HoldInterfaceOnlyFrames(true);
  for (const float scale : {0.9f, 0.8f}) {
    caption->gameObject()->transform().SetLocalScale({scale, scale, 1});
    renderer().RenderFrame(engine);
    EXPECT_FALSE(renderer().stats().drawn);
    EXPECT_TRUE(renderer().stats().held);
  }
  EXPECT_EQ(LargestDifference(renderer().ReadPixels(), before), 0);
  // A change of the scene is never held.
  ASSERT_NE(scene.camera, nullptr);
  scene.camera->fieldOfView += 2;
  renderer().RenderFrame(engine);
  EXPECT_TRUE(renderer().stats().drawn);
  EXPECT_TRUE(renderer().stats().sceneDrawn);
  caption->gameObject()->transform().SetLocalScale({0.7f, 0.7f, 1});
  renderer().RenderFrame(engine);
  EXPECT_TRUE(renderer().stats().held);
  renderer().HoldInterfaceOnlyFrames(false);
  renderer().RenderFrame(engine);
  ASSERT_TRUE(renderer().stats().drawn);
  EXPECT_TRUE(renderer().stats().partial);
  const Picture released = renderer().ReadPixels();
  renderer().RequestRedraw();
  renderer().RenderFrame(engine);
  EXPECT_LE(LargestDifference(released, renderer().ReadPixels()), 1);
}

// The edge filter smooths the scene only: the interface is drawn after it, so an opaque panel
// over the cars comes out exactly as without the filter, while the scene around it changes.
TEST_F(RenderTest, TheEdgeFilterLeavesTheInterfaceSharp) {
  BuildPreviewScene();
  renderer().SetSamples(0);
  const Rect panel = ui_scenes::AddSprite(ui_scenes::MakeCanvas(), "", Color::FromHex(0xF4F4F4), {0, 0}, {500, 300});
  Text* caption = nullptr;
  const Rect text = ui_scenes::AddCaption(ui_scenes::MakeCanvas(1), "12 moves", Color::FromHex(0x202020), {0, 0},
                                          {480, 200}, 90, TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  ASSERT_GT(panel.width, 100);
  const auto frame = [&](bool filter) {
    renderer().SetEdgeFilter(filter);
    renderer().RenderFrame(engine);
    return renderer().ReadPixels();
  };
  const Picture sharp = frame(false), soft = frame(true);
  long inside = 0, inside_changed = 0, outside_changed = 0, text_steps = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; ++x) {
      const size_t at = (size_t(y) * 540 + size_t(x)) * 4;
      const bool same = std::memcmp(sharp.data() + at, soft.data() + at, 4) == 0;
      const bool in_panel = x >= int(panel.x) && x < int(panel.x + panel.width) && y >= int(panel.y) &&
                            y < int(panel.y + panel.height);
      if (in_panel) {
        ++inside;
        inside_changed += same ? 0 : 1;
      } else {
        outside_changed += same ? 0 : 1;
      }
      if (in_panel && x + 1 < 540 && x >= int(text.x) && x < int(text.x + text.width))
        text_steps += std::abs(int(sharp.data()[at]) - int(sharp.data()[at + 4]));
    }
  }
  EXPECT_GT(inside, 10000);
  EXPECT_GT(text_steps, 10000) << "the caption shows on the panel";
  EXPECT_EQ(inside_changed, 0) << "the panel and its text are not filtered";
  EXPECT_GT(outside_changed, 1000) << "the scene's outlines are";
}

}  // namespace
}  // namespace gridlot
