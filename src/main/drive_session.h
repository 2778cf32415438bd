#pragma once
// The game booted as `gridlot play` boots it (the desktop bootstrap: preferences, player record,
// store file, analytics, remote values, notifications, the house rewarded video), run headless
// in frames of 1/60 s, or also drawn in a window, and played by script commands the way a
// player plays: presses through the event system, swipes on the cars, the back key, and a look
// at the screen. The game's wall clock is a manual one that moves with the frames and with
// `clock`.
//
//   auto session = DriveSession::Open({assets, dataFolder});
//   Status done = session.Value()->RunLines("win\nsettle\ntap btnChallenge");
//   session.Value()->StateLine();   // what `state` prints
//   session.Value()->Leave();       // the record saved as on leaving
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/drive_script.h"
#include "platform/services/clock.h"
#include "platform/services/result.h"

namespace gridlot {

class DesktopBootstrap;
class DriveFrameHook;
class HeadlessPlay;
class Renderer;
class Window;

struct DriveOptions {
  std::filesystem::path assetsFolder;
  std::filesystem::path dataFolder;    // the player data folder (made when missing)
  bool window = false;                 // also draw every frame in a window, paced to real time
  std::filesystem::path shotsFolder;   // where relative `shot` files go; empty: the current folder
  std::string language;                // a shipped language code for this run; empty: the stored choice, else English
};

class DriveSession {
 public:
  static constexpr double kSettleSeconds = 30;
  static constexpr double kStartSeconds = 10;
  static constexpr double kCarReadySeconds = 5;
  static constexpr double kBackKeyLockSeconds = 0.25;  // the dispatcher ignores presses for 0.2 s

  // Boots the game to its home screen. Fails when the content, the data folder or (with a
  // window) the window does not open; the error names which.
  static Result<std::unique_ptr<DriveSession>> Open(const DriveOptions& options);
  ~DriveSession();
  DriveSession(const DriveSession&) = delete;
  DriveSession& operator=(const DriveSession&) = delete;

  // Runs one command. `output` gets the line `state` prints (else stays empty). The error says
  // why the command cannot be done, without the line number.
  Status Run(const DriveCommand& command, std::string& output);

  // Parses and runs script lines (several, separated by newlines); each `state` line is added
  // to `states`. Stops at the first line that fails: "line N: reason", counting from 1 in `lines`.
  Status RunLines(std::string_view lines, std::vector<std::string>* states = nullptr);

  // What the game does when the player leaves it: focus lost, then the pause that saves the
  // record and schedules the notifications. Once; later calls do nothing.
  void Leave();

  // The `state` line: time, mode, level, popups, texts, record, settings.
  std::string StateLine() const;

  // The player answered the quit prompt with Yes: the game has ended (the runner leaves it).
  bool gameQuit() const { return gameQuit_; }

  HeadlessPlay& play() { return *play_; }
  const std::filesystem::path& dataFolder() const;

 private:
  DriveSession() = default;
  Status Wait(double seconds);
  Status Settle();
  Status Tap(const DriveCommand& command);
  Status Swipe(const DriveCommand& command);
  Status Win();
  Status Back();
  Status Close(const DriveCommand& command);
  Status Shot(const DriveCommand& command);
  // Leaves the home screen with a press on the lot, as a player's first touch, and waits until
  // the level stands; does nothing when play has begun.
  Status StartPlayIfHome();
  Status OpenRenderer(bool visibleWindow);

  DriveOptions options_;
  std::unique_ptr<DesktopBootstrap> bootstrap_;
  ManualClock clock_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<HeadlessPlay> play_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<DriveFrameHook> hook_;
  double lastBackKeyTime_ = -1e9;
  bool left_ = false;
  bool gameQuit_ = false;
};

// Set from a signal handler (SIGINT, SIGTERM) or the window's close button: the running frame
// leaves the game as a pause would, saving the record, and the process ends.
void RequestDriveStop();
bool DriveStopRequested();

}  // namespace gridlot
