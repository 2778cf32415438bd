/*
 * Checks how a canvas derives its scale from the screen and how rectangles follow from anchors,
 * pivot, position and size. The scaler turns screen pixels into canvas units against a reference
 * of 1080 x 1920; rectangles are worked out in those units and multiplied by the factor for the
 * screen. Expected values are written as plain numbers or short formulas, so a change in the
 * layout rules shows up as a shifted edge. The y axis points up, and a Rect's x and y name its
 * lower left corner.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {
namespace {

// Allows 0.01 units of rounding. EXPECT rather than ASSERT reports all four values of a wrong
// rectangle, each labelled with what.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST(CanvasScalerTest, MatchesTheScreensShape) {
  struct Case {
    Vector2 screen;
    float factor;
    Vector2 canvas;
  } cases[] = {
      {{540, 960}, 0.5f, {1080, 1920}},          // same shape, half size
      {{1280, 720}, 0.375f, {3413.333f, 1920}},   // landscape window: the height fits
      {{1080, 2400}, 1.0f, {1080, 2400}},         // taller phone: the width fits, more height
      {{1440, 1920}, 1.0f, {1440, 1920}},         // wider tablet: the height fits, more width
  };
  Engine engine;
  // The factor is the smaller of width / 1080 and height / 1920, so the reference area always
  // fits. For 1280 x 720 these are 1.185 and 0.375: 0.375 wins, and the canvas becomes 1280 /
  // 0.375 = 3413.33 wide.
  for (const Case& c : cases) {
    Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0, c.screen);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(canvas->canvasSize().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(canvas->canvasSize().y, c.canvas.y, 0.01f);
  }
}

TEST(CanvasScalerTest, ACanvasFollowsTheEngineScreenUnlessGivenItsOwnSize) {
  Engine engine;
  Screen::SetSize(1280, 720);
  Canvas* canvas = UiBuilder::MakeCanvas("Canvas");
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.375f);
  // No frame runs between the resize and the check, so the new factor must be available at once.
  Screen::SetSize(540, 960);  // the window was resized
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  // A size of its own takes precedence over the engine's screen until it is cleared; then the 540
  // x 960 from before counts again.
  canvas->SetScreenSize({1080, 1920});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  canvas->ClearScreenSize();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  Screen::ResetToHeadless();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST(CanvasScalerTest, OtherMatchModesAndAnUnscaledCanvas) {
  Engine engine;
  Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0, {1280, 720});
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  // Shrink takes the larger of the two fits, 1.185 instead of 0.375, so part of the reference area
  // may fall outside the screen.
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1080.0f, 1e-5f);
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0.5f;  // geometric mean of the two fits
  // 1.185 x 0.375 is 0.444, whose square root is 0.667.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f)), 1e-5f);
  GameObject::Destroy(scaler);
  // The destroyed scaler is gone only after a tick. Without one, a canvas unit is a screen pixel.
  engine.Tick(0.016f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_EQ(canvas->canvasSize(), (Vector2{1280, 720}));
}

// Each placement is checked on both screens; the canvas is always 1920 high, W wide.
TEST(RectTransformTest, RectanglesFromAnchorsPivotAndSizeUnderAScaledCanvas) {
  // The position places the pivot relative to the anchor, and the size is added to the span
  // between the anchors. "centre, moved" has its pivot at (W / 2 + 30, 900), so its corner is at
  // (W / 2 - 70, 850). "stretched with margins" spans the whole canvas, so -100 and -200 leave W -
  // 100 by 1720.
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    // A function of the canvas width, because W is 1080 on the first screen and 3413.33 on the
    // second.
    std::function<Rect(float W)> expected;
  } cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       [](float W) { return Rect{W / 2 - 100, 910, 200, 100}; }},
      {"centre, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -60}, {200, 100},
       [](float W) { return Rect{W / 2 - 70, 850, 200, 100}; }},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, [](float) { return Rect{20, 1840, 100, 50}; }},
      {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100},
       [](float W) { return Rect{W - 110, 10, 100, 100}; }},
      {"pivot away from the anchor", {0, 0}, {0, 0}, {1, 1}, {300, 300}, {100, 100},
       [](float) { return Rect{200, 200, 100, 100}; }},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200},
       [](float W) { return Rect{50, 100, W - 100, 1720}; }},
      {"top bar across the width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150},
       [](float W) { return Rect{0, 1770, W, 150}; }},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, [](float W) { return Rect{0, 0, W / 2, 1920}; }},
  };
  for (Vector2 screen : {Vector2{540, 960}, Vector2{1280, 720}}) {
    Engine engine;
    Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0, screen);
    float width = canvas->canvasSize().x;
    float factor = canvas->scaleFactor();
    for (const Case& c : cases) {
      // The anchor, position and size passed here are placeholders; the lines below overwrite them
      // before a rectangle is read.
      RectTransform* rect = UiBuilder(canvas).MakeRect(c.name, Anchor::Centre, {0, 0}, {0, 0});
      rect->SetAnchors(c.anchorMin, c.anchorMax);
      rect->pivot = c.pivot;
      rect->anchoredPosition = c.position;
      rect->sizeDelta = c.size;
      std::string what = std::string(c.name) + " on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
      Rect expected = c.expected(width);
      ExpectRect(rect->CanvasRect(), expected, what);
      // The screen rectangle is the canvas rectangle times the factor, corner and size alike.
      ExpectRect(rect->ScreenRect(), {expected.x * factor, expected.y * factor, expected.width * factor, expected.height * factor},
                 what + " (screen)");
    }
  }
}

TEST(RectTransformTest, ScaleOfAParentShrinksItsChildrenAboutItsPivot) {
  Engine engine;
  Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0, {540, 960});
  RectTransform* parent = UiBuilder(canvas).MakeRect("Panel", Anchor::Centre, {0, 0}, {400, 400});
  RectTransform* child = UiBuilder(parent).MakeRect("Corner", Anchor::TopRight, {0, 0}, {100, 100});
  // The parent covers 340..740 by 760..1160 around the canvas centre, so a 100 x 100 child in its
  // top right corner starts at (640, 1060).
  ExpectRect(child->CanvasRect(), {640, 1060, 100, 100}, "unscaled");
  parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(parent->CanvasRect(), {440, 860, 200, 200}, "scaled parent");
  // The child's corner was 100 right of and 100 above the parent's pivot (540, 960). Half of that
  // puts it at (590, 1010), and its size is halved as well.
  ExpectRect(child->CanvasRect(), {590, 1010, 50, 50}, "child of a scaled parent");
  // A popup opening from a sliver: the vertical scale alone.
  parent->transform()->SetLocalScale({1, 0.01f, 1});
  // 400 x 0.01 leaves a height of 4, spread evenly around 960, while the width stays whole.
  ExpectRect(parent->CanvasRect(), {340, 958, 400, 4}, "vertical sliver");
  // A pressed button's feedback scale multiplies the transform's.
  parent->transform()->SetLocalScale({1, 1, 1});
  parent->feedbackScale = 0.95f;
  // 400 x 0.95 = 380, so each edge moves in by 10.
  ExpectRect(parent->CanvasRect(), {350, 770, 380, 380}, "feedback scale");
  // Measured from the pivot, which is in the middle here, hence the corner at -200.
  EXPECT_EQ(parent->rect(), (Rect{-200, -200, 400, 400}));  // local rect ignores scale
}

TEST(RectTransformTest, OffsetsAndCanvasPositionsRoundTrip) {
  Engine engine;
  Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0, {540, 960});
  RectTransform* panel = UiBuilder(canvas).MakeRect("SafeArea", Anchor::Stretch, {0, 0}, {0, 0});
  panel->SetOffsetMin({0, 80});     // lower edge 80 up
  panel->SetOffsetMax({0, -120});   // upper edge 120 down
  // The lower edge is at 80 and the upper at 1920 - 120 = 1800, which leaves a height of 1720.
  ExpectRect(panel->CanvasRect(), {0, 80, 1080, 1720}, "safe area offsets");
  EXPECT_EQ(panel->offsetMin(), (Vector2{0, 80}));
  EXPECT_EQ(panel->offsetMax(), (Vector2{0, -120}));

  RectTransform* inner = UiBuilder(panel).MakeRect("Icon", Anchor::BottomLeft, {10, 10}, {50, 50});
  panel->transform()->SetLocalScale({2, 2, 1});
  // The setter has to undo the panel's scale of 2 and its offset to find the local position;
  // reading the position back checks both directions against each other.
  inner->SetCanvasPosition({700, 1500});
  EXPECT_NEAR(inner->CanvasPosition().x, 700, 0.01f);
  EXPECT_NEAR(inner->CanvasPosition().y, 1500, 0.01f);
  inner->SetSize({80, 40});
  // 80 x 40 local units appear doubled on the canvas. The pivot is the lower left corner, so that
  // corner stays at (700, 1500) and the icon grows up and to the right.
  ExpectRect(inner->CanvasRect(), {700, 1500, 160, 80}, "resized, pivot kept (parent scale 2)");
}

}  // namespace
}  // namespace gridlot
