#include <gtest/gtest.h>

#include "field/movable_controller.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

TEST(ExitRoute, CarLeavingNorthOnASixByEightLot) {
  GameHarness game;
  game.Play(game.LoadFixture("field/north_exit_6x8.json"));
  ASSERT_TRUE(game.Swipe({2, 5}, Direction::up));
  game.RunUntilQuiet();
  EXPECT_EQ(game.FreedCount(), 1);
  EXPECT_FALSE(game.CarCell({2, 5}).has_value());
}

}  // namespace
}  // namespace gridlot
