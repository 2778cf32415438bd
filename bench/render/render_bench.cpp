// Frame cost of the renderer at the phone-like 540 x 960 window: the preview field and a full
// 15 x 15 lot with 40 cars. Needs a display (run under xvfb-run, or SDL_VIDEODRIVER=offscreen).
// Each iteration waits for the GL work to finish, so software GL's rasterising is counted too.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include "content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "scenes/camera_framing.h"
#include "scenes/preview_scene.h"
#include "scenes/visuals/car_visual.h"
#include "scenes/visuals/lot_visual.h"
#include "scenes/visuals/obstacle_visual.h"
#include "scenes/visuals/visual_defaults.h"

namespace gridlot {
namespace {

// Members are destroyed in reverse order, so the renderer goes first, while its window still
// exists.
struct Gl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

// Opens the shared window and renderer on the first call and keeps them until the program ends. A
// failure is remembered too: later calls return null without trying again.
Gl* OpenGl() {
  static Gl gl;
  static bool tried = false;
  if (!tried) {
    tried = true;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = Window::Open(options);
    if (window) {
      gl.window = std::move(window).Value();
      if (auto renderer = Renderer::Create(gl.window->flavor())) gl.renderer = std::move(renderer).Value();
    }
  }
  return gl.renderer ? &gl : nullptr;
}

// Lays out 40 cars in five rows of eight. Positions serve drawing only and are not checked for
// overlap: car 39 lands at x = 0.5 + 7 * 1.85 = 13.45, z = 1.5 + 4 * 3 = 13.5.
void BuildFullLot() {
  const Vector2Int lot{15, 15};
  Transform* root = &GameObject::Create("Field")->transform();
  BuildLotVisual(root, lot.x, lot.y);
  const CarVisualKind kinds[] = {CarVisualKind::Car1x2, CarVisualKind::Car1x3, CarVisualKind::Car1x2,
                                 CarVisualKind::Bus2x3, CarVisualKind::VIP1x2, CarVisualKind::Ambulance1x2};
  for (int i = 0; i < 40; ++i) {
    const CarVisualKind kind = kinds[i % 6];
    // Must agree with the kinds listed above: a new kind that is not 1 x 2 needs its own case
    // here.
    const Vector2Int size = kind == CarVisualKind::Bus2x3 ? Vector2Int{2, 3}
                            : kind == CarVisualKind::Car1x3 ? Vector2Int{1, 3}
                                                            : Vector2Int{1, 2};
    GameObject* car = GameObject::Create("Car", root);
    car->transform().SetLocalPosition({0.5f + float(i % 8) * 1.85f, 0, 1.5f + float(i / 8) * 3.0f});
    const CarModel model = DefaultCarModel(kind);
    BuildCarVisual(&car->transform(), model, PickBodyColor(model, i), size);
  }
  for (int i = 0; i < 7; ++i) {
    GameObject* obstacle = GameObject::Create("Obstacle", root);
    obstacle->transform().SetLocalPosition({1.5f + float(i) * 2, 0, 14.5f});
    // Indexes 0, 3 and 6 become robots and the other four cones.
    const ObstacleModelType type = i % 3 == 0 ? ObstacleModelType::Robot : ObstacleModelType::Cone;
    BuildObstacleVisual(&obstacle->transform(), DefaultObstacleModel(type), {1, 1});
  }
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  // The pose is computed once, from the aspect the camera has now, which is why RunFrames sets the
  // screen size before building.
  ApplyCameraPose(*camera, FrameLot(lot, camera->aspect(), CameraShot::Game));
}

// Times repeated frames of whatever scene `build` creates. The window and renderer are shared
// between runs, but the engine is local to each.
void RunFrames(benchmark::State& state, const std::function<void()>& build) {
  Gl* gl = OpenGl();
  if (!gl) {
    state.SkipWithError("no OpenGL display");
    return;
  }
  Screen::SetSize(540, 960);
  gl->renderer->SetSamples(int(state.range(0)));
  // Has to exist before build(), which creates its objects through static calls and is not handed
  // an engine.
  Engine engine;
  build();
  gl->renderer->RenderFrame(engine);  // uploads meshes once
  // Waits for the warm-up frame, so that its uploads do not spill into the first timed iteration.
  glFinish();
  for (auto _ : state) {
    gl->renderer->RenderFrame(engine);
    glFinish();
  }
  // The stats are read after the loop, so these counters describe the last frame; submit_ms is a
  // single sample, not an average.
  state.counters["draw_calls"] = gl->renderer->stats().drawCalls;
  state.counters["triangles"] = gl->renderer->stats().triangles;
  state.counters["submit_ms"] = gl->renderer->stats().cpuMilliseconds;
  Screen::ResetToHeadless();
}

// From nothing to the first drawn preview frame: window, shaders, content, scene, frame.
void BM_TimeToFirstFrame(benchmark::State& state) {
  // Opens its own window and renderer in each iteration instead of using OpenGl(), whose setup
  // would be paid only once.
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = Window::Open(options);
    if (!window) {
      state.SkipWithError("no OpenGL display");
      return;
    }
    auto renderer = Renderer::Create(window.Value()->flavor());
    Screen::SetSize(540, 960);
    Engine engine;
    ContentLoadResult content = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
    PreviewSceneOptions scene;
    // If the content fails to load, the scene is still built, with null content. The pointer is
    // borrowed from `content`, which outlives the frame.
    scene.content = content ? content.Value().get() : nullptr;
    BuildPreviewScene(scene);
    renderer.Value()->RenderFrame(engine);
    glFinish();
    // Read after glFinish, so the drawing is included, and before the locals are destroyed, so
    // closing the window is not.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    Screen::ResetToHeadless();
  }
}
BENCHMARK(BM_TimeToFirstFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PreviewFrame(benchmark::State& state) {
  RunFrames(state, [] { BuildPreviewScene(); });
}
// The argument is the sample count given to SetSamples. Wall time is used because CPU time would
// miss the waiting in glFinish.
BENCHMARK(BM_PreviewFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullLotFrame(benchmark::State& state) { RunFrames(state, BuildFullLot); }
BENCHMARK(BM_FullLotFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
