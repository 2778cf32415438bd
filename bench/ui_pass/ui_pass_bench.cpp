// Cost of the interface pass at the phone-like 540 x 960 window: the HUD over the preview
// field, steady (nothing changes) and from a cold pass (fonts, sprites and glyphs drawn).
// Needs a display (xvfb-run, or SDL_VIDEODRIVER=offscreen). With GRIDLOT_UI_SNAPSHOTS=DIR it
// also writes the HUD, the win popup and sheets of every sprite as PNGs there.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_painter.h"
#include "platform/render/ui_sprite_designs.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "platform/services/log.h"
#include "scenes/preview_scene.h"
#include "ui_pass_screens.h"

namespace gridlot {
namespace {

// Members are destroyed in reverse order, so the renderer goes first, while the window it was
// created for still exists.
struct Gl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

// Opens the window and renderer on the first call and shares them afterwards. A failed attempt is
// remembered too, so later benchmarks skip at once instead of trying again. The result is null
// unless both the window and the renderer were created.
Gl* OpenGl() {
  static Gl gl;
  static bool tried = false;
  if (!tried) {
    tried = true;
    WindowOptions options;
    options.hidden = true;
    // Waiting for the display's refresh would hide the real cost of a frame.
    options.vsync = false;
    auto window = Window::Open(options);
    if (window) {
      gl.window = std::move(window).Value();
      if (auto renderer = Renderer::Create(gl.window->flavor())) gl.renderer = std::move(renderer).Value();
    }
  }
  return gl.renderer ? &gl : nullptr;
}

// Services and screen size are set before the scene is built, and one frame is drawn before timing
// so that first-use work stays out of the loop. The engine is not ticked inside the loop, so each
// iteration draws the same state.
void BM_HudSteadyFrame(benchmark::State& state) {
  Gl* gl = OpenGl();
  if (!gl) return state.SkipWithError("no OpenGL display");
  Screen::SetSize(540, 960);
  bench_screens::SetUpServices();
  Engine engine;
  BuildPreviewScene();
  bench_screens::BuildPlayingHud();
  engine.Tick(0.02f);
  gl->renderer->RenderFrame(engine);
  // Waits for the warm-up frame to finish on the GPU; otherwise its remaining work would be
  // charged to the first timed iteration. Inside the loop the same call makes the measured time
  // include the GPU's share.
  glFinish();
  double ui_total = 0;
  for (auto _ : state) {
    gl->renderer->RenderFrame(engine);
    glFinish();
    // The statistics describe one frame, so they are summed here and divided by the iteration
    // count below: 100 frames of 0.5 ms add up to 50 and report 0.5.
    ui_total += gl->renderer->ui().stats().cpuMilliseconds;
  }
  // The counts come from the last frame drawn, which stands for the others because nothing changes
  // between them.
  const UiPassStats& ui = gl->renderer->ui().stats();
  state.counters["ui_draw_calls"] = ui.drawCalls;
  state.counters["ui_triangles"] = ui.triangles;
  state.counters["ui_widgets"] = ui.items;
  state.counters["ui_cpu_ms"] = ui_total / double(state.iterations());
  state.counters["frame_draw_calls"] = gl->renderer->stats().drawCalls;
  // The screen size is global, so it is put back for whatever runs next in this process.
  Screen::ResetToHeadless();
}
// Wall-clock time is used because waiting in glFinish need not show up as CPU time.
BENCHMARK(BM_HudSteadyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The challenge list open over the HUD: 60 rows in a scroll list, of which about six show.
void BM_ChallengeListSteadyFrame(benchmark::State& state) {
  Gl* gl = OpenGl();
  if (!gl) return state.SkipWithError("no OpenGL display");
  Screen::SetSize(540, 960);
  bench_screens::SetUpServices();
  Engine engine;
  BuildPreviewScene();
  bench_screens::BuildChallengeList();
  // 30 ticks of 0.02 s advance the scene by 0.6 s before anything is measured.
  for (int frame = 0; frame < 30; ++frame) engine.Tick(0.02f);  // the popup has grown
  gl->renderer->RenderFrame(engine);
  glFinish();
  double ui_total = 0;
  for (auto _ : state) {
    gl->renderer->RenderFrame(engine);
    glFinish();
    ui_total += gl->renderer->ui().stats().cpuMilliseconds;
  }
  const UiPassStats& ui = gl->renderer->ui().stats();
  state.counters["ui_draw_calls"] = ui.drawCalls;
  state.counters["ui_widgets"] = ui.items;
  state.counters["ui_cpu_ms"] = ui_total / double(state.iterations());
  Screen::ResetToHeadless();
}
BENCHMARK(BM_ChallengeListSteadyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The HUD alone (no field) so the GPU share of the pass shows.
void BM_HudAloneFrame(benchmark::State& state) {
  Gl* gl = OpenGl();
  if (!gl) return state.SkipWithError("no OpenGL display");
  Screen::SetSize(540, 960);
  bench_screens::SetUpServices();
  Engine engine;
  bench_screens::BuildPlayingHud();
  engine.Tick(0.02f);
  gl->renderer->RenderFrame(engine);
  glFinish();
  for (auto _ : state) {
    gl->renderer->RenderFrame(engine);
    glFinish();
  }
  // This is the CPU time of the last frame alone, where the two benchmarks above report a mean.
  state.counters["ui_cpu_ms"] = gl->renderer->ui().stats().cpuMilliseconds;
  Screen::ResetToHeadless();
}
BENCHMARK(BM_HudAloneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh pass each time: fonts read, every sprite and glyph of the HUD drawn once.
void BM_HudColdFrame(benchmark::State& state) {
  Gl* gl = OpenGl();
  if (!gl) return state.SkipWithError("no OpenGL display");
  Screen::SetSize(540, 960);
  bench_screens::SetUpServices();
  Engine engine;
  bench_screens::BuildPlayingHud();
  engine.Tick(0.02f);
  for (auto _ : state) {
    // Timed by hand so that only creating the pass, drawing and the GPU wait count. The pass is
    // destroyed at the end of the loop body, after the time has been taken.
    const auto started = std::chrono::steady_clock::now();
    auto pass = UiPass::Create(gl->window->flavor());
    pass.Value()->Draw(engine, 540, 960);
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  Screen::ResetToHeadless();
}
// A fixed five iterations keeps the run short, since each one repeats the whole cold start.
BENCHMARK(BM_HudColdFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Drawing one icon in code at the size the 540 x 960 HUD asks for its power-up buttons (96
// pixels), the CPU work behind a sprite's first appearance; no GL.
void BM_DrawIconPicture(benchmark::State& state) {
  SpriteDesigns designs;
  AddIconDesigns(designs);
  const char* names[] = {"icon_settings", "icon_star", "icon_hint", "icon_destroy_car", "icon_chest", "icon_robot"};
  // A reference into designs, which must therefore outlive the loop.
  const IconLook& look = designs[names[state.range(0)]].icon;
  for (auto _ : state) {
    SpritePainter painter(int(state.range(1)), int(state.range(1)), {0, 0, look.size.x, look.size.y});
    look.draw(painter);
    benchmark::DoNotOptimize(painter.Pixels());
  }
  state.SetLabel(names[state.range(0)]);
}
// The first argument indexes the six names above and the second is the edge length in pixels,
// giving six runs. A new icon needs both a name and an index here.
BENCHMARK(BM_DrawIconPicture)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {96}})->Unit(benchmark::kMillisecond);

// Each picture gets its own engine, so widgets from one screen cannot appear in the next. The size
// is set before building, and the headless size is restored at the end. A failed save is logged
// and the remaining pictures are still attempted.
void Snapshot(Gl& gl, int width, int height, const std::filesystem::path& file, void (*build)(), bool field) {
  Screen::SetSize(width, height);
  Engine engine;
  if (field) BuildPreviewScene();
  build();
  engine.Tick(0.02f);
  gl.renderer->RenderFrame(engine);
  if (Status saved = gl.renderer->SaveScreenshot(file); !saved) Log::Error("{}", saved.ErrorMessage());
  else Log::Info("wrote {}", file.string());
  Screen::ResetToHeadless();
}

void WriteSnapshots(const std::filesystem::path& folder) {
  Gl* gl = OpenGl();
  if (!gl) return;
  std::filesystem::create_directories(folder);
  bench_screens::SetUpServices();
  // Two sizes with five screens each make ten files, told apart by the size in their names.
  for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Snapshot(*gl, width, height, folder / ("hud_" + size + ".png"), bench_screens::BuildPlayingHud, true);
    Snapshot(*gl, width, height, folder / ("win_" + size + ".png"), bench_screens::BuildWinPopup, true);
    Snapshot(*gl, width, height, folder / ("out_of_moves_" + size + ".png"), bench_screens::BuildOutOfMovesAndToast, true);
    Snapshot(*gl, width, height, folder / ("notice_" + size + ".png"), bench_screens::BuildNotice, true);
    Snapshot(*gl, width, height, folder / ("challenge_list_" + size + ".png"), bench_screens::BuildChallengeList, true);
  }
  const std::vector<std::string> names = gl->renderer->ui().sprites().Names();
  // Snapshot takes a plain function pointer, so the lambda below may not capture anything. Static
  // variables can be named in it without a capture, which is why the names and the page start are
  // static.
  static std::vector<std::string> sheet_names;
  sheet_names = names;
  static int first = 0;
  // Pages of 40: with 95 names, first takes 0, 40 and 80, writing sprites_1 to sprites_3, and the
  // last sheet holds 15 cells.
  for (first = 0; first < int(names.size()); first += 40) {
    Snapshot(*gl, 1080, 1920, folder / ("sprites_" + std::to_string(first / 40 + 1) + ".png"),
             [] { bench_screens::BuildSpriteSheet(sheet_names, first, 40); }, false);
  }
}

}  // namespace
}  // namespace gridlot

int main(int argc, char** argv) {
  // Snapshots are written before the benchmark arguments are parsed, and the benchmarks still run
  // afterwards. Without a display WriteSnapshots returns before creating the folder.
  if (const char* folder = std::getenv("GRIDLOT_UI_SNAPSHOTS")) gridlot::WriteSnapshots(folder);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
