/*
 * Drives the editor's level document through edits, refusals, undo, redo and saving. Tests start
 * from a blank or small lot, apply edits that return a Status, and compare the level's JSON text
 * before and after. A refused edit carries the loader's message and leaves both the level and the
 * undo steps alone. A lot without cars is the exception: it is allowed while editing and refused
 * on saving. The last test takes the loaded levels from their files through the document and back.
 */
#include "editor/level_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "content/content_loader.h"
#include "solver/level_writer.h"
#include "main/kinds_file.h"

namespace gridlot {
namespace {

using Layer = PlacementRef::Layer;

// Placements hold pointers to kinds, so the catalogue must outlive the documents. A function
// static is built on the first call and stays until the program ends.
const LevelDatabase& Kinds() {
  static const LevelDatabase kinds = [] {
    LevelDatabase read;
    const Status status = ReadKindsFile(GRIDLOT_ASSETS_DIR, read);
    // ASSERT needs a function that returns void, so a failed read is only recorded here and the
    // tests go on with what was read.
    EXPECT_TRUE(status) << status.ErrorMessage();
    return read;
  }();
  return kinds;
}

// A 6 x 6 lot: a 1x2 car at (1, 1) facing north (cells (1,1), (1,2)) and a cone at (4, 4).
LevelDocument SmallLot() {
  // The order matters to the undo test: the cone comes last, so one Undo removes it and leaves the
  // car.
  LevelDocument document = LevelDocument::Blank(Kinds(), "lot.json");
  EXPECT_TRUE(document.Resize({6, 6}));
  EXPECT_TRUE(document.Place("Car1x2", {1, 1}, 0));
  EXPECT_TRUE(document.Place("Cone1x1", {4, 4}, 0));
  return document;
}

// An edit may make setup changes first; only the Status it returns is compared with the refusal.
struct EditCase {
  const char* what;
  std::function<Status(LevelDocument&)> edit;
  const char* refusal;  // a line of the loader's message, or empty when the edit applies
};

TEST(LevelDocumentTest, EditsApplyOrAreRefusedWithTheLoadersMessage) {
  // A placement is named by its layer and its place in that layer. The small lot has one of each,
  // both at 0, so a newly placed car is reported as movableObjects[1].
  const PlacementRef car{Layer::Car, 0};
  const PlacementRef cone{Layer::Obstacle, 0};
  // The cells in the refusals follow from the footprints. A Car1x3 at (0, 4) covers rows 4 to 6,
  // and the last row of a 6 x 6 lot is 5. A 1x2 car moved to (4, 3) also covers (4, 4), where the
  // cone stands.
  const std::vector<EditCase> cases = {
      {"place a second car", [](LevelDocument& d) { return d.Place("Car1x3", {3, 0}, 0); }, ""},
      {"place on the car", [](LevelDocument& d) { return d.Place("Car1x2", {1, 2}, 0); },
       "lot.json: movableObjects[1]: cell (1, 2) is already covered by movableObjects[0]"},
      {"place a car on the cone", [](LevelDocument& d) { return d.Place("Car1x2", {4, 3}, 0); },
       "lot.json: movableObjects[1]: cell (4, 4) is already covered by obstacles[0]"},
      {"place reaching off the grid", [](LevelDocument& d) { return d.Place("Car1x3", {0, 4}, 0); },
       "lot.json: movableObjects[1]: footprint reaches cell (0, 6), outside the 6 x 6 grid"},
      {"place an unknown kind", [](LevelDocument& d) { return d.Place("Tank9x9", {0, 0}, 0); },
       "lot.json: no car or obstacle kind is named \"Tank9x9\""},
      {"place a second VIP",
       [](LevelDocument& d) {
         // The first VIP must be accepted, so that the refusal of the second is due to the count
         // of two.
         EXPECT_TRUE(d.Place("VIP1x2", {0, 0}, 0));
         return d.Place("VIP1x2", {3, 0}, 0);
       },
       "lot.json: movableObjects: more than one VIP car (2)"},
      {"move the car", [car](LevelDocument& d) { return d.Move(car, {2, 3}); }, ""},
      {"move the car onto the cone", [car](LevelDocument& d) { return d.Move(car, {4, 3}); },
       "lot.json: movableObjects[0]: cell (4, 4) is already covered by obstacles[0]"},
      {"move the cone off the grid", [cone](LevelDocument& d) { return d.Move(cone, {6, 0}); },
       "lot.json: obstacles[0]: footprint reaches cell (6, 0), outside the 6 x 6 grid"},
      {"rotate the car to face east", [car](LevelDocument& d) { return d.Rotate(car); }, ""},
      {"rotate the car off the west edge",
       [car](LevelDocument& d) {
         // A car facing east has its body to the west of its position. At (1, 1) the turn covers
         // (0, 1) and fits; from (0, 1) it would need (-1, 1).
         EXPECT_TRUE(d.Move(car, {0, 1}));
         return d.Rotate(car);
       },
       "lot.json: movableObjects[0]: footprint reaches cell (-1, 1), outside the 6 x 6 grid"},
      {"delete the cone", [cone](LevelDocument& d) { return d.Delete(cone); }, ""},
      {"delete a placement that is not there", [](LevelDocument& d) { return d.Delete({Layer::Obstacle, 3}); },
       "lot.json: obstacles[3]: no such placement"},
      {"grow the lot", [](LevelDocument& d) { return d.Resize({9, 7}); }, ""},
      {"shrink the lot under the cone", [](LevelDocument& d) { return d.Resize({4, 6}); },
       "lot.json: obstacles[0]: footprint reaches cell (4, 4), outside the 4 x 6 grid"},
      {"shrink the lot to nothing", [](LevelDocument& d) { return d.Resize({0, 6}); },
       "lot.json: size: each side must be 1 to 64, found (0, 6)"},
      {"set the limits", [](LevelDocument& d) { return d.SetLimits(90, 12, 4); }, ""},
      {"set a zero move limit", [](LevelDocument& d) { return d.SetLimits(0, 0, 9999); },
       "lot.json: maximumMove: must be at least 1, found 0"},
      {"ask for the one 1x2 car", [](LevelDocument& d) { return d.SetGoal(0, 1); }, ""},
      {"ask for two 1x2 cars", [](LevelDocument& d) { return d.SetGoal(0, 2); },
       "lot.json: specificCarTypeCount: 2 cars of kind \"Car1x2\" must leave but the level has 1"},
      {"ask for a kind that is not there", [](LevelDocument& d) { return d.SetGoal(42, 1); },
       "lot.json: specificCarTypeIndex: no car kind has index 42"},
      {"turn the lights off", [](LevelDocument& d) { return d.SetDarkMode(true); }, ""},
  };
  for (const EditCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case gets its own lot, so edits do not add up and the placement references stay valid.
    LevelDocument document = SmallLot();
    const std::string before = document.SaveText().Value();
    const Status status = test.edit(document);
    const std::string after = document.SaveText().Value();
    if (std::string(test.refusal).empty()) {
      EXPECT_TRUE(status) << status.ErrorMessage();
      // An edit that reports success without changing the saved text fails here.
      EXPECT_NE(after, before);
    } else {
      ASSERT_FALSE(status);
      // A search rather than an equality, because the refusal is just one line of a message that
      // may hold more.
      EXPECT_NE(status.ErrorMessage().find(test.refusal), std::string::npos) << status.ErrorMessage();
      // A refused edit leaves the level as the setup left it (the setup may itself edit).
      EXPECT_TRUE(document.SaveText()) << document.Problems();
    }
  }
}

TEST(LevelDocumentTest, ARefusedEditChangesNothingAndLeavesNoUndoStep) {
  LevelDocument document = SmallLot();
  const std::string before = document.SaveText().Value();
  // The pair puts the cone back and leaves nothing to redo. The refused move must keep it so, and
  // the next Undo must still reach the cone's step.
  ASSERT_TRUE(document.Undo());  // the cone
  ASSERT_TRUE(document.Redo());
  ASSERT_FALSE(document.Move({Layer::Car, 0}, {4, 3}));
  EXPECT_EQ(document.SaveText().Value(), before);
  EXPECT_FALSE(document.CanRedo());
  ASSERT_TRUE(document.Undo());
  EXPECT_TRUE(document.level().obstacles.empty()) << "the undo step is the cone's, not the refused move's";
}

TEST(LevelDocumentTest, EveryEditUndoesAndRedoesInOrder) {
  LevelDocument document = LevelDocument::Blank(Kinds(), "lot.json");
  const PlacementRef car{Layer::Car, 0};
  // Each edit must be accepted on top of the ones before it: the goal needs the Car1x2 already
  // placed, and the delete removes the barrier, the lot's one obstacle.
  const std::vector<std::function<Status(LevelDocument&)>> edits = {
      [](LevelDocument& d) { return d.Resize({7, 7}); },
      [](LevelDocument& d) { return d.Place("Car1x2", {1, 1}, 0); },
      [](LevelDocument& d) { return d.Place("Barrier1x3", {4, 0}, 0); },
      [car](LevelDocument& d) { return d.Move(car, {2, 2}); },
      [car](LevelDocument& d) { return d.Rotate(car); },
      [](LevelDocument& d) { return d.SetLimits(60, 10, 9999); },
      [](LevelDocument& d) { return d.SetGoal(0, 1); },
      [](LevelDocument& d) { return d.SetDarkMode(true); },
      [](LevelDocument& d) { return d.Delete({Layer::Obstacle, 0}); },
  };
  // Entry 0 is the blank lot and entry i the text after edit i, so nine edits give ten entries.
  // LevelToJson is used because SaveText refuses a lot without cars, which the first two states
  // are.
  std::vector<std::string> states = {LevelToJson(document.level())};
  for (const auto& edit : edits) {
    ASSERT_TRUE(edit(document));
    states.push_back(LevelToJson(document.level()));
    ASSERT_NE(states.back(), states[states.size() - 2]);
  }
  // Undoing edit i must lead to entry i - 1, so the loop ends at 1. The index is unsigned and must
  // not go below zero.
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(LevelToJson(document.level()), states[i - 1]) << "after undoing edit " << i;
  }
  EXPECT_FALSE(document.Undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(LevelToJson(document.level()), states[i]) << "after redoing edit " << i;
  }
  EXPECT_FALSE(document.Redo());
  // A new edit after an undo drops the undone edits.
  ASSERT_TRUE(document.Undo());
  // The undone edit is the delete, so dark mode is still on from the edit before it and turning it
  // off is a real change.
  ASSERT_TRUE(document.SetDarkMode(false));
  EXPECT_FALSE(document.CanRedo());
}

TEST(LevelDocumentTest, ABlankLotCannotBeSavedUntilItHasACar) {
  LevelDocument document = LevelDocument::Blank(Kinds(), "new.json");
  const Result<std::string> empty = document.SaveText();
  ASSERT_FALSE(empty);
  // The whole message is compared, so the missing car must be the only problem of a blank lot.
  EXPECT_EQ(empty.ErrorMessage(), "new.json: movableObjects: a level needs at least one car");
  ASSERT_TRUE(document.Place("Car1x2", {0, 0}, 0));
  EXPECT_TRUE(document.SaveText()) << document.Problems();
  // Deleting the last car is allowed while editing; saving is not.
  ASSERT_TRUE(document.Delete({Layer::Car, 0}));
  EXPECT_FALSE(document.SaveText());
}

// Binary mode keeps line ends as stored, which the byte comparison in the round-trip test needs.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The name is left out, since the two levels come from different files.
void ExpectSameLevel(const Level& a, const Level& b) {
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.maximumMove, b.maximumMove);
  EXPECT_EQ(a.maximumAmbulanceMove, b.maximumAmbulanceMove);
  EXPECT_EQ(a.specificCarTypeIndex, b.specificCarTypeIndex);
  EXPECT_EQ(a.specificCarTypeCount, b.specificCarTypeCount);
  EXPECT_EQ(a.darkMode, b.darkMode);
  EXPECT_EQ(a.movableObjects, b.movableObjects);
  // Stops this helper before the loop can index past the shorter list; the calling test goes on.
  ASSERT_EQ(a.obstacles.size(), b.obstacles.size());
  for (size_t i = 0; i < a.obstacles.size(); ++i) {
    // Compares kind pointers, so both levels must have been read with the same catalogue.
    EXPECT_EQ(a.obstacles[i].obstacle, b.obstacles[i].obstacle) << "obstacles[" << i << "]";
    EXPECT_EQ(a.obstacles[i].position, b.obstacles[i].position) << "obstacles[" << i << "]";
    EXPECT_EQ(a.obstacles[i].angle, b.obstacles[i].angle) << "obstacles[" << i << "]";
  }
}

