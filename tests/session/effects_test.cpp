// The flying icons, the confetti and the dark mode of a level.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "field/moving_spot_light_controller.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "session/flying_icons.h"
#include "ui/item_fly_effect_controller.h"
#include "session/level_controller.h"
#include "session_fixture.h"

namespace gridlot {
namespace {

// The step from 10 to 11 is the edge: 10 stars fly as 10 icons, 11 as 40. Coins follow a slower
// scale of their own, where 12 coins still make 10 icons and 300 make 30, while 11 items give the
// same 40 as 11 stars.
TEST(FlyingIcons, TenOrFewerFlyOneEachAndMoreAreScaled) {
  struct Case {
    FlyingIconKind kind;
    int count, icons;
  } cases[] = {
      {FlyingIconKind::Star, 1, 1},   {FlyingIconKind::Star, 10, 10}, {FlyingIconKind::Star, 11, 40},
      {FlyingIconKind::Star, 15, 45}, {FlyingIconKind::Star, 30, 60}, {FlyingIconKind::Coin, 10, 10},
      {FlyingIconKind::Coin, 50, 16}, {FlyingIconKind::Coin, 12, 10}, {FlyingIconKind::Coin, 300, 30},
      {FlyingIconKind::Item, 2, 2},   {FlyingIconKind::Item, 11, 40},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(FlyingIcons::IconCount(test.kind, test.count), test.icons) << int(test.kind) << " x" << test.count;
  }
}

TEST(FlyingIcons, ThePathStaysWithinItsSpreads) {
  // A fixed seed repeats the same draws in every run, so a failure can be reproduced.
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  const auto random01 = [&] { return uniform(generator); };
  const Vector2 from{100, 200}, to{900, 1700};
  for (int draw = 0; draw < 200; ++draw) {
    // Stars: start within a = min((count − 1) × 0.1, 0.5) / 50 units (100 pixels per 1/50).
    const auto star = FlyingIcons::Path(FlyingIconKind::Star, 6, from, to, {0, 0, 0}, random01);
    // For 6 stars a is min(5 × 0.1, 0.5) = 0.5, which is 50 pixels to either side. The extra 1e-3
    // takes up float rounding.
    EXPECT_LE(std::fabs(star[0].x - from.x), 50.0f + 1e-3f);
    // Index 0 is the start of the path and index 3 its end; stars land within a narrower band than
    // they leave from.
    EXPECT_LE(std::fabs(star[3].x - to.x), 15.0f + 1e-3f);
    EXPECT_FLOAT_EQ(star[1].y, star[0].y) << "the first control point moves sideways only";
    // Items: start within 100 b pixels, b = min((count − 1) × 0.1, 1).
    const auto item = FlyingIcons::Path(FlyingIconKind::Item, 3, from, to, {0, 0, 0}, random01);
    // For 3 items b is min(2 × 0.1, 1) = 0.2, so the start may be off by 20 pixels on each axis.
    EXPECT_LE(std::fabs(item[0].x - from.x), 20.0f + 1e-3f);
    EXPECT_LE(std::fabs(item[0].y - from.y), 20.0f + 1e-3f);
    EXPECT_LE(std::fabs(item[3].y - to.y), 20.0f + 1e-3f);
  }
  const std::array<Vector2, 4> line{Vector2{10, 0}, Vector2{20, 0}, Vector2{30, 0}, Vector2{40, 0}};
  // The first argument is the starting point in front of the four others, so the line is 40 long
  // and half of it ends at 20.
  EXPECT_EQ(FlyingIcons::AlongPolyline({0, 0}, line, 0.5f), (Vector2{20, 0})) << "even speed along the path";
}

TEST_F(SessionTest, StarsFlyIntoTheCounterOneIconAFrameAndFinishOnce) {
  Play(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Build());
  RectTransform* canvas = controller().screens().theCanvas.get();
  // Counts by object name, since the canvas has other children too; each match adds one.
  const auto icons = [canvas] {
    int count = 0;
    for (Transform* child : canvas->transform()->children()) count += child->gameObject()->name == "FlyingIcon";
    return count;
  };
  // Icons whose glow is on, of those in flight.
  const auto glowing = [canvas] {
    int count = 0;
    for (Transform* child : canvas->transform()->children()) {
      // Other children of the canvas have no such component, and an icon may have no glow object,
      // so both pointers are checked before use.
      const ItemFlyEffectController* icon = child->gameObject()->GetComponent<ItemFlyEffectController>();
      count += icon && icon->uiEffect && icon->uiEffect->activeSelf();
    }
    return count;
  };
  int finished = 0;
  // Four icons with no delay: one leaves in the call itself and one in each frame after it, hence
  // 3 after two frames. The callback belongs to the whole flight and runs once, not once per icon.
  controller().ShowEffectStarFlying(4, {540, 900}, {0.7f, 0.7f, 0.7f}, 0, [&] { ++finished; });
  EXPECT_EQ(icons(), 1) << "the first icon leaves at once";
  EXPECT_EQ(glowing(), 0) << "stars fly plain";
  game.Frame();
  game.Frame();
  EXPECT_EQ(icons(), 3);
  game.Advance(1.0);
  EXPECT_EQ(icons(), 0) << "each icon goes when it lands";
  EXPECT_EQ(finished, 1);
  controller().ShowEffectItemFlying(HelpItemType::Hint, 2, {540, 900}, {0, 0, 0}, 0.2f, [&] { ++finished; });
  game.Advance(0.1);
  EXPECT_EQ(icons(), 0) << "the delay comes first";
  // 0.25 s in total: just past the 0.2 s delay, with enough frames for both icons to leave and too
  // little time for them to land.
  game.Advance(0.15);
  EXPECT_EQ(icons(), 2);
  EXPECT_EQ(glowing(), 2) << "power-up items fly with their glow";
  game.Advance(1.5);
  // The counter is shared by both flights, so 2 means one call from each.
  EXPECT_EQ(finished, 2);
}

TEST_F(SessionTest, AWinShowsTheConfettiForThreeSeconds) {
  Play(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Build());
  GameObject* confetti = controller().screens().confettiCanvas.get();
  EXPECT_FALSE(confetti->activeSelf());
  ASSERT_TRUE(SwipeAndSettle({2, 5}, Direction::up));
  ASSERT_TRUE(controller().counters.isGameEnded);
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_EQ(services.feedback.Count(SessionSound::Fireworks), 1);
  // The tenth of a second on top makes sure the frame that switches the confetti off has run.
  game.Advance(GameController::kConfettiSeconds + 0.1);
  EXPECT_FALSE(confetti->activeSelf());
}

TEST_F(SessionTest, ADarkLevelDimsTheLotAtTheFirstTouchAndClearsItWhenItEnds) {
  Level level = LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Car("Car1x2", {4, 5}, 0).Build();
  // Set on the finished level, before Boot hands it to the game.
  level.darkMode = true;
  // Boot stops at the home screen, where Play would go straight into the level; the test needs to
  // see the light before the first touch.
  Boot(level);
  MovingSpotLightController* light = controller().screens().spotLight.get();
  ASSERT_NE(light, nullptr);
  EXPECT_FALSE(light->gameObject()->activeSelf()) << "the home screen is lit";
  ASSERT_TRUE(game.play().StartPlay());
  EXPECT_TRUE(light->gameObject()->activeSelf());
  game.Advance(0.8);
  EXPECT_FLOAT_EQ(light->ColorAlpha(), 1.0f) << "faded in over 0.7 s";
  // Skipping clears the level without a win, so the light has to fade on this way out too.
  controller().SkipLevel();
  // Shorter than a full fade, so the alpha is caught on its way down.
  game.Advance(0.3);
  EXPECT_LT(light->ColorAlpha(), 1.0f) << "fading out as the level is cleared";
  // Waits until the old level is finished and touches are accepted again, so the next reading
  // belongs to the new level's fade.
  ASSERT_TRUE(game.RunUntil([] { return !LevelController::isFinishingLevel && UITouchHandler::Enabled; }, 10));
  game.Advance(0.8);
  EXPECT_FLOAT_EQ(light->ColorAlpha(), 1.0f) << "the next dark level dims again";
}

}  // namespace
}  // namespace gridlot
