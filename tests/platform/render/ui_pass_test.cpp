// The interface pass in pixels: captions in their colour inside their rectangle, CJK through the
// fallback font (not boxes), sprite colours, canvas group alpha, clips, radial fills, alignment
// and best fit, alpha kept true in captures, the HUD's caption over the field, and a steady HUD
// that rasterises nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_pass.h"
#include "platform/ui/canvas.h"
#include "platform/services/log.h"
#include "scenes/preview_scene.h"
#include "ui_pass_scenes.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;

// Mid grey, 128 in each channel, leaves room for both lighter and darker ink to stand out.
const Color kBackground = Color::FromHex(0x808080);

// Sum of the three colour distances, from 0 to 765; alpha is left out, so tests of coverage
// compare it themselves.
int Difference(Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
// Expects components from 0 to 1, since the narrowing to a byte would wrap anything larger. Alpha
// is set to 255 whatever the colour holds.
Rgba8 Bytes(Color c) {
  return {uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)), uint8_t(std::lround(c.b * 255)), 255};
}

// Counts the pixels of `area` that pass the test. The area is cut to the image first, so a
// rectangle reaching past an edge is not read out of bounds. Fractional edges are truncated and
// the far edge is exclusive: x 10.5 with width 4 covers columns 10 to 13.
template <class Test>
int Count(const Picture& image, const Rect& area, Test&& test) {
  int count = 0;
  for (int y = std::max(0, int(area.y)); y < std::min(image.height(), int(area.y + area.height)); ++y) {
    for (int x = std::max(0, int(area.x)); x < std::min(image.width(), int(area.x + area.width)); ++x) {
      if (test(image.At(x, y))) ++count;
    }
  }
  return count;
}

// Widens the rectangle on all sides, so that an edge pixel softened by antialiasing or rounding is
// not taken for stray ink.
Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Each test gets a fresh engine, and the scenes it builds must land in this one, because Frame()
// renders it. The usual course is to build a scene, take a Frame() and probe its pixels at places
// worked out from the returned rectangle.
struct UiPassTest : GlTest {
  Engine engine;

  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base set-up returns from that function alone, so without this check the
    // renderer would be used where there is none.
    if (IsSkipped()) return;
    renderer().SetBackground(kBackground, kBackground);
  }
  Picture Frame() {
    renderer().RenderFrame(engine);
    return renderer().ReadPixels();
  }
  // A reference into the pass: a test that compares frames copies the numbers before it renders
  // again.
  const UiPassStats& Stats() { return renderer().ui().stats(); }
  // The tolerance is for the three channels together, so a grey of 130 still counts as background
  // (2 + 2 + 2 = 6) and 131 does not.
  bool IsBackground(Rgba8 pixel) const { return Difference(pixel, Bytes(kBackground)) <= 6; }
  // Pixels outside `area` that are not the background.
  int InkOutside(const Picture& image, const Rect& area) {
    // Ink in the whole image less ink in the area; both counts cut to the same image, so the
    // remainder is what lies outside.
    const Rect whole{0, 0, float(image.width()), float(image.height())};
    return Count(image, whole, [&](Rgba8 p) { return !IsBackground(p); }) -
           Count(image, area, [&](Rgba8 p) { return !IsBackground(p); });
  }
};

TEST_F(UiPassTest, ACaptionIsDrawnInItsColourInsideItsRectangleAndNowhereElse) {
  const Color red = Color::FromHex(0xe02020);
  const Rect rect = ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "LEVEL 7", red, {0, 0}, {900, 220}, 120);
  const Picture image = Frame();
  // The narrow tolerance counts the solid inside of the letters and leaves out their blended
  // edges. The font size of 120 units is 60 pixels here, the frame being half the canvas reference
  // size.
  const int red_inside = Count(image, rect, [&](Rgba8 p) { return Difference(p, Bytes(red)) < 30; });
  EXPECT_GT(red_inside, 1500) << "letters of a 60-pixel caption";
  EXPECT_EQ(InkOutside(image, Grown(rect, 1)), 0);
  EXPECT_TRUE(IsBackground(image.At(int(rect.x) + 2, int(rect.y) + 2))) << "a corner of the rectangle is empty";
}

