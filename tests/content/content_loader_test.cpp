/*
 * Loads the game's JSON content through ContentLoader, first as shipped and then with planted
 * errors, and checks both the linked objects and the exact error texts. The BrokenContent tests
 * work on their own copy of the assets: Replace or Edit changes files there, then Errors or
 * ExpectErrors loads the whole folder again and examines the messages. A change stays in the copy
 * until the same file is replaced again, so the order of changes within one test matters. The last
 * test loads single level files against kinds that are already loaded.
 */
#include "content/content_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

const std::filesystem::path kAssets = GRIDLOT_ASSETS_DIR;
const std::filesystem::path kFixtures = std::filesystem::path(GRIDLOT_FIXTURES_DIR) / "content";

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ShippedContent, LoadsWithoutErrors) {
  ContentLoadResult loaded = ContentLoader::LoadAll(kAssets);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const Content& content = *loaded.Value();
  const LevelDatabase& database = content.levelDatabase;
  // The list sizes are lower bounds, so levels can be added without touching this test. The number
  // of kinds below is exact and has to be updated when a kind is added.
  EXPECT_GE(database.LevelsCount(), 8);
  EXPECT_GE(database.challenges.size(), 3u);
  EXPECT_GE(database.challengeEasys.size(), 3u);
  EXPECT_FALSE(database.challengeTest.empty());
  EXPECT_EQ(loaded.LevelFilesChecked(), content.LevelFilesCount());
  EXPECT_EQ(loaded.KindsChecked(), 12);
  // The catalogue must point at the database inside the same content object, not at a copy.
  EXPECT_EQ(content.gameInformation.levelDatabase, &database);

  // The same file in several lists is one level object, so level identity means the file.
  EXPECT_EQ(database.levels.front(), database.levels1.front());
  EXPECT_EQ(database.challengeTest.front(), database.challenges.front());
  // Placements point at the database's own kinds.
  EXPECT_EQ(database.levels.front()->movableObjects.front().movableObject, database.FindMovableObject("Car1x2"));

  // Tutorials are looked up by level object, which works because a file used in several lists is
  // loaded as one object. The first level must have a tutorial and the last must not, so a
  // tutorial for a new last level would fail the null check below.
  const TutorialInfo* tutorial = content.tutorialDatabase.GetTutorial(database.levels.front());
  ASSERT_NE(tutorial, nullptr);
  EXPECT_GT(tutorial->StepsCount(), 0);
  EXPECT_EQ(content.tutorialDatabase.GetTutorial(database.levels.back()), nullptr);
}

TEST(ShippedContent, KindsCarryTheirFlags) {
  ContentLoadResult loaded = ContentLoader::LoadAll(kAssets);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const LevelDatabase& kinds = loaded.Value()->levelDatabase;
  // Sizes are width by length, in the order the kind names use. The rows of length 3 are the long
  // ones, whatever their width: Bus2x3 counts as long just as Car1x3 does.
  struct {
    const char* name;
    Vector2Int size;
    bool vip, ambulance, long_car;
  } cars[] = {{"Car1x2", {1, 2}, false, false, false},
              {"Car1x3", {1, 3}, false, false, true},
              {"Bus2x3", {2, 3}, false, false, true},
              {"VIP1x2", {1, 2}, true, false, false},
              {"Ambulance1x2", {1, 2}, false, true, false}};
  for (const auto& expected : cars) {
    const MovableObject* kind = kinds.FindMovableObject(expected.name);
    ASSERT_NE(kind, nullptr) << expected.name;
    EXPECT_EQ(kind->Size(), expected.size) << expected.name;
    EXPECT_EQ(kind->isVIP, expected.vip) << expected.name;
    EXPECT_EQ(kind->isAmbulance, expected.ambulance) << expected.name;
    EXPECT_EQ(kind->isLongCar, expected.long_car) << expected.name;
  }
  EXPECT_TRUE(kinds.FindObstacle("Robot1x1")->isRobot);
  EXPECT_TRUE(kinds.FindObstacle("Arrow1x1")->isRedirectingArrow);
  // The same width-first order holds for obstacles: 3x1 is three cells wide and one long, while
  // Barrier1x3 is the reverse.
  EXPECT_EQ(kinds.FindObstacle("BollardGreen_3x1")->Size(), (Vector2Int{3, 1}));
  EXPECT_EQ(kinds.FindObstacle("Barrier1x3")->Size(), (Vector2Int{1, 3}));
}

