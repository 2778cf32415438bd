// The real `gridlot play` process in a window of the test's X server (the test script runs
// ctest inside Xvfb), driven with real mouse and key events from xdotool: the home screen shows
// the level's cars and its first press starts the level, a swipe drives a car out, F12 screenshots before and after show
// the spot where the car stood changed to bare lot, and closing the window (as a window
// manager's close button does) saves the player record with the session counted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/level.h"
#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/rect_transform.h"
#include "png_file.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "x11_close.h"
#include "ui/reward_popups.h"

extern char** environ;

namespace gridlot {
namespace {

using namespace std::chrono_literals;
using testing_window::ColourDistance;
using testing_window::LoadPng;
using testing_window::RequestWindowClose;
using testing_window::Saturation;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kDragPixels = 120.0f;  // well past the 50-pixel swipe threshold
constexpr int kDragSteps = 4;
constexpr int kSampleRadius = 3;
constexpr int kPillSampleRadius = 20;  // the pill's green with its caption

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

bool HasXdotool() { return std::system("command -v xdotool > /dev/null 2>&1") == 0; }

void Xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Where to press and which way to drag, in window pixels (y down), for a swipe that frees a car.
struct SwipePlan {
  Vector2Int placement;
  Direction direction = Direction::up;
  Vector2 press;  // window pixels, y down
  Vector2 drag;   // window pixels, y down
  Vector2 onHome;    // the car's hood on the home screen (the view from higher up), window pixels, y down
  Vector2 playPill;  // the middle of the home screen's green play pill, window pixels, y down
};

// A fresh record plays the first normal level, with its tutorial if it has one. Each car in
// placement order is tried both ways along its axis in the headless game at the window's size
// until one leaves the lot: that swipe is what a player is asked for.
std::optional<SwipePlan> PlanFirstSwipe() {
  for (size_t index = 0;; ++index) {
    for (Direction direction : {Direction::up, Direction::down, Direction::left, Direction::right}) {
      auto bootstrap = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
      if (!bootstrap) {
        ADD_FAILURE() << bootstrap.ErrorMessage();
        return std::nullopt;
      }
      const Level* level = bootstrap.Value()->content()->levelDatabase.GetLevel(0);
      if (!level || index >= level->movableObjects.size()) return std::nullopt;
      const Vector2Int placement = level->movableObjects[index].position;
      const WithoutDailyReward levels_not_days;  // the plan is a swipe; the window test takes the day's reward
      HeadlessPlay play(bootstrap.Value()->content());
      Screen::SetSize(kWidth, kHeight);
      bootstrap.Value()->CreateServiceObjects();
      play.withScreens = true;
      play.Boot(*level);
      MovableController* car = play.Car(placement);
      if (!car) continue;
      // The hood, painted in the car's colour (the middle of the car is its dark glass).
      const Vector3 hood = car->ForwardPosition() + (car->Position() - car->ForwardPosition()).normalized() * 0.35f;
      const Vector2 home = play.ScreenPoint(hood + Vector3::up() * 0.25f);
      GameObject* pill = GameObject::Find("PlayPill");
      const RectTransform* pill_rect = pill ? pill->GetComponent<RectTransform>() : nullptr;
      if (!pill_rect) {
        ADD_FAILURE() << "the home screen has no play pill";
        return std::nullopt;
      }
      const Vector2 pill_middle = pill_rect->ScreenRect().center();
      if (!play.StartPlay() || play.Car(placement) != car) continue;
      const Vector2 screen = play.ScreenPoint(car->Position() + Vector3::up() * 0.25f);
      if (!play.Swipe(placement, direction)) continue;
      play.RunUntilQuiet(30);
      if (play.Car(placement)) continue;
      const Vector2Int step = GridStep(direction);  // grid y runs south, window y runs down
      SwipePlan plan{placement,
                     direction,
                     {std::round(screen.x), std::round(float(kHeight) - screen.y)},
                     {float(step.x) * kDragPixels, float(step.y) * kDragPixels},
                     {std::round(home.x), std::round(float(kHeight) - home.y)},
                     {std::round(pill_middle.x), std::round(float(kHeight) - pill_middle.y)}};
      Screen::ResetToHeadless();
      return plan;
    }
  }
}

// The game as a child process with its output in a log file.
class GameProcess {
 public:
  bool Start(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    log_ = log;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0;
  }
  // The exit status once the process has ended within `timeout`.
  std::optional<int> WaitForExit(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  std::string Log() const {
    std::ifstream file(log_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  pid_t pid_ = 0;
  std::filesystem::path log_;
};

struct GameWindowTest : testing::Test {
  std::filesystem::path folder;
  std::filesystem::path dataFolder;
  unsigned long window = 0;
  int screenshots = 0;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the test script runs the window tests inside Xvfb";
    ASSERT_TRUE(HasXdotool()) << "xdotool is missing: scripts/setup installs it";
    std::istringstream geometry(Shell("xdotool getdisplaygeometry"));
    int width = 0, height = 0;
    geometry >> width >> height;
    if (width < kWidth || height < kHeight)
      GTEST_SKIP() << "the display is " << width << "x" << height << ", too small for a " << kWidth << "x" << kHeight
                   << " window (scripts/test gives Xvfb 1280x1024)";
    char pattern[] = "/tmp/gridlot_window_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    dataFolder = folder / "data";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void TearDown() override {
    if (folder.empty()) return;
    // Keep what the game showed for a look when something failed.
    if (HasFailure() && std::filesystem::is_directory(dataFolder)) {
      const std::filesystem::path photos = std::filesystem::path(GRIDLOT_BINARY_DIR) / "tests" / "window" / "photos";
      std::filesystem::create_directories(photos);
      for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        if (entry.path().extension() == ".png")
          std::filesystem::copy_file(entry.path(), photos / ("window_" + entry.path().filename().string()),
                                     std::filesystem::copy_options::overwrite_existing);
      }
      std::filesystem::copy_file(folder / "game.log", photos / "window_game.log",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(folder);
  }

  std::optional<unsigned long> FindWindow(pid_t pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      std::istringstream found(Shell("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
      unsigned long id = 0;
      if (found >> id) return id;
      std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
  }

  // F12, then the numbered screenshot the game writes into its data folder.
  std::optional<Picture> Screenshot() {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot_%04d.png", ++screenshots);
    const std::filesystem::path path = dataFolder / name;
    for (int attempt = 0; attempt < 3; ++attempt) {
      Xdotool("key F12");
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<Picture> image = LoadPng(path)) return image;
        std::this_thread::sleep_for(100ms);
      }
    }
    return std::nullopt;
  }

  // Screenshots until two in a row agree round `point`: whatever moved there has settled.
  std::optional<Picture> StillScreenshot(Vector2 point) {
    std::optional<Picture> previous = Screenshot();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (previous && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(600ms);
      std::optional<Picture> next = Screenshot();
      if (!next) return std::nullopt;
      if (ColourDistance(Around(*previous, point), Around(*next, point)) < 0.01f) return next;
      previous = std::move(next);
    }
    return std::nullopt;
  }

  // The mean colour round a window point (y down) of a screenshot (y up).
  static Color Around(const Picture& image, Vector2 point, int radius = kSampleRadius) {
    return image.MeanAround(int(point.x), image.height() - 1 - int(point.y), radius);
  }

  void MoveMouse(Vector2 point) {
    Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(int(point.x)) + " " +
            std::to_string(int(point.y)));
  }

  // The coins as stored under "Data"; none without a readable record.
  std::optional<int> StoredCoins() {
    auto store = SqlitePreferencesStore::Open(dataFolder);
    if (!store) return std::nullopt;
    const nlohmann::json record = nlohmann::json::parse(store.Value()->GetString("Data"), nullptr, false);
    if (!record.is_object() || !record.contains("coin")) return std::nullopt;
    return record["coin"].get<int>();
  }

  // The record's session count as stored under "Data"; none without a readable record.
  std::optional<int> StoredSessions() {
    auto store = SqlitePreferencesStore::Open(dataFolder);
    if (!store) return std::nullopt;
    const std::string text = store.Value()->GetString("Data");
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object() || !record.contains("countSessionPlayed")) return std::nullopt;
    return record["countSessionPlayed"].get<int>();
  }
};

constexpr int kDailyCoins = 50;  // what the day's reward pays

TEST_F(GameWindowTest, HomeScreenSwipeACarOutAndCloseSavesTheRecord) {
  const std::optional<SwipePlan> plan = PlanFirstSwipe();
  ASSERT_TRUE(plan) << "no car of the first level leaves the lot with one swipe in the headless game";

  GameProcess game;
  ASSERT_TRUE(game.Start({GRIDLOT_EXECUTABLE, "play", "--data-dir", dataFolder.string(), "--window",
                          std::to_string(kWidth) + "x" + std::to_string(kHeight), "--assets", GRIDLOT_ASSETS_DIR},
                         folder / "game.log"));
  const std::optional<unsigned long> found = FindWindow(game.pid(), 60s);
  ASSERT_TRUE(found) << "no window within a minute\n" << game.Log();
  window = *found;
  Xdotool("windowfocus --sync " + std::to_string(window));
  // A fresh game opens with the day's reward: the back key takes it, and the grant is saved.
  // A slow build (the sanitizers) may show the popup late, so the key is pressed again only
  // when a press long ago has not paid; a press after the grant would ask to quit instead.
  bool granted = false;
  for (int press = 0; press < 10 && !granted; ++press) {
    std::this_thread::sleep_for(1s);
    Xdotool("key Escape");
    for (int poll = 0; poll < 40 && !granted; ++poll) {
      std::this_thread::sleep_for(100ms);
      granted = StoredCoins().value_or(0) >= kDailyCoins;
    }
  }
  ASSERT_TRUE(granted) << "the day's reward was not taken with the back key\n" << game.Log();
  std::this_thread::sleep_for(1500ms);

  // The home screen shows the level's cars behind the green play pill.
  std::optional<Picture> home = StillScreenshot(plan->onHome);
  ASSERT_TRUE(home) << game.Log();
  ASSERT_EQ(home->width(), kWidth);
  ASSERT_EQ(home->height(), kHeight);
  const Color car_on_home = Around(*home, plan->onHome);
  EXPECT_GT(Saturation(car_on_home), 0.2f)
      << "no painted car on the home screen at (" << plan->onHome.x << ", " << plan->onHome.y << "): (" << car_on_home.r
      << ", " << car_on_home.g << ", " << car_on_home.b << ")";
  auto pill_shown = [&](const Picture& image) {
    const Color middle = Around(image, plan->playPill, kPillSampleRadius);
    return middle.g > middle.r + 0.15f && middle.g > middle.b + 0.15f;
  };
  EXPECT_TRUE(pill_shown(*home)) << "no green play pill at (" << plan->playPill.x << ", " << plan->playPill.y << ")";
  // The first press starts the level and the pill goes. A slow build may still be flying the
  // reward's icons, with touches off, so a press the game did not take is made again (a tap in
  // play moves nothing).
  std::optional<Picture> before;
  for (int attempt = 0; attempt < 5 && (!before || pill_shown(*before)); ++attempt) {
    MoveMouse({kWidth / 2.0f, kHeight / 2.0f});
    Xdotool("mousedown 1");
    std::this_thread::sleep_for(100ms);
    Xdotool("mouseup 1");
    before = StillScreenshot(plan->press);
    ASSERT_TRUE(before) << game.Log();
  }
  EXPECT_FALSE(pill_shown(*before)) << "the first press did not start the level: the play pill is still up";
  const Color car_colour = Around(*before, plan->press);

  MoveMouse(plan->press);
  Xdotool("mousedown 1");
  for (int step = 1; step <= kDragSteps; ++step) {
    std::this_thread::sleep_for(50ms);
    MoveMouse(plan->press + plan->drag * (float(step) / kDragSteps));
  }
  std::this_thread::sleep_for(50ms);
  Xdotool("mouseup 1");

  std::optional<Picture> after = StillScreenshot(plan->press);
  ASSERT_TRUE(after) << game.Log();
  const Color left_behind = Around(*after, plan->press);
  EXPECT_GT(ColourDistance(left_behind, car_colour), 0.15f) << "the car is still where it stood";
  EXPECT_TRUE(Saturation(left_behind) < 0.12f && Luma(left_behind) > 0.6f)
      << "the bare light grey lot shows where the car stood: (" << left_behind.r << ", " << left_behind.g << ", "
      << left_behind.b << ")";

  // The day's reward was saved as it was granted, with the session counted by then.
  const auto stored_before_close = StoredSessions();
  ASSERT_TRUE(stored_before_close) << "no record under \"Data\" in " << (dataFolder / "prefs.sqlite3");
  EXPECT_EQ(*stored_before_close, 1);

  ASSERT_TRUE(RequestWindowClose(window));
  const std::optional<int> exit_code = game.WaitForExit(60s);
  ASSERT_TRUE(exit_code) << "the game did not end within a minute of the close request\n" << game.Log();
  EXPECT_EQ(*exit_code, 0) << game.Log();
  const auto stored_after_close = StoredSessions();
  ASSERT_TRUE(stored_after_close);
  EXPECT_EQ(*stored_after_close, 1) << "closing the window saves the record";
}

}  // namespace
}  // namespace gridlot
