/*
 * Checks the English text table by itself, without starting the game: one test goes through its
 * shape and order, the other looks up a fixed list of terms. Both parse the file afresh through
 * ReadEnglish, so they share no state. The list is written out by hand, so a term newly shown by
 * the game is covered only once it is added there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gridlot {
namespace {

// ordered_json keeps the keys as they stand in the file; the plain json type sorts them, and the
// order check could then never fail. A missing or malformed file makes parse throw, which fails
// the calling test.
nlohmann::ordered_json ReadEnglish() {
  std::ifstream file(GRIDLOT_ASSETS_DIR "/localisation/en.json");
  return nlohmann::ordered_json::parse(file);
}

TEST(EnglishTextsTest, TheTableIsOneFlatObjectOfTextsSortedByTerm) {
  const nlohmann::ordered_json table = ReadEnglish();
  ASSERT_TRUE(table.is_object());
  std::string previous;
  for (const auto& [term, text] : table.items()) {
    EXPECT_TRUE(text.is_string()) << term;
    EXPECT_FALSE(text.get<std::string>().empty()) << term;
    // Compared byte by byte, so capitals come before small letters: "UI/Yes" stands before
    // "UI/move X".
    EXPECT_LT(previous, term) << "out of order";
    previous = term;
  }
}

TEST(EnglishTextsTest, EveryTermTheGameShowsHasAnEnglishText) {
  const std::vector<std::string> terms = {
      // Screens and play.
      "UI/CHALLENGE X", "UI/LEVEL X", "UI/move X", "UI/moves X", "UI/Free All Car", "UI/Combo",
      "UI/Failed to save the Ambulance!", "UI/Level failed!", "UI/I'm thinking",
      "UI/I surrender, it should take more than 3 swipes to free a car", "UI/You've got", "UI/Ok",
      "UI/Quit Game?", "UI/Yes", "UI/No", "UI/Require level X", "UI/move left X", "UI/moves left X",
      // Feature tutorials.
      "UI/Move Left Tutorial", "UI/Ambulance Tutorial", "UI/Time Tutorial", "UI/VIP Tutorial",
      // Mission rows: "UI/Mission2" and the mission kind's name.
      "UI/Mission2ClearNormal", "UI/Mission2ClearChallenge", "UI/Mission2CollectStar", "UI/Mission2FreeCar",
      "UI/Mission2FreeLongCar", "UI/Mission2BumbCar", "UI/Mission2BumbObstacle",
      // Notifications.
      "UI/Challenge Notification Title 1", "UI/Challenge Notification Description 1",
      "UI/Challenge Notification Title 2", "UI/Challenge Notification Description 2",
      "UI/Challenge Notification Title 3", "UI/Challenge Notification Description 3",
      "UI/Challenge Notification Title 4", "UI/Challenge Notification Description 4",
      // Captions of the layouts.
      "UI/Next", "UI/Continue", "UI/Give up", "UI/Level Complete!", "UI/Time's up!", "UI/Hit by a robot!",
      "UI/New challenge unlocked!",
      // Shown as they stand.
      "Moves:", "金币不足！  ",
  };
  const nlohmann::ordered_json table = ReadEnglish();
  for (const std::string& term : terms) EXPECT_TRUE(table.contains(term)) << term;
  // These two terms are their own text, the trailing spaces of the second included.
  EXPECT_EQ(table["Moves:"], "Moves:");
  EXPECT_EQ(table["金币不足！  "], "金币不足！  ");
}

}  // namespace
}  // namespace gridlot
