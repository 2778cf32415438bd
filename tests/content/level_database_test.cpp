/*
 * Checks how a level database picks a level list, looks up kinds, computes challenge gates and
 * writes its CSV reports. Each fixture test gets a fresh database built from the in-code kind
 * catalogue, with short lists of named levels whose limits reappear in the expected report text.
 * The unlock step is read through a shared static value source, which a test replaces with lambdas
 * and the fixture's destructor clears.
 */
#include "content/level_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/remote_value_source.h"
#include "content/test_kinds.h"
#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

// A database whose levels are told apart by their names; `levels1` and `levels2` are shorter.
class LevelDatabaseTest : public testing::Test {
 protected:
  LevelDatabaseTest() : database_(testing_support::MakeTestKinds()) {
    // The lists hold raw pointers while `ownedLevels` holds the owners, so the pointer is taken
    // before the unique_ptr is moved. The Level stays at its heap address when either vector
    // grows.
    auto add = [&](std::vector<const Level*>& list, const std::string& name, int maximum_move, int ambulance_move,
                   bool vip) {
      auto level = std::make_unique<Level>();
      level->name = name;
      level->maximumMove = maximum_move;
      level->maximumAmbulanceMove = ambulance_move;
      level->movableObjects.push_back(
          {database_.FindMovableObject(vip ? "VIP1x2" : "Car1x2"), {0, 0}, 0});
      list.push_back(level.get());
      database_.ownedLevels.push_back(std::move(level));
    };
    add(database_.levels, "a", 9999, 9999, false);
    add(database_.levels, "b", 30, 12, true);
    add(database_.levels, "c", 99, 9999, false);
    add(database_.levels1, "one", 9999, 9999, false);
    add(database_.levels2, "two", 9999, 9999, false);
    add(database_.levels2, "two-b", 9999, 9999, false);
    add(database_.challenges, "challenge", 15, 9999, true);
  }
  // Runs even when an ASSERT ends a test early, so a lambda installed there does not answer for a
  // later test.
  ~LevelDatabaseTest() override { RemoteValues::SetSource(nullptr); }

  LevelDatabase database_;
};

TEST_F(LevelDatabaseTest, LevelTypeSelectsTheNormalList) {
  // Type 0 selects `levels` and 1 selects `levels1`; 2 selects `levels2`, and so do the unknown
  // types 7 and -1.
  struct {
    int level_type;
    int count;
    const char* first;
  } cases[] = {{0, 3, "a"}, {1, 1, "one"}, {2, 2, "two"}, {7, 2, "two"}, {-1, 2, "two"}};
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.level_type);
    database_.levelType = test_case.level_type;
    EXPECT_EQ(database_.LevelsCount(), test_case.count);
    ASSERT_NE(database_.GetLevel(0), nullptr);
    EXPECT_EQ(database_.GetLevel(0)->name, test_case.first);
    // The count is the first index past the end: for type 0 that is GetLevel(3), which must be
    // null.
    EXPECT_EQ(database_.GetLevel(test_case.count), nullptr);
    EXPECT_EQ(database_.GetLevel(-1), nullptr);
  }
}

TEST_F(LevelDatabaseTest, ModesPickTheirLists) {
  // The level type only steers normal mode; challenge mode keeps its own list whatever the type.
  database_.levelType = 1;
  EXPECT_EQ(database_.LevelsOfMode(GameMode::NormalLevel).front()->name, "one");
  EXPECT_EQ(database_.LevelsOfMode(GameMode::Challenge).front()->name, "challenge");
  EXPECT_TRUE(database_.LevelsOfMode(GameMode::ChallengeEasy).empty());
  // Equal addresses show that the member itself is returned by reference, not a copy.
  EXPECT_EQ(&database_.GetChallenges(), &database_.challenges);
}