TEST(ShippedContent, EverySkinModelsEveryKind) {
  ContentLoadResult loaded = ContentLoader::LoadAll(kAssets);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const Content& content = *loaded.Value();
  // Every car skin is paired with every car kind, so a new kind needs a model in each skin and a
  // new skin needs a model for each kind.
  for (const CarSkinProduct* skin : content.productDatabase.CarSkins()) {
    for (const auto& kind : content.levelDatabase.movableObjects) {
      const CarModel* model = kind->ModelTemplate(*skin);
      ASSERT_NE(model, nullptr) << skin->ProductName << " " << kind->name;
      EXPECT_FALSE(model->bodyPalette.empty());
      EXPECT_GT(model->maxSpeed, 0);
      // The crown and the light bar belong to the model while the VIP and ambulance flags belong
      // to the kind. They are stored separately, so this check is what keeps a skin from showing a
      // special car as a plain one, or the reverse.
      EXPECT_EQ(model->hasCrown, kind->isVIP) << skin->ProductName << " " << kind->name;
      EXPECT_EQ(model->hasLightBar, kind->isAmbulance) << skin->ProductName << " " << kind->name;
    }
    // Icons are selected by skin id, and only the first kind's icon is checked here.
    EXPECT_FALSE(content.levelDatabase.movableObjects.front()->Icon(skin->ID).empty());
  }
  for (const EnvironmentSkinProduct* skin : content.productDatabase.EnvironmentSkins()) {
    // An environment skin's models run parallel to the database's obstacle list: the position of a
    // kind in that list is its index into the models. Equal sizes are therefore required before a
    // lookup by position means anything.
    ASSERT_EQ(skin->ObstacleModels.size(), content.levelDatabase.obstacles.size());
    const ObstacleModel* green =
        skin->GetObstacleModel(content.levelDatabase.ObstacleKindPosition(content.levelDatabase.FindObstacle("BollardGreen_3x1")));
    ASSERT_NE(green, nullptr);
    EXPECT_TRUE(green->isRedGreenBollard);
    EXPECT_EQ(green->startingColor, BollardColor::Green);
  }
  EXPECT_EQ(content.gameInformation.FindItemInfo(ItemType::CarPiece)->type, ItemType::CarPiece);
  EXPECT_NE(content.gameInformation.FindHelpItemInfo(HelpItemType::Hint), nullptr);
}

