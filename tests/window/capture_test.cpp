// `gridlot capture` on a content folder whose lists hold three fixture levels: three numbered
// PNGs with the level drawn and nothing but transparency in the corners, a plain progress line
// per tenth on a non-terminal stderr, the same under SDL's offscreen driver, and bad arguments
// refused with a message and exit code 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_file.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using testing_window::LoadPng;

// The order here numbers the pictures, so level_0001.png shows the first name, which
// TheCarsWearTheSkinAsked compares. ExpectThreeTransparentShots expects three files, so a name
// added or moved here touches both.
const char* const kFixtureLevels[] = {"cars_of_every_kind.json", "bollards_up_and_down.json", "dark_lot.json"};

// A file that cannot be opened reads as empty text, so a test searching it for a message fails
// there instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test works in a temporary folder of its own, which holds the assets, the pictures and the
// output of the last run.
struct CaptureTest : testing::Test {
  fs::path folder;
  fs::path assets;

  void SetUp() override {
    char pattern[] = "/tmp/gridlot_capture_XXXXXX";
    // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array. The
    // folder is set only after it succeeds.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    assets = folder / "assets";
    // The shipped catalogues and texts, with lists of the three fixture levels and no tutorials.
    fs::create_directories(assets / "levels");
    // The iterator does not descend into subfolders, so the shipped levels stay out. The two
    // skipped catalogues are written below with the fixtures' content.
    for (const auto& entry : fs::directory_iterator(GRIDLOT_ASSETS_DIR)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".json" && name != "database.json" && name != "tutorials.json")
        fs::copy_file(entry.path(), assets / name);
    }
    fs::copy(fs::path(GRIDLOT_ASSETS_DIR) / "localisation", assets / "localisation", fs::copy_options::recursive);
    std::string list = "[";
    for (const char* level : kFixtureLevels) {
      fs::copy_file(fs::path(GRIDLOT_FIXTURES_DIR) / "window" / level, assets / "levels" / level);
      // The list starts as "[" with size 1, so the first name gets no comma and the later ones do:
      // ["levels/a.json", "levels/b.json".
      list += std::string(list.size() > 1 ? ", " : "") + "\"levels/" + level + "\"";
    }
    list += "]";
    // Every list but challengeTest holds the same three levels, so a run with another --list still
    // expects the same three pictures. The temporary stream closes at the end of the statement, so
    // the file is complete before the program reads it.
    std::ofstream(assets / "database.json") << "{\"levelType\": 0, \"levels\": " << list << ", \"levels1\": " << list
                                            << ", \"levels2\": " << list << ", \"challenges\": " << list
                                            << ", \"challengeEasys\": " << list << ", \"challengeTest\": []}\n";
    std::ofstream(assets / "tutorials.json") << "{\"tutorials\": []}\n";
  }
  // GoogleTest calls this even when SetUp failed, and the folder is still empty if mkdtemp did not
  // succeed.
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }

  // Runs `gridlot capture` with the arguments (and an environment prefix); the exit code.
  int Capture(const std::string& arguments, const std::string& environment = "") {
    // Both output files are truncated by each run, so Errors() speaks of the latest call only. The
    // quotes keep the paths whole in the shell, and GRIDLOT_EXECUTABLE has to be a string literal
    // to join its neighbours.
    const std::string command = environment + " '" GRIDLOT_EXECUTABLE "' capture " + arguments + " > '" +
                                (folder / "stdout.txt").string() + "' 2> '" + (folder / "stderr.txt").string() + "'";
    // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2. Any other ending becomes -1, which matches neither
    // expected code.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Errors() const { return ReadFile(folder / "stderr.txt"); }

  void ExpectThreeTransparentShots(const fs::path& out) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared with the
    // full expected list. A stray extra file fails the comparison too.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"level_0001.png", "level_0002.png", "level_0003.png"}));
    for (const std::string& name : names) {
      const std::optional<Picture> image = LoadPng(out / name);
      ASSERT_TRUE(image) << name;
      ASSERT_EQ(image->width(), 540) << name;
      ASSERT_EQ(image->height(), 960) << name;
      // At 540 x 960 the last column is 539 and the last row 959. The sizes are asserted first, so
      // these corners lie inside the picture.
      const int right = image->width() - 1, top = image->height() - 1;
      for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, top}, {right, top}}) {
        EXPECT_EQ(image->At(x, y).a, 0) << name << " corner (" << x << ", " << y << ")";
      }
      EXPECT_EQ(image->At(image->width() / 2, image->height() / 2).a, 255) << name << ": the lot is drawn";
    }
  }
};