TEST_F(LevelDatabaseTest, KindCataloguesAnswerNoneOutsideTheirRange) {
  EXPECT_EQ(database_.MovableObjectsCount(), 5);
  EXPECT_EQ(database_.GetMovableObject(4)->name, "Ambulance1x2");
  EXPECT_EQ(database_.GetMovableObject(5), nullptr);
  EXPECT_EQ(database_.GetMovableObject(-1), nullptr);
  EXPECT_EQ(database_.GetObstacle(0)->name, "Cone1x1");
  EXPECT_EQ(database_.GetObstacle(database_.ObstaclesCount()), nullptr);
  EXPECT_EQ(database_.GetObstacle(-1), nullptr);
  EXPECT_EQ(database_.ObstacleKindPosition(database_.FindObstacle("Robot1x1")), 3);
  EXPECT_EQ(database_.FindMovableObjectByIndex(2)->name, "Bus2x3");
  EXPECT_EQ(database_.FindMovableObjectByIndex(9), nullptr);
}

TEST(LevelRequiredForChallenge, FiveChallengesPerStep) {
  // The expected values follow (index / 5 + 1) * unlock in integer division: index 4 gives 10,
  // index 5 gives 20, and index 7 with a step of 3 gives 2 * 3 = 6.
  struct {
    int index, unlock, required;
  } cases[] = {{0, 10, 10}, {4, 10, 10}, {5, 10, 20}, {9, 10, 20}, {10, 10, 30}, {7, 3, 6}};
  for (const auto& test_case : cases)
    EXPECT_EQ(LevelDatabase::levelRequiredForChallengeAtIndex(test_case.index, test_case.unlock), test_case.required)
        << test_case.index << ", " << test_case.unlock;
}

TEST_F(LevelDatabaseTest, UnlockStepComesFromTheRemoteSource) {
  EXPECT_EQ(database_.getLevelUnlockChallenge(), 10);  // built-in default
  RemoteValues::SetSource([](std::string_view key) -> std::optional<std::string> {
    if (key == "LevelUnlockChallenge") return "25";
    return std::nullopt;
  });
  EXPECT_EQ(database_.getLevelUnlockChallenge(), 25);
  // A value that is not a decimal integer must not turn every gate into nonsense.
  for (const char* bad : {"abc", "", "12x", "3.5"}) {
    // "12x" and "3.5" begin with digits, so a parse that stopped at the first odd character would
    // give 12 or 3 instead of the default 10.
    RemoteValues::SetSource([bad](std::string_view) -> std::optional<std::string> { return std::string(bad); });
    EXPECT_EQ(database_.getLevelUnlockChallenge(), 10) << '"' << bad << '"';
  }
  RemoteValues::SetSource([](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_EQ(database_.getLevelUnlockChallenge(), 10);  // key absent: default
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(LevelDatabaseTest, AuthoringReportsWriteTheCsvFiles) {
  testing_support::TemporaryFolder folder;
  ASSERT_TRUE(database_.PrintLevels(folder.Path()).IsOk());
  ASSERT_TRUE(database_.PrintChallenge(folder.Path()).IsOk());
  ASSERT_TRUE(database_.PrintChallengeEasy(folder.Path()).IsOk());
  // Rows are numbered from 1 by place in the list, 9999 is printed as it stands, and no line break
  // follows the last row.
  EXPECT_EQ(ReadFile(folder.Path() / "LevelInfo.csv"),
            "Level,Move left,Ambulance Move,Have Vip\n1,9999,9999,False\n2,30,12,True\n3,99,9999,False");
  EXPECT_EQ(ReadFile(folder.Path() / "ChallengeInfo.csv"),
            "Level,Move left,Ambulance Move,Have Vip\n1,15,9999,True");
  // The list is empty, so the heading stands alone.
  EXPECT_EQ(ReadFile(folder.Path() / "ChallengeEasyInfo.csv"), "Level,Move left,Ambulance Move,Have Vip");

  // The parent folders do not exist and are not created; the failure comes back as a Status that
  // names the report.
  Status missing = database_.PrintLevels(folder.Path() / "no" / "such" / "folder");
  EXPECT_FALSE(missing.IsOk());
  EXPECT_NE(missing.ErrorMessage().find("LevelInfo.csv"), std::string::npos) << missing.ErrorMessage();
}

}  // namespace
}  // namespace gridlot
