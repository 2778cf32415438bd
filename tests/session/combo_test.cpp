// Combo and stars: the chain of cars reaching the road within the combo bar's time, and the
// cars a VIP win sweeps off the lot.
#include <gtest/gtest.h>

#include <vector>

#include "content/content.h"
#include "content/game_information.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "session/ui_touch_handler.h"
#include "session_fixture.h"
#include "ui/popup_win_controller.h"

namespace gridlot {
namespace {

// Four cars side by side with a clear way north.
const Vector2Int kCars[] = {{0, 5}, {2, 5}, {4, 5}, {6, 5}};

// The cars stand in columns 0, 2, 4 and 6, so none blocks another and a test can send them off in
// any order and at any time.
Level FourCars() {
  LevelBuilder builder({8, 8});
  for (Vector2Int cell : kCars) builder.Car("Car1x2", cell, 0);
  return builder.Build();
}

// Swipes the car north and returns the stars it earned when it reached the road.
int StarsOf(SessionGame& session, Vector2Int car) {
  // Measures the difference in the star counter, so earlier cars do not matter. It returns in the
  // frame in which the car reaches the road, which is when its combo bar starts, so a caller's
  // wait is counted from there. EXPECT is used because ASSERT cannot leave a function that returns
  // a value.
  const int before = session.controller().counters.star;
  EXPECT_TRUE(session.game.Swipe(car, Direction::up));
  EXPECT_TRUE(session.game.RunUntil(
      [&] {
        // The car may already be gone from the lot, in which case there is no controller to ask
        // and it counts as arrived.
        const MovableController* moving = session.game.Car(car);
        return !moving || moving->IsFinishing;
      },
      5));
  return session.controller().counters.star - before;
}

// Each entry of comboTimes is the bar's time at one combo level, and the number of entries caps
// the stars. With {3, 2, 2} a fourth quick car still earns 3. With {1, 5} the second car's bar
// lasts 5 s, so a wait of 2 s keeps the chain and the third car earns 2; with the first entry's 1
// s it would have fallen back to 1.
TEST(Combo, CarsReachingTheRoadWithinTheBarEarnOneStarMoreEach) {
  struct Case {
    const char* name;
    std::vector<int> comboTimes;
    std::vector<double> waitBefore;  // seconds before each car's swipe
    std::vector<int> stars;          // what each car earns
  } cases[] = {
      {"three quick cars, then one after the bar ran out", {3, 2, 2}, {0, 0, 0, 2.5}, {1, 2, 3, 1}},
      {"a fourth quick car stays at the top of the chain", {3, 2, 2}, {0, 0, 0, 0}, {1, 2, 3, 3}},
      {"the second car after the first bar (3 s) ran out", {3, 2, 2}, {0, 3.2}, {1, 1}},
      {"the bar's time is read at the combo level", {1, 5}, {0, 0, 2.0}, {1, 2, 2}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SessionGame session;
    session.Play(FourCars());
    // A copy, so the loaded content keeps its own times. The played content holds only a pointer
    // to it, so the copy has to live for as long as the cars are driven.
    GameInformation catalogue = session.game.content().gameInformation;
    catalogue.comboTimes = test.comboTimes;
    GamePlayContent played = session.controller().content();
    played.gameInformation = &catalogue;
    session.controller().SetContent(played);
    std::vector<int> earned;
    // The rows differ in length: the third sends two cars, the fourth three. waitBefore needs an
    // entry for each car listed in stars.
    for (size_t car = 0; car < test.stars.size(); ++car) {
      session.game.Advance(test.waitBefore[car]);
      earned.push_back(StarsOf(session, kCars[car]));
    }
    EXPECT_EQ(earned, test.stars);
    int total = 0;
    for (int stars : test.stars) total += stars;
    EXPECT_EQ(session.controller().counters.star, total);
    EXPECT_EQ(session.game.MissionValue(MissionType::CollectStar), total) << "the stars count for the missions";
  }
}

TEST_F(SessionTest, TheComboTextAndBarFollowTheChain) {
  Play(FourCars());
  EXPECT_EQ(controller().screens().txtCombo->text, "");
  StarsOf(session, kCars[0]);
  StarsOf(session, kCars[1]);
  EXPECT_EQ(controller().counters.currentCombo, 2);
  // Well inside the second car's bar of 2 s, so the chain is still alive when the text is read.
  game.Advance(0.7);  // past the combo text's pop
  EXPECT_EQ(controller().screens().txtCombo->text, "Combo x2");
  EXPECT_GT(controller().screens().comboBar->value(), 0.0f);
  game.Advance(3.0);  // the second car's bar (2 s) has run out
  EXPECT_EQ(controller().counters.currentCombo, 0);
  EXPECT_EQ(controller().screens().txtCombo->text, "");
  EXPECT_FLOAT_EQ(controller().screens().comboBar->value(), 0.0f);
  // The end of the chain clears the combo only; the 1 + 2 stars stay earned.
  EXPECT_EQ(controller().screens().starText->text, "3");
}

// Follows one chain through the win: the VIP car earns 1, the late first car 2, and the two swept
// cars 3 and 4.
TEST_F(SessionTest, AVipWinSweepsTheOtherCarsOffWithTheirCombo) {
  // A starts far from the road, the VIP car close to it; C and D stand on the lot.
  const Vector2Int first{0, 9}, vip{2, 1}, standingC{4, 6}, standingD{6, 6};
  Play(LevelBuilder({8, 12})
           .Car("Car1x2", first, 0)
           .Car("VIP1x2", vip, 0)
           .Car("Car1x2", standingC, 0)
           .Car("Car1x2", standingD, 0)
           .Build());
  // The expected stars rest on this list: with four entries the chain can climb to 4, with three
  // it would stop at 3.
  ASSERT_EQ(game.content().gameInformation.comboTimes, (std::vector<int>{3, 2, 2, 2}));
  // The far car is sent first but has eight more rows to drive, so the VIP car gets to the road
  // before it and the level is won with a car still under way.
  ASSERT_TRUE(game.Swipe(first, Direction::up));
  ASSERT_TRUE(game.Swipe(vip, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return controller().counters.isGameEnded; }, 5));
  EXPECT_FALSE(game.Car(first)->IsFinishing) << "won the moment the VIP car reached the road";
  EXPECT_FALSE(UITouchHandler::Enabled);
  ASSERT_EQ(Events("game_end").size(), 1u);
  EXPECT_EQ(Parameter(Events("game_end")[0], "win"), "True");
  const double won = game.GameTime();
  ASSERT_TRUE(game.RunUntil([&] { return game.Car(first)->IsFinishing; }, 3));
  EXPECT_EQ(controller().counters.star, 1 + 2) << "a car reaching the road after the win still adds to the chain";

  // Runs to 0.05 s before the sweep, counted from the moment of the win: the time already spent
  // since then is taken off.
  game.Advance(won + GameController::kVipSweepDelaySeconds - 0.05 - game.GameTime());
  const MovableController* leaving = game.Car(first);
  ASSERT_TRUE(leaving && leaving->IsFinishing) << "the first car is on its way out when the sweep starts";
  ASSERT_TRUE(game.RunUntil([] { return LevelObjectsSpawner::IsMovablesEmpty(); }, 5)) << "the sweep hides them all";
  EXPECT_EQ(services.feedback.Count(SessionSound::Finish), 2) << "only the cars that were not leaving";
  // 10 in all. The swept cars are counted by the same chain and not paid a flat star each.
  EXPECT_EQ(controller().counters.star, 1 + 2 + 3 + 4) << "the swept cars go on with the chain";
  // Cars reaching the road after the win must not end the game a second time.
  EXPECT_EQ(Events("game_end").size(), 1u);
  PopupWinController* popup = screens().win;
  EXPECT_FALSE(popup->IsShowing());
  ASSERT_TRUE(game.RunUntil([&] { return popup->IsShowing(); }, 1.5)) << "a second after the last car is hidden";
}

}  // namespace
}  // namespace gridlot