// A copy of the shipped assets with one file replaced or edited, loaded as a whole.
class BrokenContent : public testing::Test {
 protected:
  // Each test gets a fresh fixture and so a fresh copy, which keeps the shipped assets untouched
  // and one test's damage out of the next.
  BrokenContent() {
    std::filesystem::copy(kAssets, folder_.Path() / "assets", std::filesystem::copy_options::recursive);
  }
  std::filesystem::path Assets() const { return folder_.Path() / "assets"; }
  // Overwriting is required because the target already exists in the copy; without that option
  // copy_file reports an error.
  void Replace(const std::string& relative, const std::string& fixture) {
    std::filesystem::copy_file(kFixtures / fixture, Assets() / relative,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Reads the whole document, lets the callback change it in memory and writes it back. This suits
  // small changes to otherwise valid files; text that is not JSON has to come from a fixture
  // through Replace.
  void Edit(const std::string& relative, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json document;
    {
      // The inner block closes the input before the same file is opened for writing.
      std::ifstream in(Assets() / relative);
      in >> document;
    }
    edit(document);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next load reads it.
    std::ofstream(Assets() / relative) << document.dump(2);
  }
  // Runs a full load on each call, so the result reflects the changes made so far. The expectation
  // is not fatal: if the content loads after all, the test is marked failed and goes on with
  // whatever errors there are.
  std::vector<std::string> Errors() const {
    ContentLoadResult loaded = ContentLoader::LoadAll(Assets());
    EXPECT_FALSE(loaded.IsOk());
    return loaded.Errors();
  }
  // Each expected message must appear as the end of one error line ("<folder>/" + message).
  void ExpectErrors(const std::vector<std::string>& expected) const {
    // Only the presence of the expected messages is checked, so further errors pass unnoticed.
    // Tests that care about the number of errors call Errors themselves and compare the size.
    std::vector<std::string> errors = Errors();
    for (const std::string& message : expected) {
      // Joining an empty name adds the trailing slash, and generic_string gives forward slashes on
      // every platform. The whole line is then compared, not just its ending.
      std::string full = (Assets() / "").generic_string() + message;
      bool found = std::find(errors.begin(), errors.end(), full) != errors.end();
      EXPECT_TRUE(found) << "expected: " << full << "\nall errors:\n" << Joined(errors);
    }
  }

 private:
  testing_support::TemporaryFolder folder_;
};

TEST_F(BrokenContent, EachKindOfLevelErrorNamesFileAndMember) {
  const std::string level = "levels/normal/level_003.json";
  // Each fixture stands in for the same level. On the 5 x 6 grid rows run from 0 to 5, which is
  // why a footprint reaching (4, 6) is outside. The two angle cases differ: 45 is no multiple of
  // 90, while 450 is one (5 x 90) but not in the accepted list, so each has its own message.
  struct {
    const char* fixture;
    std::string message;
  } cases[] = {
      {"level_unknown_kind.json", level + ": movableObjects[2].kind: unknown car kind \"Car9x9\""},
      {"level_obstacle_as_car.json", level + ": movableObjects[0].kind: \"Cone1x1\" is an obstacle kind, not a car kind"},
      {"level_outside_grid.json", level + ": movableObjects[1]: footprint reaches cell (4, 6), outside the 5 x 6 grid"},
      {"level_far_off_position.json",
       level + ": movableObjects[0]: footprint reaches cell (2147483647, -2147483648), outside the 5 x 6 grid"},
      {"level_overlap.json", level + ": movableObjects[1]: cell (2, 3) is already covered by movableObjects[0]"},
      {"level_car_on_arrow.json", level + ": movableObjects[0]: cell (1, 2) is already covered by obstacles[0]"},
      {"level_bad_angle.json", level + ": movableObjects[0].angle: 45 is not a multiple of 90"},
      {"level_angle_out_of_range.json",
       level + ": movableObjects[0].angle: 450 is not one of 0, 90, 180, 270, -90, -180, -270"},
      {"level_wrong_type.json", level + ": maximumMove: expected an integer, found a string"},
      {"level_no_cars.json", level + ": movableObjects: missing"},
      {"level_unknown_member.json", level + ": maximumMoves: unknown member"},
      {"level_goal_out_of_reach.json",
       level + ": specificCarTypeCount: 3 cars of kind \"Car1x3\" must leave but the level has 1"},
      {"level_goal_unknown_kind.json", level + ": specificCarTypeIndex: no car kind has index 9"},
      {"level_number_overflow.json", level + ": timeLimit: number overflow parsing '1e400'"},
      {"level_number_overflow_nested.json", level + ": movableObjects[1].position[1]: number overflow parsing '-1e400'"},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.fixture);
    // Every round overwrites the previous fixture, so no case sees the error of the one before.
    Replace(level, test_case.fixture);
    ExpectErrors({test_case.message});
  }
}

TEST_F(BrokenContent, NotJsonIsReportedWithItsPosition) {
  Replace("levels/normal/level_003.json", "level_not_json.json");
  std::vector<std::string> errors = Errors();
  // Text that cannot be parsed must give exactly one error, without complaints about the members
  // that could not be read.
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_NE(errors[0].find("levels/normal/level_003.json: not valid JSON: parse error at line 1"), std::string::npos)
      << errors[0];
}

TEST_F(BrokenContent, EveryErrorIsCollectedNotJustTheFirst) {
  const std::string level = "levels/normal/level_003.json";
  Replace(level, "level_several_errors.json");
  Replace("levels/normal/level_005.json", "level_unknown_kind.json");
  std::vector<std::string> errors = Errors();
  // Four errors come from level 3 and one from level 5, so loading has to continue both within a
  // faulty file and on to the next file. The exact count also shows that no follow-on errors are
  // added.
  EXPECT_EQ(errors.size(), 5u) << Joined(errors);
  ExpectErrors({level + ": darkMode: expected true or false, found a string",
                level + ": movableObjects[0].angle: 30 is not a multiple of 90",
                level + ": movableObjects[1].kind: unknown car kind \"Truck\"",
                level + ": movableObjects[2].position: expected a pair of integers [x, y], found an array of 1",
                "levels/normal/level_005.json: movableObjects[2].kind: unknown car kind \"Car9x9\""});
}

TEST_F(BrokenContent, DatabaseErrors) {
  Replace("database.json", "database_missing_list.json");
  ExpectErrors({"database.json: challengeEasys: missing"});
  // This replaces the previous fixture, so the three database cases are independent of each other.
  Replace("database.json", "database_unsafe_paths.json");
  ExpectErrors({"database.json: levels[1]: \"../outside.json\" must not leave the assets folder (\"..\")",
                "database.json: levels[2]: \"/etc/passwd.json\" must be relative to the assets folder",
                "database.json: levels[3]: expected a level file path, found an integer"});
  Replace("database.json", "database_missing_level_file.json");
  ExpectErrors({"levels/normal/level_999.json: missing file"});
}

TEST_F(BrokenContent, MissingFileIsNamed) {
  std::filesystem::remove(Assets() / "tuning.json");
  std::vector<std::string> errors = Errors();
  // A missing file must be the only error: content that depends on it must not add complaints of
  // its own.
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0], (Assets() / "tuning.json").generic_string() + ": missing file");
}