// Renders one caption twice, first with Chinese text and then with characters that have no glyph,
// and compares where the ink falls. Ink alone would prove little, since missing-glyph boxes leave
// ink too.
TEST_F(UiPassTest, ChineseTextIsDrawnWithTheFallbackFontNotAsBoxes) {
  Text* text = nullptr;
  const Rect rect = ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "金币不足！", Color::Black(), {0, 0}, {1000, 300},
                                          110, TextAnchor::MiddleCenter, &text);
  const Picture chinese = Frame();
  // Characters no font here has: every one a missing-glyph box, as DejaVu would draw the CJK.
  text->text = "\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD";
  const Picture boxes = Frame();
  const int ink = Count(chinese, rect, [&](Rgba8 p) { return !IsBackground(p); });
  EXPECT_GT(ink, 1500);
  int differing = 0;
  for (int y = int(rect.y); y < int(rect.y + rect.height); ++y) {
    for (int x = int(rect.x); x < int(rect.x + rect.width); ++x) {
      // Compares ink against no ink, not colours, so a pixel counts when just one of the two
      // frames has drawn on it.
      if (IsBackground(chinese.At(x, y)) != IsBackground(boxes.At(x, y))) ++differing;
    }
  }
  // Scaled by the ink of the Chinese frame, so the limit follows the size of the text: 3000 inked
  // pixels need more than 1000 that differ.
  EXPECT_GT(differing, ink / 3) << "the characters look like the missing-glyph boxes";
}

// White tints leave the button's own colour to show, while the panels are expected in the tint
// itself, so both ways of colouring a sprite are covered.
TEST_F(UiPassTest, ButtonsAndTintedPanelsShowTheirColourAtTheCentre) {
  struct Case {
    const char* sprite;
    Color tint;
    Color expected;
  };
  const Case cases[] = {
      {"button_green", Color::White(), Color::FromHex(0x43c059)},
      {"button_orange", Color::White(), Color::FromHex(0xff9a2e)},
      {"button_blue", Color::White(), Color::FromHex(0x3d8bfd)},
      {"button_grey", Color::White(), Color::FromHex(0x98a3b4)},
      {"panel_rounded", Color::FromHex(0x8844cc), Color::FromHex(0x8844cc)},
      {"panel_pill", Color::FromHex(0x1b2a4a), Color::FromHex(0x1b2a4a)},
  };
  for (const Case& c : cases) {
    Canvas* canvas = ui_scenes::MakeCanvas();
    const Rect rect = ui_scenes::AddSprite(canvas, c.sprite, c.tint, {0, 0}, {600, 150}, true);
    const Picture image = Frame();
    const Rgba8 centre = image.At(int(rect.x + rect.width / 2), int(rect.y + rect.height / 2));
    EXPECT_LT(Difference(centre, Bytes(c.expected)), 40)
        << c.sprite << ": centre (" << int(centre.r) << ", " << int(centre.g) << ", " << int(centre.b) << ")";
    // A point 40 pixels beyond the corner to the left and above must stay grey, or a sprite
    // filling the whole frame would pass the centre check.
    EXPECT_TRUE(IsBackground(image.At(int(rect.x) - 40, int(rect.y + rect.height + 40)))) << c.sprite;
    // Clears this case away before the next one puts its sprite in the same place; otherwise the
    // old canvas could still be drawn along with it.
    GameObject::Destroy(canvas->gameObject());
    engine.Tick(0.02f);
  }
}

TEST_F(UiPassTest, ACanvasGroupAtAlphaZeroDrawsNothingAndAtHalfBlendsHalfway) {
  Canvas* canvas = ui_scenes::MakeCanvas();
  ui_scenes::AddPanelInGroup(canvas, Color::FromHex(0xff0000), 0.0f);
  const Picture hidden = Frame();
  // Zero draw calls shows that the hidden group is skipped altogether, not drawn with an invisible
  // colour.
  EXPECT_EQ(Stats().drawCalls, 0);
  EXPECT_EQ(Count(hidden, {0, 0, 540, 960}, [&](Rgba8 p) { return !IsBackground(p); }), 0);

  // The hidden canvas stays in the scene and adds nothing, so the blend below is between this
  // panel and the grey background.
  ui_scenes::AddPanelInGroup(ui_scenes::MakeCanvas(), Color::FromHex(0xff0000), 0.5f);
  const Picture half = Frame();
  const Rgba8 centre = half.At(100, 300);  // on the panel, away from the text
  // Half of red over grey 128: red is (255 + 128) / 2 = 191, green is 128 / 2 = 64.
  EXPECT_NEAR(centre.r, (255 + 128) / 2, 4);
  EXPECT_NEAR(centre.g, 128 / 2, 4);
  EXPECT_EQ(centre.a, 255) << "over an opaque frame the frame stays opaque";
}