TEST_F(CaptureTest, WritesOneNumberedTransparentShotPerLevelWithProgress) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the test script runs the window tests inside Xvfb";
  const fs::path out = folder / "shots";
  ASSERT_EQ(Capture("--out '" + out.string() + "' --assets '" + assets.string() + "'"), 0) << Errors();
  ExpectThreeTransparentShots(out);
  const std::string errors = Errors();
  // Capture sends stderr to a file, so the progress comes as plain lines; the first and the last
  // are looked for.
  EXPECT_NE(errors.find("capture: 0/3  0 %"), std::string::npos) << errors;
  EXPECT_NE(errors.find("capture: 3/3  100 %"), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\r'), std::string::npos) << "no in-place redraw when stderr is a file";
}

TEST_F(CaptureTest, RunsWithoutAnXServerOnTheOffscreenDriver) {
  const fs::path out = folder / "offscreen";
  // The prefix removes DISPLAY for the child alone, so this test needs no X server and has no
  // skip.
  ASSERT_EQ(Capture("--list easy --out '" + out.string() + "' --assets '" + assets.string() + "'",
                    "env -u DISPLAY SDL_VIDEODRIVER=offscreen"),
            0)
      << Errors();
  ExpectThreeTransparentShots(out);
}

TEST_F(CaptureTest, BadArgumentsAreNamedAndExitWithTwo) {
  const std::string out = "--out '" + (folder / "never").string() + "' ";
  // Rows that test another argument begin with a valid --out, so that its absence is not what gets
  // reported. Each message need only appear somewhere in stderr.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--list normal", "--out DIR is needed"},
      {"--out", "--out needs a value"},
      {out + "--list hard", "--list takes normal, challenge or easy (got 'hard')"},
      {out + "--window 540", "--window needs WIDTHxHEIGHT"},
      {out + "--samples many", "--samples needs a whole number"},
      {out + "levels", "unexpected argument 'levels'"},
      {out + "--skin taxi", "--skin needs the id of a car skin (got 'taxi')"},
      {out + "--skin 101", "--skin 101 is not a car skin of the content (they are 1, 2, 3, 4, 5, 6, 7)"},
      {out + "--assets '" + (folder / "nowhere").string() + "'", "assets folder not found"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Capture(test.arguments), 2) << test.arguments;
    EXPECT_NE(Errors().find(test.message), std::string::npos) << test.arguments << "\n" << Errors();
  }
  // Several rows name this folder as a valid output, so a picture here would mean that a refused
  // run had drawn anyway.
  EXPECT_FALSE(fs::exists(folder / "never" / "level_0001.png"));
}

// The first fixture level is all cars: worn in another skin, much of the picture changes.
TEST_F(CaptureTest, TheCarsWearTheSkinAsked) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the test script runs the window tests inside Xvfb";
  const fs::path classic = folder / "classic", taxi = folder / "taxi";
  ASSERT_EQ(Capture("--out '" + classic.string() + "' --assets '" + assets.string() + "'"), 0) << Errors();
  // Only the skin and the output folder differ from the run above, so a difference between the
  // pictures comes from the skin.
  ASSERT_EQ(Capture("--skin 6 --out '" + taxi.string() + "' --assets '" + assets.string() + "'"), 0) << Errors();
  const std::optional<Picture> a = LoadPng(classic / "level_0001.png");
  const std::optional<Picture> b = LoadPng(taxi / "level_0001.png");
  ASSERT_TRUE(a && b);
  int lot = 0, changed = 0;
  // Every second pixel each way is sampled, 270 x 480 points in all. Points transparent in the
  // first picture are background and count in neither total.
  for (int y = 0; y < a->height(); y += 2) {
    for (int x = 0; x < a->width(); x += 2) {
      const Rgba8 p = a->At(x, y), q = b->At(x, y);
      if (p.a == 0) continue;
      ++lot;
      // The three channel differences are summed: 30 + 20 + 10 = 60 does not count as changed, 31
      // + 20 + 10 = 61 does.
      if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 60) ++changed;
    }
  }
  // This keeps a nearly empty picture from passing and the division below from meeting zero. With
  // 50000 lot samples, more than 4000 have to change.
  ASSERT_GT(lot, 1000);
  EXPECT_GT(double(changed) / lot, 0.08) << changed << " of " << lot << " lot pixels changed";
}

}  // namespace
}  // namespace gridlot
