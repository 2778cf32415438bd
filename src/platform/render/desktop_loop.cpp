/*
 * Feeds SDL events to the engine as input and application state, ticks it with measured time and
 * keeps timing statistics. Run alternates Step and WaitForNextFrame, and both of them drain the
 * event queue through HandleEvent. Step decides about holding a decoration before the tick,
 * because drawing happens inside it, and reads the renderer's stats afterwards to count the frame.
 * lastTick_ links the two halves: it gives the next tick its length and the wait its deadline.
 */
#include "platform/render/desktop_loop.h"

#include <SDL.h>

#include <ctime>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/services/log.h"
#include "platform/ui/input.h"

namespace gridlot {

namespace {
double Milliseconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }
double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }
// CPU time of the whole process (the software renderer's threads included).
double ProcessCpuSeconds() { return double(std::clock()) / double(CLOCKS_PER_SEC); }
}  // namespace

// Counts on from the highest number found, so gaps are not refilled: 0001 and 0005 lead to 0006. A
// folder that cannot be read yields no entries, hence 0001.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // 11 characters of prefix, 4 digits and 4 of extension make 19. The length is tested first
    // because substr throws when it starts past the end.
    if (name.size() != 19 || name.rfind("screenshot_", 0) != 0 || name.substr(15) != ".png") continue;
    int number = 0;
    bool digits = true;
    for (char c : name.substr(11, 4)) {
      if (c < '0' || c > '9') digits = false;
      number = number * 10 + (c - '0');
    }
    if (digits) highest = std::max(highest, number);
  }
  char name[32];
  std::snprintf(name, sizeof name, "screenshot_%04d.png", highest + 1);
  return folder / name;
}

DesktopLoop::DesktopLoop(Window& window, Engine& engine, Renderer& renderer, DesktopLoopOptions options)
    : window_(window), engine_(engine), renderer_(renderer), options_(std::move(options)) {
  renderer_.AttachTo(engine_);
  renderer_.SetDrawOnlyChanges(true);
  started_ = options_.startedAt.value_or(Clock::now());
  SyncScreenSize();
}

void DesktopLoop::SyncScreenSize() {
  const int width = window_.drawableWidth(), height = window_.drawableHeight();
  if (width != Screen::width() || height != Screen::height()) Screen::SetSize(width, height);
  renderer_.SetPresentSize(width, height);
}

void DesktopLoop::Pause(bool paused) {
  // Minimising can also bring a loss of focus; the engine must hear of the pause once, not for
  // each event.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    engine_.SendApplicationFocus(false);
    engine_.SendApplicationPause(true);
  } else {
    engine_.SendApplicationPause(false);
    engine_.SendApplicationFocus(true);
  }
}