TEST_F(UiPassTest, AChildOutsideItsMaskIsNotDrawn) {
  const Color green = Color::FromHex(0x20c040);
  const Rect mask = ui_scenes::AddMaskedChild(ui_scenes::MakeCanvas(), green);
  const Picture image = Frame();
  // The row through the middle crosses the child, which is 300 pixels tall there. The samples fall
  // at x = 135 inside the mask, then at 272 and 405, where the child would be seen if it were not
  // clipped.
  const int middle = int(mask.y + mask.height / 2);
  EXPECT_LT(Difference(image.At(int(mask.x + mask.width / 2), middle), Bytes(green)), 6) << "inside the mask";
  EXPECT_TRUE(IsBackground(image.At(int(mask.x + mask.width) + 2, middle))) << "just right of the mask";
  EXPECT_TRUE(IsBackground(image.At(int(mask.x + mask.width * 1.5f), middle)));
}

TEST_F(UiPassTest, AQuarterRadialFillColoursOneQuadrant) {
  struct Case {
    int origin;
    bool clockwise;
    int filled;  // quadrant: 0 lower left, 1 lower right, 2 upper right, 3 upper left
  };
  // A quarter turn from each origin: clockwise from the bottom fills the lower left,
  // counter-clockwise the lower right. Left and bottom both reach the lower left from opposite
  // directions, which tells a wrong origin from a wrong direction.
  const Case cases[] = {{0, true, 0}, {0, false, 1}, {1, true, 1}, {2, true, 2}, {3, true, 3}, {3, false, 0}};
  const Color blue = Color::FromHex(0x2060e0);
  for (const Case& c : cases) {
    Canvas* canvas = ui_scenes::MakeCanvas();
    const Rect rect = ui_scenes::AddRadialFill(canvas, {800, 800}, 0.25f, c.origin, c.clockwise, blue);
    const Picture image = Frame();
    GameObject::Destroy(canvas->gameObject());
    engine.Tick(0.02f);
    const Vector2 centre = rect.center();
    // Samples sit in the middle of each quadrant, 100 pixels from the centre on both axes for this
    // 400-pixel square, clear of the blended edges of the fill.
    const float q = rect.width / 4;
    const Vector2 quadrants[4] = {{-q, -q}, {q, -q}, {q, q}, {-q, q}};
    for (int k = 0; k < 4; ++k) {
      const Rgba8 seen = image.At(int(centre.x + quadrants[k].x), int(centre.y + quadrants[k].y));
      const bool coloured = Difference(seen, Bytes(blue)) < 8;
      // Checks the three empty quadrants as well as the filled one, so a full or mirrored fill
      // fails.
      EXPECT_EQ(coloured, k == c.filled) << "origin " << c.origin << (c.clockwise ? " clockwise" : " counter-clockwise")
                                         << ", quadrant " << k;
    }
  }
}

TEST_F(UiPassTest, AlignmentPutsTheLettersAtTheirSide) {
  Text* left = nullptr;
  Text* right = nullptr;
  Canvas* canvas = ui_scenes::MakeCanvas();
  const Rect left_rect = ui_scenes::AddCaption(canvas, "Moves", Color::Black(), {0, 300}, {900, 160}, 80,
                                               TextAnchor::MiddleLeft, &left);
  const Rect right_rect = ui_scenes::AddCaption(canvas, "Moves", Color::Black(), {0, -300}, {900, 160}, 80,
                                                TextAnchor::MiddleRight, &right);
  const Picture image = Frame();
  // Finds the leftmost and rightmost inked columns. With no ink, first stays at the image width
  // and last at -1, which fails the edge checks below.
  auto ink_columns = [&](const Rect& r, int& first, int& last) {
    first = image.width(), last = -1;
    for (int x = int(r.x); x < int(r.x + r.width); ++x) {
      for (int y = int(r.y); y < int(r.y + r.height); ++y) {
        if (!IsBackground(image.At(x, y))) first = std::min(first, x), last = std::max(last, x);
      }
    }
  };
  int first, last;
  ink_columns(left_rect, first, last);
  EXPECT_NEAR(first, left_rect.x, 6);
  // The word must also end before the middle; ink at the left edge alone could come from text
  // spread across the box.
  EXPECT_LT(last, left_rect.x + left_rect.width / 2);
  ink_columns(right_rect, first, last);
  EXPECT_NEAR(last, right_rect.x + right_rect.width, 6);
  EXPECT_GT(first, right_rect.x + right_rect.width / 2);
}