TEST_F(BrokenContent, KindAndCatalogueErrors) {
  // The second kind takes the index of another one, and the error is expected at this later entry.
  Edit("kinds.json", [](nlohmann::json& kinds) { kinds["movableObjects"][1]["index"] = 0; });
  Edit("tuning.json", [](nlohmann::json& tuning) {
    // One past the highest identifier, 30, to test the upper limit.
    tuning["collisionData"][0]["easeFunction"] = 31;
    tuning["analyticsLogMaxBytes"] = 100;
    tuning["storePageUrl"] = "file:///etc/passwd";
  });
  Edit("catalogue.json", [](nlohmann::json& catalogue) { catalogue["comboTimes"] = nlohmann::json::array(); });
  Edit("missions.json", [](nlohmann::json& missions) {
    // Keeps the first five missions. The pieces need 15, one mission each, so this error depends
    // on the store's skins as well as on this file.
    missions["missionInfos"].erase(missions["missionInfos"].begin() + 5, missions["missionInfos"].end());
  });
  ExpectErrors({"kinds.json: movableObjects[1].index: index 0 is used by another car kind",
                "tuning.json: analyticsLogMaxBytes: must be at least 4096 bytes, found 100",
                "tuning.json: storePageUrl: must be an http:// or https:// address, found \"file:///etc/passwd\"",
                "tuning.json: collisionData[0].easeFunction: 31 is not an easing identifier (0 to 30)",
                "catalogue.json: comboTimes: needs at least one entry",
                "missions.json: missionInfos: has 5 missions but the piece-built skins have 15 pieces (one mission per "
                "piece)"});
}