void DesktopLoop::HandleEvent(const SDL_Event& event) {
  // Mouse points to drawable pixels, y up from the bottom.
  const auto pointer = [this](int x, int y, float& px, float& py) {
    // Window units and drawable pixels differ on high-density screens. With an 800x600 window over
    // 1600x1200 pixels the scale is 2, and mouse (100, 50) becomes (200, 1100). The max avoids
    // dividing by zero.
    const float scale_x = float(window_.drawableWidth()) / float(std::max(1, window_.width()));
    const float scale_y = float(window_.drawableHeight()) / float(std::max(1, window_.height()));
    px = float(x) * scale_x;
    py = float(window_.drawableHeight()) - float(y) * scale_y;
  };
  float x = 0, y = 0;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYDOWN:
    case SDL_FINGERDOWN:
      interfaceOnlySince_.reset();  // what follows answers the player: every tick again
      break;
    default: break;
  }
  if (event.type == SDL_MOUSEMOTION && pointerHeld_) interfaceOnlySince_.reset();
  switch (event.type) {
    case SDL_QUIT:
      // Pausing comes first, since Step returns without another tick once quit_ is set.
      Pause(true);
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Pause(true);
          quit_ = true;
          break;
        // A pause does not stop the loop: Step goes on ticking the engine unless the window is
        // minimised.
        case SDL_WINDOWEVENT_FOCUS_LOST: Pause(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          Pause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          minimised_ = false;
          Pause(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          SyncScreenSize();
          renderer_.RequestRedraw();
          break;
        case SDL_WINDOWEVENT_EXPOSED: renderer_.RequestRedraw(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pointer(event.button.x, event.button.y, x, y);
      pointerHeld_ = true;
      Input::InjectPointerDown(x, y);
      break;
    case SDL_MOUSEMOTION:
      if (!pointerHeld_) break;
      pointer(event.motion.x, event.motion.y, x, y);
      Input::InjectPointerMove(x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release without a press seen here is dropped, so the game gets no up without its down.
      if (event.button.button != SDL_BUTTON_LEFT || !pointerHeld_) break;
      pointer(event.button.x, event.button.y, x, y);
      pointerHeld_ = false;
      Input::InjectPointerUp(x, y);
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: Input::InjectBackKey(); break;
        case SDLK_F11: window_.ToggleFullscreen(); break;
        // Only noted here; Frame saves the picture after its tick, when the renderer has done its
        // work.
        case SDLK_F12: screenshotWanted_ = true; break;
        default: break;
      }
      break;
    default: break;
  }
}

void DesktopLoop::Frame(float seconds) {
  SyncScreenSize();
  engine_.Tick(seconds);  // the renderer draws and presents as the engine's last step
  if (screenshotWanted_) {
    // Cleared before saving, so that a failure is logged once and not tried again every frame.
    screenshotWanted_ = false;
    if (auto saved = SaveNumberedScreenshot()) Log::Info("screenshot written: {}", saved.Value().string());
    else Log::Error("screenshot failed: {}", saved.ErrorMessage());
  }
  if (renderer_.stats().drawn) window_.Swap();
}

Result<std::filesystem::path> DesktopLoop::SaveNumberedScreenshot() {
  const std::filesystem::path path = NextScreenshotPath(options_.screenshotFolder);
  if (Status saved = renderer_.SaveScreenshot(path, ImageAlpha::Opaque); !saved) return Failure{saved.ErrorMessage()};
  return path;
}

bool DesktopLoop::Step() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (quit_) return false;
  if (minimised_) {
    lastTick_.reset();  // the time away is not played
    return true;
  }
  const Clock::time_point frame_start = Clock::now();
  renderer_.HoldInterfaceOnlyFrames(HoldDecoration(frame_start));
  // The first tick, or the first after being minimised, has no predecessor and counts as one
  // nominal frame, 1/60 s at 60 per second. By default a stall of 2.5 s is played as 0.1 s.
  const float seconds =
      lastTick_ ? std::min(options_.longestFrameSeconds,
                           float(std::chrono::duration<double>(frame_start - *lastTick_).count()))
                : 1.0f / float(std::max(1.0, options_.targetFrameRate));
  lastTick_ = frame_start;
  Frame(seconds);
  const Clock::time_point frame_end = Clock::now();
  if (report_.frames == 0) {
    report_.firstFrameMilliseconds = Milliseconds(frame_end - started_);
    firstShown_ = frame_end;
    cpuAtFirstShown_ = ProcessCpuSeconds();
  } else if (frame_end > firstShown_) {
    // Threads add up, so the share can pass 1: 3 s of CPU time in 2 s of wall time gives 1.5.
    report_.cpuShare = (ProcessCpuSeconds() - cpuAtFirstShown_) / Seconds(frame_end - firstShown_);
  }
  NoteFrame(frame_start);
  ++report_.frames;
  report_.drawnFrames += renderer_.stats().drawn ? 1 : 0;
  report_.sceneFrames += renderer_.stats().drawn && renderer_.stats().sceneDrawn ? 1 : 0;
  report_.heldFrames += renderer_.stats().held ? 1 : 0;
  frameTotal_ += Milliseconds(frame_end - frame_start);
  drawTotal_ += renderer_.stats().cpuMilliseconds;
  if (renderer_.stats().drawn) report_.lastDrawCalls = renderer_.stats().drawCalls;
  // The means cover undrawn ticks too; frames was raised above, so it is at least 1 here.
  report_.meanFrameMilliseconds = frameTotal_ / double(report_.frames);
  report_.meanDrawMilliseconds = drawTotal_ / double(report_.frames);
  return !(options_.frameLimit > 0 && report_.frames >= options_.frameLimit);
}

// At 8 frames per second a decoration is due every 0.125 s: once the run is old enough, a tick
// 0.05 s after the last drawn one is held and one after 0.13 s is not. The first test also keeps a
// rate of 0 out of the division.
bool DesktopLoop::HoldDecoration(Clock::time_point now) const {
  if (options_.decorationFrameRate <= 0 || !interfaceOnlySince_) return false;
  if (Seconds(now - *interfaceOnlySince_) < options_.decorationAfterSeconds) return false;
  return Seconds(now - lastDrawn_) < 1.0 / options_.decorationFrameRate;
}

void DesktopLoop::NoteFrame(Clock::time_point now) {
  const RenderStats& stats = renderer_.stats();
  if (!stats.drawn) return;  // unchanged or held: the run goes on
  // Set before a run can start below, so HoldDecoration never measures from an unset time.
  lastDrawn_ = now;
  if (!stats.partial) interfaceOnlySince_.reset();
  else if (!interfaceOnlySince_) interfaceOnlySince_ = now;
}

void DesktopLoop::WaitForNextFrame() {
  if (minimised_) {
    SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: wait for the window to come back
    return;
  }
  if (!lastTick_) return;
  // Counted from the tick's start, so its work is part of the period: at 60 per second, 5 ms of
  // work leaves about 11.7 ms to wait.
  const Clock::time_point due =
      *lastTick_ + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(1.0 / std::max(1.0, options_.targetFrameRate)));
  // Woken early by an event, it is handled at the next tick; input waits at most one frame.
  for (Clock::time_point now = Clock::now(); now < due && !quit_; now = Clock::now()) {
    const int milliseconds = int(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
    // The cast cuts off fractions, so the last part of a millisecond comes out as 0. Waiting on
    // the queue for 0 ms would spin, so a plain sleep covers it.
    if (milliseconds <= 0) {
      std::this_thread::sleep_until(due);
      break;
    }
    if (SDL_WaitEventTimeout(nullptr, milliseconds) == 0) continue;
    // An event is waiting: take it now, so that a stream of them cannot keep the wait short.
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
  }
}

// A close handled during the wait ends it through quit_, and the next Step returns false before
// ticking.
DesktopLoopReport DesktopLoop::Run() {
  while (Step()) WaitForNextFrame();
  return report_;
}

}  // namespace gridlot