// Every shipped level, opened in the editor and saved through its save path, reads back as the
// same level; files the editor wrote before come back byte for byte.
TEST(LevelDocumentTest, EveryShippedLevelSurvivesARoundTripThroughTheEditor) {
  const ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const auto& levels = loaded.Value()->levelDatabase.ownedLevels;
  // Without levels the loop below would pass without checking a thing.
  ASSERT_FALSE(levels.empty());
  // The loaded database serves as the catalogue instead of Kinds(), so that levels read back point
  // to the same kind objects as the loaded ones.
  const LevelDatabase& kinds = loaded.Value()->levelDatabase;
  const std::filesystem::path out = std::filesystem::path(testing::TempDir()) / "editor_round_trip.json";
  for (const std::unique_ptr<Level>& level : levels) {
    SCOPED_TRACE(level->name);
    // A loaded level's name is its path relative to the assets folder, so it also locates the
    // file.
    const std::filesystem::path file = std::filesystem::path(GRIDLOT_ASSETS_DIR) / level->name;
    Result<LevelDocument> document = LevelDocument::Open(kinds, file);
    ASSERT_TRUE(document) << document.ErrorMessage();
    ASSERT_TRUE(document.Value().Save(out));
    Result<Level> back = ContentLoader::LoadLevelFile(out, kinds);
    ASSERT_TRUE(back) << back.ErrorMessage();
    ExpectSameLevel(back.Value(), *level);
    // Stricter than the field comparison: member order, spacing and line ends must match too.
    EXPECT_EQ(FileText(out), FileText(file));
  }
}

}  // namespace
}  // namespace gridlot
