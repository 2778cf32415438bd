#pragma once
// The desktop frame loop: SDL events -> pointer, back key and application events; one engine
// frame of real time (capped) per window frame; F11 fullscreen, F12 numbered screenshots.
//
// Pacing: the engine ticks at most targetFrameRate times a second. A frame is drawn and shown
// only when it differs from the one on screen (the renderer compares what it would draw), or
// when the window was exposed or resized; between frames the loop sleeps in the event queue,
// so a screen at rest costs little more than its engine ticks. With v-sync the swap paces
// drawn frames. Step() is one whole frame, for a host that runs its own loop.
//
// A looping decoration (a breathing caption) changes the interface every tick for ever. Once
// interface-only changes have followed one another for decorationAfterSeconds with no input
// and no change of the 3D scene, they are drawn at decorationFrameRate only; input, a scene
// change or a whole-frame change brings back every tick at once. A one-off animation (a popup
// opening, a count) ends before that and keeps the full rate.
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
  double targetFrameRate = 60;        // engine ticks per second at most
  float longestFrameSeconds = 0.1f;   // a stall (a dragged window) counts as this much
  std::filesystem::path screenshotFolder;  // where F12 writes
  long frameLimit = 0;                // stop after this many frames; 0: until the window closes
  double decorationFrameRate = 8;      // drawn frames per second of a looping decoration; 0: every tick
  double decorationAfterSeconds = 1;   // how long interface-only changes last before they count as one
  // What "time to first frame" counts from (the process start); the loop's start when unset.
  std::optional<std::chrono::steady_clock::time_point> startedAt;
};

struct DesktopLoopReport {
  long frames = 0;                     // engine ticks
  long drawnFrames = 0;                // frames drawn and shown (the others equalled the screen or were held)
  long sceneFrames = 0;                // drawn frames that drew the 3D scene (the others used its kept layer)
  long heldFrames = 0;                 // ticks whose decoration change waited for a later frame
  double cpuShare = 0;                 // process CPU time over wall time from the first frame shown, 1 = a core
  double firstFrameMilliseconds = 0;   // from startedAt until the first frame was shown
  double meanFrameMilliseconds = 0;    // time of a tick (engine + drawing + swap), no sleep
  double meanDrawMilliseconds = 0;     // the renderer's share (preparing counts, drawn or not)
  int lastDrawCalls = 0;
};

class DesktopLoop {
 public:
  // Attaches the renderer to the engine: each engine frame is drawn.
  DesktopLoop(Window& window, Engine& engine, Renderer& renderer, DesktopLoopOptions options);

  // Runs frames until the window closes (or the frame limit).
  DesktopLoopReport Run();
  // One frame: the waiting events, one engine tick of the time since the last, drawing when
  // changed. False once the loop should end (closed, or the frame limit reached).
  bool Step();
  const DesktopLoopReport& report() const { return report_; }
  // Handles one SDL event; after a close, quitRequested() is true.
  void HandleEvent(const SDL_Event& event);
  // Ticks the engine by `seconds`; draws and shows the frame when it changed.
  void Frame(float seconds);
  // Writes the last frame as the next free "screenshot_NNNN.png" of the screenshot folder.
  Result<std::filesystem::path> SaveNumberedScreenshot();

  bool quitRequested() const { return quit_; }
  bool paused() const { return paused_; }

 private:
  void Pause(bool paused);
  void SyncScreenSize();
  // Sleeps in the event queue until the next tick is due (or an event comes).
  void WaitForNextFrame();
  using Clock = std::chrono::steady_clock;
  // Whether this tick's interface-only change may wait (a looping decoration between its frames).
  bool HoldDecoration(Clock::time_point now) const;
  void NoteFrame(Clock::time_point now);

  Window& window_;
  Engine& engine_;
  Renderer& renderer_;
  DesktopLoopOptions options_;
  bool quit_ = false;
  bool paused_ = false;
  bool minimised_ = false;
  bool pointerHeld_ = false;
  bool screenshotWanted_ = false;
  DesktopLoopReport report_;
  Clock::time_point started_;
  std::optional<Clock::time_point> lastTick_;
  double frameTotal_ = 0, drawTotal_ = 0;
  std::optional<Clock::time_point> interfaceOnlySince_;  // the start of the current run of interface-only frames
  Clock::time_point lastDrawn_;
  Clock::time_point firstShown_;
  double cpuAtFirstShown_ = 0;
};

// The next free numbered screenshot path in the folder: screenshot_0001.png, _0002, ...
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);

}  // namespace gridlot