TEST_F(UiPassTest, BestFitShrinksALongCaptionIntoItsRectangle) {
  Text* text = nullptr;
  const Rect rect = ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "A caption far too long for its box", Color::Black(),
                                          {0, 0}, {500, 120}, 80, TextAnchor::MiddleCenter, &text);
  text->bestFit = true;
  // Without wrapping the caption has to fit on one line, so the size must shrink instead of the
  // text breaking into rows.
  text->wrap = false;
  text->minFontSize = 10;
  text->maxFontSize = 80;
  const Picture image = Frame();
  const int chosen = renderer().ui().texts().ChosenFontSize(*text);
  // Staying above the minimum shows that the search stopped because the text fitted, not because
  // it ran out of sizes.
  EXPECT_GT(chosen, 10);
  EXPECT_LT(chosen, 40);
  EXPECT_EQ(InkOutside(image, Grown(rect, 1)), 0);
  EXPECT_GT(Count(image, rect, [&](Rgba8 p) { return !IsBackground(p); }), 200);
}

TEST_F(UiPassTest, CapturesKeepATrueCoverageAlpha) {
  renderer().SetTransparentBackground(true);
  // Two sprites side by side, each half the frame wide: a half transparent red centred at x = 135
  // and a solid blue at x = 405.
  ui_scenes::AddSprite(ui_scenes::MakeCanvas(), "", Color{1, 0, 0, 0.5f}, {-270, 0}, {540, 1920});
  ui_scenes::AddSprite(ui_scenes::MakeCanvas(), "", Color{0, 0, 1, 1}, {270, 0}, {540, 1920});
  const Picture image = Frame();
  const Rgba8 half = image.At(135, 480), opaque = image.At(405, 480), blank = image.At(270, 5);
  EXPECT_NEAR(half.a, 128, 2);
  // Red is stored already multiplied by its coverage: 1.0 x 0.5 gives 128, where straight alpha
  // would give 255.
  EXPECT_NEAR(half.r, 128, 2) << "premultiplied, like the scene's blending";
  EXPECT_EQ(opaque.a, 255);
  EXPECT_EQ(opaque.b, 255);
  (void)blank;
}

TEST_F(UiPassTest, AnUnknownSpriteIsARoundedRectangleInItsColourLoggedOnce) {
  std::vector<std::string> warnings;
  // Keeps the messages that name this sprite, so unrelated log lines do not disturb the count.
  Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view message) {
    if (message.find("no_such_sprite") != std::string_view::npos) warnings.emplace_back(message);
  });
  const Color purple = Color::FromHex(0x7030a0);
  const Rect rect = ui_scenes::AddSprite(ui_scenes::MakeCanvas(), "no_such_sprite", purple, {0, 0}, {400, 400});
  // The first of two frames: a warning repeated on each frame would be counted twice.
  Frame();
  const Picture image = Frame();
  // The sink refers to the local list, so the previous one must be back before this test returns.
  Log::SetSink(previous);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_LT(Difference(image.At(int(rect.center().x), int(rect.center().y)), Bytes(purple)), 6);
  EXPECT_TRUE(IsBackground(image.At(int(rect.x) + 1, int(rect.y) + 1))) << "the corner is rounded off";
}

