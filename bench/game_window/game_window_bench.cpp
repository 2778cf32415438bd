// The real game at the phone-like 540 x 960 window: the time from nothing to the first drawn
// frame of the home screen (window, shaders, content, services, scene), and the cost of a frame
// of the largest shipped level once its objects stand, with the HUD: the whole frame (game,
// physics, widgets, drawing, the copy to the window; GL finished each time, so software GL's
// rasterising counts), the main thread's CPU share of it, and the game alone without drawing;
// and the frames of the same level while its cars drive out, drawn as the window loop draws.
// Needs a display (xvfb-run -a -s "-screen 0 1280x1024x24", or SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <chrono>
#include <memory>

#include "content/content.h"
#include "content/game_mode.h"
#include "content/level.h"
#include "field/movable_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/game_world.h"
#include "scenes/headless_play.h"
#include "solver/full_solver.h"
#include "ui/reward_popups.h"
#include "solver/puzzle.h"

#include "../support/allocation_counter.h"

namespace gridlot {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::unique_ptr<Window> OpenHiddenWindow() {
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.hidden = true;
  options.vsync = false;
  auto window = Window::Open(options);
  return window ? std::move(window).Value() : nullptr;
}

// The largest lot of every shipped list; the most objects among equals. `lit`: only lots that
// are not dark (a dark lot's sweeping spot light changes the whole lot's shading every frame).
const Level* LargestLevel(const Content& content, bool lit = false) {
  const Level* largest = nullptr;
  const auto weight = [](const Level& level) {
    return std::pair{level.size.x * level.size.y, level.movableObjects.size() + level.obstacles.size()};
  };
  for (GameMode mode : {GameMode::NormalLevel, GameMode::Challenge, GameMode::ChallengeEasy}) {
    for (const Level* level : content.levelDatabase.LevelsOfMode(mode)) {
      if (lit && level->darkMode) continue;
      if (!largest || weight(*level) > weight(*largest)) largest = level;
    }
  }
  return largest;
}

void BM_GameTimeToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<Window> window = OpenHiddenWindow();
    if (!window) {
      state.SkipWithError("no OpenGL display");
      return;
    }
    auto bootstrap = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
    if (!bootstrap) {
      state.SkipWithError(bootstrap.ErrorMessage().c_str());
      return;
    }
    auto renderer = Renderer::Create(window->flavor());
    {
      GameWorld world;
      Screen::SetSize(kWidth, kHeight);
      renderer.Value()->AttachTo(world.engine());
      renderer.Value()->SetPresentSize(kWidth, kHeight);
      bootstrap.Value()->CreateServiceObjects();
      bootstrap.Value()->BuildGame();
      world.engine().Tick(1.0f / 60.0f);
      window->Swap();
      glFinish();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      renderer.Value()->Detach();
    }
    Screen::ResetToHeadless();
  }
}
BENCHMARK(BM_GameTimeToFirstFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The hidden window and the game's content and services every frame case needs; false (the
// case skipped with the reason) when either cannot be had.
bool OpenWindowAndGame(benchmark::State& state, std::unique_ptr<Window>& window,
                       std::unique_ptr<DesktopBootstrap>& bootstrap) {
  window = OpenHiddenWindow();
  if (!window) {
    state.SkipWithError("no OpenGL display");
    return false;
  }
  auto opened = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
  if (!opened) {
    state.SkipWithError(opened.ErrorMessage().c_str());
    return false;
  }
  bootstrap = std::move(opened).Value();
  return true;
}

// `level` booted with its screens at the window's size, started and left to stand for 2 s.
bool StartLevelAtRest(benchmark::State& state, HeadlessPlay& play, DesktopBootstrap& bootstrap, const Level& level) {
  Screen::SetSize(kWidth, kHeight);
  bootstrap.CreateServiceObjects();
  play.withScreens = true;
  play.Boot(level);
  if (!play.StartPlay()) {
    state.SkipWithError("the largest level did not settle after its start");
    return false;
  }
  play.Advance(2.0);
  return true;
}

// Frames of the largest level standing still after its start; `draw` off measures the game alone.
void RunLargestLevel(benchmark::State& state, bool draw, bool edgeFilter = false) {
  std::unique_ptr<Window> window;
  std::unique_ptr<DesktopBootstrap> bootstrap;
  if (!OpenWindowAndGame(state, window, bootstrap)) return;
  const Level* level = LargestLevel(*bootstrap->content());
  auto renderer = Renderer::Create(window->flavor());
  renderer.Value()->SetSamples(int(state.range(0)));
  renderer.Value()->SetEdgeFilter(edgeFilter);
  renderer.Value()->SetPresentSize(kWidth, kHeight);
  {
    HeadlessPlay play(bootstrap->content());
    if (!StartLevelAtRest(state, play, *bootstrap, *level)) return;
    if (draw) {
      renderer.Value()->AttachTo(play.engine());
      play.Frame();  // uploads meshes and glyphs once
      glFinish();
    }
    double main_thread_ms = 0;
    const long allocations_before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
      const double cpu_before = ThreadCpuMilliseconds();
      play.Frame();
      if (draw) {
        window->Swap();
        glFinish();
      }
      main_thread_ms += ThreadCpuMilliseconds() - cpu_before;
    }
    state.counters["main_thread_cpu_ms"] = main_thread_ms / double(state.iterations());
    // Every heap allocation in the measured frames, the driver's included (target 0).
    state.counters["allocations_per_frame"] =
        double(g_allocations.load(std::memory_order_relaxed) - allocations_before) / double(state.iterations());
    if (draw) {
      state.counters["draw_calls"] = renderer.Value()->stats().drawCalls;
      state.counters["triangles"] = renderer.Value()->stats().triangles;
      state.counters["ui_draw_calls"] = renderer.Value()->stats().uiDrawCalls;
      state.counters["ui_triangles"] = renderer.Value()->ui().stats().triangles;
      state.counters["submit_ms"] = renderer.Value()->stats().cpuMilliseconds;
      // The interface pass's share of the submission (the last frame's), beside the field's.
      state.counters["ui_submit_ms"] = renderer.Value()->stats().uiMilliseconds;
      renderer.Value()->Detach();
    }
    state.SetLabel(level->name + ", " + std::to_string(level->size.x) + "x" + std::to_string(level->size.y) + ", " +
                   std::to_string(level->movableObjects.size()) + " cars, " +
                   std::to_string(level->obstacles.size()) + " obstacles");
  }
  Screen::ResetToHeadless();
}