TEST_F(BrokenContent, SkinErrors) {
  Edit("store.json", [](nlohmann::json& store) {
    // With this model gone, a Bus2x3 would have nothing to show under this skin, so loading must
    // refuse the skin.
    store["products"][1]["carModels"].erase("Bus2x3");
    // Green bollards must be down at turn 0 for hints to match play: swap the phases.
    nlohmann::json& steps = store["products"][4]["ObstacleModels"]["BollardGreen_3x1"]["movementData"];
    steps[0]["isInteractable"] = true;
    steps[1]["isInteractable"] = false;
    // The hint solver's view of an obstacle kind and the skin's model must agree, otherwise a hint
    // could lead through something that blocks in play.
    store["products"][4]["ObstacleModels"]["Bollard_3x1"]["isBlocking"] = true;
  });
  // Removing any one icon would do, since the check is on the count: 7 icons become 6, and skin id
  // 7 reads the seventh.
  Edit("kinds.json", [](nlohmann::json& kinds) { kinds["movableObjects"][0]["icons"].erase(3); });
  ExpectErrors({"store.json: products[1].carModels: no model for car kind \"Bus2x3\"",
                "store.json: products[4].ObstacleModels.BollardGreen_3x1.movementData: at turn 0 it is up but a "
                "green bollard must be down",
                "store.json: products[4].ObstacleModels.Bollard_3x1.isBlocking: the hint solver treats this kind as "
                "never blocking, so its model must not block or move",
                "kinds.json: movableObjects[0].icons: has 6 icons but car skin id 7 needs icon 7"});
}

TEST_F(BrokenContent, TutorialErrors) {
  size_t added = 0;
  Edit("tutorials.json", [&added](nlohmann::json& tutorials) {
    // Taken before the new entry is appended, so it equals that entry's index in the expected
    // message.
    added = tutorials["tutorials"].size();
    tutorials["tutorials"][0]["steps"][0]["direction"] = 0;  // car 2 lies north-south
    tutorials["tutorials"][0]["steps"][1]["carId"] = 7;
    // The extra braces around the step make steps an array holding one object; without them the
    // object itself would become the value.
    tutorials["tutorials"].push_back({{"level", "levels/normal/level_404.json"}, {"steps", {{{"carId", 0}, {"direction", 1}}}}});
  });
  ExpectErrors({"tutorials.json: tutorials[0].steps[0].direction: car 2 lies north-south and cannot be swiped that way",
                "tutorials.json: tutorials[0].steps[1].carId: 7 is not a car of the level (it has 3)",
                "tutorials.json: tutorials[" + std::to_string(added) +
                    "].level: \"levels/normal/level_404.json\" is not a level of database.json"});
}

TEST(LevelFile, LoadsAgainstLoadedKinds) {
  ContentLoadResult loaded = ContentLoader::LoadAll(kAssets);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const LevelDatabase& kinds = loaded.Value()->levelDatabase;
  // The kinds belong to the content held by loaded, which therefore has to stay alive while levels
  // are loaded against them.
  Result<Level> level = ContentLoader::LoadLevelFile(kAssets / "levels/normal/level_007.json", kinds);
  ASSERT_TRUE(level.IsOk()) << level.ErrorMessage();
  EXPECT_EQ(level.Value().ObstaclesCount(), 4);

  // A single level file reports problems through one ErrorMessage string, so the test searches it
  // for a part instead of comparing a list of lines.
  Result<Level> broken = ContentLoader::LoadLevelFile(kFixtures / "level_several_errors.json", kinds);
  ASSERT_FALSE(broken.IsOk());
  EXPECT_NE(broken.ErrorMessage().find("level_several_errors.json: movableObjects[1].kind: unknown car kind \"Truck\""),
            std::string::npos)
      << broken.ErrorMessage();
  Result<Level> missing = ContentLoader::LoadLevelFile(kFixtures / "no_such_level.json", kinds);
  EXPECT_NE(missing.ErrorMessage().find("no_such_level.json: missing file"), std::string::npos);
}

}  // namespace
}  // namespace gridlot