TEST_F(UiPassTest, AFullAtlasEmptiesTheLeastRecentlyDrawnPage) {
  UiAtlas atlas;
  const std::vector<uint8_t> picture(1500 * 1500 * 4, 255);  // one such picture fills a page
  std::vector<AtlasRegion> regions;
  for (int i = 0; i < UiAtlas::kMaxPages; ++i) {
    regions.push_back(atlas.Add(1500, 1500, picture.data()));
    // The second argument orders the pages by use: page i is marked 10 + i, so page 0 begins as
    // the oldest.
    atlas.Touch(regions.back().page, 10 + i);
  }
  atlas.Touch(regions[0].page, 20);  // drawn again: page 1 is now the one drawn longest ago
  const AtlasRegion newest = atlas.Add(1500, 1500, picture.data());
  EXPECT_EQ(atlas.pageCount(), UiAtlas::kMaxPages);
  EXPECT_EQ(atlas.evictions(), 1);
  EXPECT_EQ(newest.page, regions[1].page);
  // The new picture lives on the same page as the evicted one, so Holds has to tell the old region
  // from the new and cannot go by the page number alone.
  EXPECT_FALSE(atlas.Holds(regions[1]));
  for (size_t i = 0; i < regions.size(); ++i) {
    if (i != 1) EXPECT_TRUE(atlas.Holds(regions[i])) << i;
  }
  EXPECT_TRUE(atlas.Holds(newest));
  EXPECT_FALSE(atlas.Holds(atlas.Add(UiAtlas::kPageSize + 1, 4, picture.data()))) << "too large for a page";
}

TEST_F(UiPassTest, EverySpriteTheScreensAndTheContentNameIsDrawnByDesign) {
  std::vector<std::string> names = ui_scenes::SpriteNamesOfTheScreens();
  // Taken before the content's names are appended, so each source is checked for a plausible count
  // and an empty list cannot pass unnoticed.
  const size_t from_screens = names.size();
  for (std::string& name : ui_scenes::SpriteNamesOfTheContent()) names.push_back(std::move(name));
  EXPECT_GT(from_screens, 20u);
  EXPECT_GT(names.size(), from_screens + 35) << "the car kinds' icons in every skin";
  names.push_back("icon_hand");  // the tutorial's pointer, built with the game scene
  for (const std::string& name : names) EXPECT_TRUE(renderer().ui().sprites().Has(name)) << name;
}

TEST_F(UiPassTest, TheHudShowsItsLevelCaptionOverTheField) {
  BuildPreviewScene();
  const ui_scenes::Hud hud = ui_scenes::BuildHud(12);
  ASSERT_EQ(hud.captionText, "LEVEL 12");
  engine.Tick(0.02f);
  auto white_in_caption = [&](const Picture& image) {
    // Near-white pixels may also come from the field, which is why the same area is counted again
    // with the caption hidden.
    return Count(image, hud.levelCaption, [](Rgba8 p) { return p.r > 235 && p.g > 235 && p.b > 235; });
  };
  auto dark_in_caption = [&](const Picture& image) {
    return Count(image, hud.levelCaption, [](Rgba8 p) { return p.r + p.g + p.b < 200; });
  };
  const Picture with_caption = Frame();
  const UiPassStats first = Stats();
  hud.caption->SetActive(false);
  const Picture without = Frame();
  hud.caption->SetActive(true);
  EXPECT_GT(white_in_caption(with_caption), 800);
  // Relative to the field: with 150 white pixels behind the caption, more than 850 are needed with
  // it shown.
  EXPECT_GT(white_in_caption(with_caption), 5 * white_in_caption(without) + 100);
  EXPECT_GT(dark_in_caption(with_caption), dark_in_caption(without) + 200) << "the caption's outline";

  // A steady HUD: nothing laid out or rasterised again, and few draw calls.
  Frame();
  // This frame shows the caption again after one frame without it, so its glyphs and layout must
  // have outlived being hidden.
  const UiPassStats steady = Stats();
  EXPECT_EQ(steady.glyphsDrawn, 0);
  EXPECT_EQ(steady.picturesDrawn, 0);
  EXPECT_EQ(steady.layoutsMade, 0);
  EXPECT_LE(steady.drawCalls, 2);
  std::printf("HUD over the preview field: first frame %.2f ms (%d glyphs, %d sprite pictures drawn), "
              "steady %.3f ms, %d draw calls, %d triangles, %d widgets\n",
              first.cpuMilliseconds, first.glyphsDrawn, first.picturesDrawn, steady.cpuMilliseconds, steady.drawCalls,
              steady.triangles, steady.items);
}

}  // namespace
}  // namespace gridlot