void BM_LargestLevelFrame(benchmark::State& state) { RunLargestLevel(state, true); }
BENCHMARK(BM_LargestLevelFrame)->Arg(4)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// No samples, the edges smoothed by the filter on the way to the window (a software renderer's choice).
void BM_LargestLevelFrameEdgeFilter(benchmark::State& state) { RunLargestLevel(state, true, true); }
BENCHMARK(BM_LargestLevelFrameEdgeFilter)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestLevelGameOnly(benchmark::State& state) { RunLargestLevel(state, false); }

// The frames a player sees move: the largest level played by its optimal plan, one swipe after
// another as soon as the lot is quiet, drawn as the window loop draws (only frames that differ
// from the screen, then swapped). An iteration is one drawn frame (the swipes' frames too);
// the frames left alone are not timed. Args: 1 with the edge filter (a software renderer's
// choice), 0 without; 0 the largest level, 1 the largest that is not dark.
void BM_LargestLevelMovingFrame(benchmark::State& state) {
  std::unique_ptr<Window> window;
  std::unique_ptr<DesktopBootstrap> bootstrap;
  if (!OpenWindowAndGame(state, window, bootstrap)) return;
  const Level* level = LargestLevel(*bootstrap->content(), state.range(1) != 0);
  Result<Puzzle> puzzle = Puzzle::FromLevel(*level, 0);
  if (!puzzle) {
    state.SkipWithError(puzzle.ErrorMessage().c_str());
    return;
  }
  const FullSolveResult solution = SolveFully(puzzle.Value());
  if (solution.solvable != Solvability::Solvable) {
    state.SkipWithError("the largest level has no plan");
    return;
  }
  auto renderer = Renderer::Create(window->flavor());
  renderer.Value()->SetSamples(0);
  renderer.Value()->SetEdgeFilter(state.range(0) != 0);
  renderer.Value()->SetPresentSize(kWidth, kHeight);
  renderer.Value()->SetDrawOnlyChanges(true);
  {
    const WithoutDailyReward levels_not_days;  // no popup over the lot
    HeadlessPlay play(bootstrap->content());
    if (!StartLevelAtRest(state, play, *bootstrap, *level)) return;
    renderer.Value()->AttachTo(play.engine());
    play.Frame();  // uploads meshes and glyphs once
    window->Swap();
    glFinish();
    // Every frame is measured from the end of the one before, so the touches between frames count.
    long drawn = 0, scene_drawn = 0, from_still = 0, still_drawn = 0;
    double drawn_cpu_ms = 0, drawn_wall_s = 0;
    double cpu_mark = ThreadCpuMilliseconds();
    auto wall_mark = std::chrono::steady_clock::now();
    play.afterFrame = [&] {
      if (renderer.Value()->stats().drawn) {
        window->Swap();
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        drawn_cpu_ms += ThreadCpuMilliseconds() - cpu_mark;
        drawn_wall_s += std::chrono::duration<double>(now - wall_mark).count();
        ++drawn;
        if (renderer.Value()->stats().sceneDrawn) ++scene_drawn;
        if (renderer.Value()->stats().stillItems > 0) ++from_still;
        if (renderer.Value()->stats().stillLayerDrawn) ++still_drawn;
      }
      cpu_mark = ThreadCpuMilliseconds();
      wall_mark = std::chrono::steady_clock::now();
    };
    size_t next_step = 0;
    int swipes = 0;
    const long allocations_before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
      const long drawn_before = drawn;
      const double wall_before = drawn_wall_s;
      while (drawn == drawn_before) {
        if (next_step == solution.plan.size()) {
          state.SkipWithError("the plan ran out: ask for less time");
          break;
        }
        const PlanStep& step = solution.plan[next_step];
        const MovableController* car = play.Car(step.car);
        if (!play.IsQuiet() || !car || !car->IsInteractable) {
          play.Frame();
          continue;
        }
        ++next_step;
        if (!play.Swipe(step.car, step.direction)) {
          state.SkipWithError("a swipe of the plan was refused");
          break;
        }
        ++swipes;
      }
      state.SetIterationTime(drawn_wall_s - wall_before);
    }
    play.afterFrame = nullptr;
    state.counters["main_thread_cpu_ms"] = drawn_cpu_ms / double(std::max(1L, drawn));
    state.counters["allocations_per_frame"] =
        double(g_allocations.load(std::memory_order_relaxed) - allocations_before) / double(std::max(1L, drawn));
    state.counters["scene_drawn_share"] = double(scene_drawn) / double(std::max(1L, drawn));
    state.counters["swipes"] = swipes;
    // Frames that drew only what moved over the still layer, and those that drew that layer anew.
    state.counters["still_layer_share"] = double(from_still) / double(std::max(1L, drawn));
    state.counters["still_layer_made"] = double(still_drawn) / double(std::max(1L, drawn));
    state.counters["draw_calls"] = renderer.Value()->stats().drawCalls;
    renderer.Value()->Detach();
    state.SetLabel(level->name + ", " + std::to_string(solution.plan.size()) + " swipes in the plan");
  }
  Screen::ResetToHeadless();
}
BENCHMARK(BM_LargestLevelMovingFrame)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LargestLevelGameOnly)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
