/*
 * Checks the content types on values built by hand, without loading any files: each test fills a
 * catalogue, item, kind or skin and reads it back through its lookups. A lookup that finds nothing
 * is expected to give 0, an empty string or null, not an error. The last test goes through the
 * shared Localisation instance and clears it afterwards, so its term does not reach other tests.
 */
#include <gtest/gtest.h>

#include "content/car_skin_product.h"
#include "content/game_information.h"
#include "content/movable_object.h"
#include "platform/services/localisation.h"

namespace gridlot {
namespace {

TEST(GameInformation, DefaultsOfTheCatalogue) {
  GameInformation catalogue;
  EXPECT_EQ(GameInformation::GAME_REWARD_COUNT, 5);
  EXPECT_EQ(catalogue.maxHeart, 5);
  EXPECT_EQ(catalogue.timeFor1Heart, 1800);
  EXPECT_EQ(catalogue.challengeGoldRewardPerLevel, 50);
  EXPECT_EQ(catalogue.skinPrices, (std::vector<int>{300, 400, 500, 700, 900, 1100, 1400, 1700, 2000, 2500, 3000}));
  EXPECT_EQ(catalogue.skinPieceUnlockPrices,
            (std::vector<int>{100, 300, 500, 700, 900, 1100, 1400, 1700, 2000, 2500, 3000}));
  EXPECT_TRUE(catalogue.helpItemInfos.empty());
  EXPECT_TRUE(catalogue.chestStarCounts.empty());
}

TEST(GameInformation, ChestThresholdRepeatsItsLastEntry) {
  GameInformation catalogue;
  EXPECT_EQ(catalogue.ChestStarCount(0), 0);  // no table
  // The last index is 2, so 3 and 40 both read the last entry, 30.
  catalogue.chestStarCounts = {10, 20, 30};
  EXPECT_EQ(catalogue.ChestStarCount(0), 10);
  EXPECT_EQ(catalogue.ChestStarCount(1), 20);
  EXPECT_EQ(catalogue.ChestStarCount(3), 30);
  EXPECT_EQ(catalogue.ChestStarCount(40), 30);
}

TEST(ItemData, FindsTheFirstInfoOfItsTypeAndKeepsIt) {
  GameInformation catalogue;
  // Two infos share the CarPiece type and the earlier one must win, so the order of this list
  // decides the icon.
  catalogue.itemInfos = {{ItemType::CarPiece, "piece-a", "", ""}, {ItemType::Gold, "coin", "", ""},
                         {ItemType::CarPiece, "piece-b", "", ""}};
  ItemData piece(ItemType::CarPiece, 1);
  ASSERT_NE(piece.Info(catalogue), nullptr);
  EXPECT_EQ(piece.Info(catalogue)->icon, "piece-a");
  EXPECT_EQ(ItemData(ItemType::Gold, 50).Info(catalogue)->icon, "coin");
  EXPECT_EQ(ItemData(ItemType::Gold, 1).Info(GameInformation()), nullptr);
}

TEST(MovableObject, IconAndModelFollowTheSelectedSkin) {
  MovableObject kind;
  kind.index = 2;
  kind.icons = {"first", "second"};
  // Skin ids count from 1: id 1 reads icons[0] and id 2 reads icons[1], so 0 and 3 both fall
  // outside the list.
  EXPECT_EQ(kind.Icon(1), "first");
  EXPECT_EQ(kind.Icon(2), "second");
  EXPECT_EQ(kind.Icon(3), "");
  EXPECT_EQ(kind.Icon(0), "");

  CarSkinProduct skin;
  CarModel bus;
  bus.name = "Test/Bus";
  // A kind finds its model at the slot equal to its index, here 2, so two empty slots come first.
  skin.SetCarModels({std::nullopt, std::nullopt, bus});
  ASSERT_NE(kind.ModelTemplate(skin), nullptr);
  EXPECT_EQ(kind.ModelTemplate(skin)->name, "Test/Bus");
  EXPECT_EQ(skin.GetMovableObject(0), nullptr);  // empty slot
  EXPECT_EQ(skin.GetMovableObject(3), nullptr);  // beyond the array
  EXPECT_EQ(skin.GetMovableObject(-1), nullptr);
}

TEST(MovableObject, NameIsTheLocalisedTerm) {
  Localisation::Instance().Set("Car/VIP Car", "VIP car");
  MovableObject kind;
  kind.nameTerm = "Car/VIP Car";
  EXPECT_EQ(kind.Name(), "VIP car");
  Localisation::Instance().Clear();
}

}  // namespace
}  // namespace gridlot
