#pragma once
// The desktop frame loop: SDL events -> pointer, back key and application events; one engine
// frame of real time (capped) per window frame; F11 fullscreen, F12 numbered screenshots.
//
// Mouse press/drag/release arrive as pointer down/move/up in drawable pixels with y up;
// Esc and Backspace are the back key. Losing focus or minimising sends focus(false) and
// pause(true); coming back sends pause(false) and focus(true). Closing the window pauses
// (the game saves) and ends the loop.
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/services/result.h"

union SDL_Event;

namespace gridlot {

class Engine;
class Renderer;
class Window;

struct DesktopLoopOptions {
  double maxFramesPerSecond = 60;     // the loop sleeps when vsync does not pace it
  float longestFrameSeconds = 0.1f;   // a stall (a dragged window) counts as this much
  std::filesystem::path screenshotFolder;  // where F12 writes
  long frameLimit = 0;                // stop after this many frames; 0: until the window closes
  // What "time to first frame" counts from (the process start); the loop's start when unset.
  std::optional<std::chrono::steady_clock::time_point> startedAt;
};

struct DesktopLoopReport {
  long frames = 0;
  double firstFrameMilliseconds = 0;   // from startedAt until the first frame was shown
  double meanFrameMilliseconds = 0;    // CPU time of a frame (engine + drawing + swap), no sleep
  double meanDrawMilliseconds = 0;     // the renderer's share
  int lastDrawCalls = 0;
};

class DesktopLoop {
 public:
  // Attaches the renderer to the engine: each engine frame is drawn.
  DesktopLoop(Window& window, Engine& engine, Renderer& renderer, DesktopLoopOptions options);

  // Runs frames until the window closes (or the frame limit).
  DesktopLoopReport Run();
  // Handles one SDL event; after a close, quitRequested() is true.
  void HandleEvent(const SDL_Event& event);
  // Ticks the engine by `seconds`, draws and shows the frame.
  void Frame(float seconds);
  // Writes the last frame as the next free "screenshot_NNNN.png" of the screenshot folder.
  Result<std::filesystem::path> SaveNumberedScreenshot();

  bool quitRequested() const { return quit_; }
  bool paused() const { return paused_; }

 private:
  void Pause(bool paused);
  void SyncScreenSize();

  Window& window_;
  Engine& engine_;
  Renderer& renderer_;
  DesktopLoopOptions options_;
  bool quit_ = false;
  bool paused_ = false;
  bool minimised_ = false;
  bool pointerHeld_ = false;
  bool screenshotWanted_ = false;
};

// The next free numbered screenshot path in the folder: screenshot_0001.png, _0002, ...
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);

}  // namespace gridlot
