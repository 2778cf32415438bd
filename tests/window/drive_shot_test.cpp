// `gridlot drive` with pictures: `shot` draws the headless game offscreen (here on SDL's
// offscreen driver, no X server), names the missing GL when there is none, and `--window`
// plays the script in a window of its own size.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "png_file.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using testing_window::ColourDistance;
using testing_window::LoadPng;

struct DriveShotTest : testing::Test {
  fs::path folder;

  void SetUp() override {
    char pattern[] = "/tmp/gridlot_drive_shot_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }

  // Runs the script with the flags (and an environment prefix); the exit code.
  int Drive(const std::string& script, const std::string& flags, const std::string& environment = "") {
    std::ofstream(folder / "script.txt") << script;
    const std::string command = environment + " '" GRIDLOT_EXECUTABLE "' drive '" + (folder / "script.txt").string() +
                                "' --assets '" GRIDLOT_ASSETS_DIR "' --data-dir '" + (folder / "data").string() +
                                "' " + flags + " > '" + (folder / "stdout.txt").string() + "' 2> '" +
                                (folder / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Errors() const {
    std::ifstream file(folder / "stderr.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(DriveShotTest, HeadlessShotsShowTheScreenAsThePlayerSeesIt) {
  const fs::path shots = folder / "shots";
  // A fresh game opens with the day's reward: the back key takes it.
  ASSERT_EQ(Drive("close DailyPremiumRewardController\nsettle\nshot home.png\nswipe 3,4:down\nswipe 1,4:right\nswipe 1,1:up\nwait 2\nshot won/popup.png\n",
                  "--shots '" + shots.string() + "'", "env -u DISPLAY SDL_VIDEODRIVER=offscreen"),
            0)
      << Errors();
  const std::optional<Picture> home = LoadPng(shots / "home.png");
  const std::optional<Picture> won = LoadPng(shots / "won" / "popup.png");
  ASSERT_TRUE(home && won);
  // The headless screen: the 1080 x 1920 portrait reference.
  EXPECT_EQ(home->width(), 1080);
  EXPECT_EQ(home->height(), 1920);
  EXPECT_EQ(won->width(), 1080);
  // The win popup's white panel lies over the lot's left edge, where the home screen shows asphalt.
  const Color white = Color::White();
  EXPECT_LT(ColourDistance(won->MeanAround(140, 960, 2), white), 0.1f);
  EXPECT_GT(ColourDistance(home->MeanAround(140, 960, 2), white), 0.5f);
}

TEST_F(DriveShotTest, WithoutGlTheShotLineNamesTheMissingGl) {
  EXPECT_EQ(Drive("wait 0.5\nshot home.png\nstate\n", "", "env -u DISPLAY SDL_VIDEODRIVER=dummy"), 2);
  const std::string errors = Errors();
  EXPECT_EQ(errors.rfind("gridlot drive: line 2: shot: no GL is available to draw the screen: ", 0), 0u) << errors;
}

TEST_F(DriveShotTest, TheWindowPlaysTheScriptAtItsOwnSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the test script runs the window tests inside Xvfb";
  ASSERT_EQ(Drive("wait 0.5\nshot window.png\nstate\n", "--window --shots '" + folder.string() + "'"), 0) << Errors();
  const std::optional<Picture> shot = LoadPng(folder / "window.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  std::ifstream out(folder / "stdout.txt");
  std::string state;
  ASSERT_TRUE(std::getline(out, state));
  EXPECT_NE(state.find("\"texts\":[\"LEVEL 1\""), std::string::npos) << state;
}

}  // namespace
}  // namespace gridlot
