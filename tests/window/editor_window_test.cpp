// The real `gridlot edit` process in a window of the test's X server, driven with xdotool as a
// level designer would: pick a car kind in the palette, click two cells of the lot, save with
// Ctrl+S, test-play with F5 and swipe a car out of the lot in the real game scene, come back
// with F5 and find the level unchanged, then read the saved file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/content_loader.h"
#include "field/movable_controller.h"
#include "platform/engine/screen.h"
#include "png_file.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "ui/reward_popups.h"
#include "x11_close.h"

// POSIX leaves this declaration to the program, and it has to stand outside the namespaces to name
// the C library's variable. Start hands it to the editor, which so inherits DISPLAY and the audio
// driver.
extern char** environ;

namespace gridlot {
namespace {

using namespace std::chrono_literals;
using testing_window::ColourDistance;
using testing_window::LoadPng;

// The editor's window and the headless game in SwipeOut both take this size, which is why a point
// found in one holds in the other. kScale is tied to it: 1280 / 1600 and 800 / 1000 are both 0.8.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The editor lays out 1600 x 1000 reference pixels; this window shows them at 0.8.
constexpr float kScale = 0.8f;
constexpr float kGridLeft = 290, kGridTop = 40, kCell = 46;  // a blank 15 x 15 lot

// Gives the cell's centre in window pixels, y down. Cell (2, 3) is at ((290 + 92 + 23) * 0.8, (40
// + 138 + 23) * 0.8) = (324, 160.8).
Vector2 CellPoint(Vector2Int cell) {
  return {(kGridLeft + kCell * float(cell.x) + kCell / 2) * kScale, (kGridTop + kCell * float(cell.y) + kCell / 2) * kScale};
}
// In window pixels this is (116, 81.6).
const Vector2 kCarToolButton{(20 + 125) * kScale, (84 + 18) * kScale};  // the palette's first car kind

// Only standard output is returned. A command that fails to start or prints nothing gives empty
// text, which leaves the callers' numbers at their initial 0.
std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

// A failed command is recorded as a test failure, but the test goes on.
void Xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Binary mode keeps the bytes as they are, because the level file is later compared with its
// earlier text. A missing file reads as empty.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct EditorWindowTest : testing::Test {
  std::filesystem::path folder, dataFolder, levelFile;
  // Zero means there is no child to end: either none was started or the test has already collected
  // its exit status.
  pid_t pid = 0;
  unsigned long window = 0;
  // Has to keep step with the editor's own numbering, which starts at 1 in the fresh data folder.
  int screenshots = 0;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the test script runs the window tests inside Xvfb";
    ASSERT_EQ(std::system("command -v xdotool > /dev/null 2>&1"), 0) << "xdotool is missing: scripts/setup installs it";
    std::istringstream geometry(Shell("xdotool getdisplaygeometry"));
    int width = 0, height = 0;
    geometry >> width >> height;
    // A 1280 x 720 display skips the test, since 720 is less than 800; so does an unreadable size,
    // which stays 0 x 0.
    if (width < kWidth || height < kHeight) GTEST_SKIP() << "the display is too small for a " << kWidth << "x" << kHeight << " window";
    char pattern[] = "/tmp/gridlot_editor_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    dataFolder = folder / "data";
    levelFile = folder / "my_level.json";
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  // The order matters: the editor is ended and reaped first, then its log is printed if the test
  // failed, and only then is the folder holding the log removed.
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (HasFailure() && !folder.empty()) std::fprintf(stderr, "editor log:\n%s\n", FileText(folder / "editor.log").c_str());
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // Starts the editor as a child process and returns once its window is found and focused. The
  // other helpers need the window id set here.
  void Start() {
    const std::vector<std::string> arguments = {GRIDLOT_EXECUTABLE, "edit", levelFile.string(), "--assets", GRIDLOT_ASSETS_DIR,
                                                "--data-dir", dataFolder.string(), "--window",
                                                std::to_string(kWidth) + "x" + std::to_string(kHeight)};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (folder / "editor.log").string();
    // The actions run in the order they are added: standard output is opened on the log first,
    // then standard error is made a copy of it.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // These pointers borrow the text of `arguments`, which has to live until the spawn returns.
    // The closing null marks the end of the array.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The window appears some time after the process starts, so it is searched for every 200 ms.
    // If several ids are printed, the first is taken.
    while (window == 0 && std::chrono::steady_clock::now() < deadline) {
      std::istringstream found(Shell("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
      found >> window;
      if (window == 0) std::this_thread::sleep_for(200ms);
    }
    ASSERT_NE(window, 0u) << "no editor window within a minute";
    Xdotool("windowfocus --sync " + std::to_string(window));
    std::this_thread::sleep_for(500ms);
  }

  // Fractions are cut off, so 160.8 becomes 160. The point is relative to the window, y down.
  void MoveMouse(Vector2 point) {
    Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(int(point.x)) + " " +
            std::to_string(int(point.y)));
  }
  void Click(Vector2 point) {
    MoveMouse(point);
    Xdotool("mousedown 1");
    // The pause keeps the button down for several frames at usual frame rates, so a press and its
    // release do not fall into one.
    std::this_thread::sleep_for(80ms);
    Xdotool("mouseup 1");
    std::this_thread::sleep_for(200ms);
  }
  void Key(const std::string& key) {
    Xdotool("key --window " + std::to_string(window) + " " + key);
    std::this_thread::sleep_for(300ms);
  }
  // F12, then the numbered screenshot written into the data folder.
  std::optional<Picture> Screenshot() {
    char name[32];
    // The counter rises before use, so the first name is screenshot_0001.png.
    std::snprintf(name, sizeof name, "screenshot_%04d.png", ++screenshots);
    Key("F12");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      // No picture yet means the editor has not finished writing it, so loading is tried again
      // until the deadline.
      if (std::optional<Picture> image = LoadPng(dataFolder / name)) return image;
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }
  // Points count y down and picture rows count up, so y is flipped: in an 800-pixel-high picture,
  // 160.8 reads row 799 - 160 = 639.
  static Color Around(const Picture& image, Vector2 point) {
    return image.MeanAround(int(point.x), image.height() - 1 - int(point.y), 3);
  }
};

// Where the car at `placement` shows in the game at this window's size, and the drag that
// drives it out, found by playing the saved level in the headless game.
std::optional<std::pair<Vector2, Vector2>> SwipeOut(const std::filesystem::path& file, Vector2Int placement) {
  // The editor's test-play keeps the daily reward out; so does this play of the same level.
  const WithoutDailyReward levels_not_days;
  // Each direction gets a newly built game, because a swipe that failed to free the car may still
  // have changed the lot.
  for (Direction direction : {Direction::up, Direction::down}) {
    auto bootstrap = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
    if (!bootstrap) return std::nullopt;
    Result<Level> level = ContentLoader::LoadLevelFile(file, bootstrap.Value()->content()->levelDatabase);
    if (!level) return std::nullopt;
    HeadlessPlay play(bootstrap.Value()->content());
    Screen::SetSize(kWidth, kHeight);
    bootstrap.Value()->CreateServiceObjects();
    play.withScreens = true;
    play.Boot(level.Value());
    if (!play.StartPlay()) continue;
    MovableController* car = play.Car(placement);
    if (!car) continue;
    // The point is taken before the swipe, while the car still stands at its starting place.
    const Vector2 screen = play.ScreenPoint(car->Position() + Vector3::up() * 0.25f);
    if (!play.Swipe(placement, direction)) continue;
    play.RunUntilQuiet(30);
    // A car still there once the game is quiet was not driven out, so the next direction is tried.
    if (play.Car(placement)) continue;
    Screen::ResetToHeadless();
    const float drag = direction == Direction::up ? -120.0f : 120.0f;  // window y runs down
    // The headless screen counts y up and the window down: a car at y 500 is pressed at 800 - 500
    // = 300, and a swipe up is a drag of -120.
    return std::make_pair(Vector2{std::round(screen.x), std::round(float(kHeight) - screen.y)}, Vector2{0, drag});
  }
  Screen::ResetToHeadless();
  return std::nullopt;
}

TEST_F(EditorWindowTest, PlaceTwoCarsSaveTestPlayASwipeAndComeBackUnchanged) {
  Start();
  // The chosen kind stays selected, so one click on the palette serves both cells.
  Click(kCarToolButton);
  Click(CellPoint({2, 3}));
  Click(CellPoint({9, 6}));
  Key("ctrl+s");

  // The saved file, read by the game's own loader: the two cars where they were clicked.
  const auto saved_by = std::chrono::steady_clock::now() + 10s;
  while (!std::filesystem::exists(levelFile) && std::chrono::steady_clock::now() < saved_by) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(std::filesystem::exists(levelFile)) << "Ctrl+S wrote no file";
  const std::string saved = FileText(levelFile);
  const ContentLoadResult content = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(content.IsOk()) << content.ErrorMessage();
  Result<Level> level = ContentLoader::LoadLevelFile(levelFile, content.Value()->levelDatabase);
  ASSERT_TRUE(level) << level.ErrorMessage();
  ASSERT_EQ(level.Value().movableObjects.size(), 2u) << saved;
  EXPECT_EQ(level.Value().movableObjects[0].position, (Vector2Int{2, 3}));
  EXPECT_EQ(level.Value().movableObjects[1].position, (Vector2Int{9, 6}));
  EXPECT_EQ(level.Value().movableObjects[0].movableObject->name, "Car1x2");

  std::optional<Picture> editor_before = Screenshot();
  ASSERT_TRUE(editor_before);
  // Cell (5, 3) lies in the same row and holds no car, so it shows what the bare lot looks like.
  const Color car_in_editor = Around(*editor_before, CellPoint({2, 3}));
  EXPECT_GT(ColourDistance(car_in_editor, Around(*editor_before, CellPoint({5, 3}))), 0.15f)
      << "the placed car is drawn on the lot";

  // The swipe is worked out from the saved file before test-play starts, so both games play the
  // same level.
  const auto swipe = SwipeOut(levelFile, {2, 3});
  ASSERT_TRUE(swipe) << "the car at (2, 3) leaves the lot with no single swipe in the headless game";
  Key("F5");
  std::this_thread::sleep_for(4s);  // the scene builds and the cars bounce in
  std::optional<Picture> before = Screenshot();
  ASSERT_TRUE(before);
  const Color car_colour = Around(*before, swipe->first);
  MoveMouse(swipe->first);
  Xdotool("mousedown 1");
  // The 120-pixel drag goes in four moves of 30, spaced 50 ms apart, so the game sees a moving
  // pointer and not one jump.
  for (int step = 1; step <= 4; ++step) {
    std::this_thread::sleep_for(50ms);
    MoveMouse(swipe->first + swipe->second * (float(step) / 4));
  }
  std::this_thread::sleep_for(50ms);
  Xdotool("mouseup 1");
  std::this_thread::sleep_for(3s);
  std::optional<Picture> after = Screenshot();
  ASSERT_TRUE(after);
  // The same point is read before and after: once the car has left, the ground beneath shows
  // another colour.
  EXPECT_GT(ColourDistance(Around(*after, swipe->first), car_colour), 0.15f)
      << "the swiped car still stands where it stood in the test-play";

  Key("F5");
  std::this_thread::sleep_for(1s);
  std::optional<Picture> editor_after = Screenshot();
  ASSERT_TRUE(editor_after);
  EXPECT_LT(ColourDistance(Around(*editor_after, CellPoint({2, 3})), car_in_editor), 0.05f)
      << "back in the editor the car stands where it was placed";
  // Saving again writes out the level the editor now holds. Without it the comparison would only
  // read the file left by the first save.
  Key("ctrl+s");
  EXPECT_EQ(FileText(levelFile), saved) << "test-play changed the level";

  ASSERT_TRUE(testing_window::RequestWindowClose(window));
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  int status = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    // With WNOHANG the call returns 0 while the editor runs and its pid once it has ended.
    // Clearing the pid then stops TearDown from signalling a process id that may have been reused.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = 0;
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(pid, 0) << "the editor did not end after the close request";
  // The editor has to end by itself with code 0; a crash during closing fails here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace gridlot
