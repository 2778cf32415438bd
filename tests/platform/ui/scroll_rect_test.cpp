#include <gtest/gtest.h>

#include "platform/ui/ui_draw_list.h"
#include "ui_fixture.h"

namespace gridlot {
namespace {

// An 800 x 800 list in the middle of the canvas (canvas y 560..1360) with ten 200-high rows:
// rows 0 to 3 show, the others are clipped below the viewport.
struct ScrollRectTest : UiFixture {
  ScrollRect* list = nullptr;
  std::vector<Button*> rows;
  std::vector<int> clicked;

  ScrollRectTest() {
    list = ui().MakeScrollList("Challenges", Anchor::Centre, {0, 0}, {800, 800});
    UiBuilder content(list->content.get());
    for (int i = 0; i < 10; ++i) {
      LabelledButton row = content.MakeButton("Row" + std::to_string(i), Anchor::TopLeft, {0, 0}, {800, 200},
                                              "Challenge", [this, i] { clicked.push_back(i); });
      rows.push_back(row.button);
    }
    list->content->gameObject()->GetComponent<VerticalLayoutGroup>()->Rebuild();
  }
  Vector2 RowCentre(int i) const { return Screen(rows[i]->gameObject()->GetComponent<RectTransform>()->CanvasRect().center()); }
};

TEST_F(ScrollRectTest, RowsStackFromTheTopAndOnlyVisibleRowsTakePresses) {
  EXPECT_EQ(list->content->CanvasRect(), (Rect{140, -640, 800, 2000}));
  EXPECT_EQ(rows[0]->gameObject()->GetComponent<RectTransform>()->CanvasRect(), (Rect{140, 1160, 800, 200}));
  EXPECT_EQ(rows[3]->gameObject()->GetComponent<RectTransform>()->CanvasRect(), (Rect{140, 560, 800, 200}));
  Tap(RowCentre(1));
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  // Row 5 lies below the viewport: a press there is not the row's.
  Tap(RowCentre(5));
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  EXPECT_EQ(field.calls.size(), 2u) << "the clipped row let the press through to the play field";

  UiDrawList drawn;
  drawn.Build(engine);
  for (const UiDrawItem& item : drawn.items()) {
    if (item.graphic->gameObject()->name == "Row5") {
      EXPECT_TRUE(item.clipped);
      EXPECT_EQ(item.canvasClip, (Rect{140, 560, 800, 800}));
    }
  }
}

TEST_F(ScrollRectTest, ADragScrollsTheListInsteadOfClickingTheRowItBeganOn) {
  list->inertia = false;  // no glide after release: positions are exact
  Vector2 start = RowCentre(3);
  Press(start);
  driver.Frame();
  Move(start + Vector2{0, 20});  // past the threshold: the drag begins here
  driver.Frame();
  Move(start + Vector2{0, 320});  // 300 screen pixels up: 600 canvas pixels
  driver.Frame();
  Release(start + Vector2{0, 320});
  driver.Frame();
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(list->content->CanvasRect().y, -40, 0.01f);
  Tap(RowCentre(6));  // moved up into view
  EXPECT_EQ(clicked, (std::vector<int>{6}));

  // Dragged far beyond the end: the last row rests on the viewport's bottom edge.
  Vector2 at = RowCentre(6);
  Press(at);
  Move(at + Vector2{0, 20});
  Move(at + Vector2{0, 2000});
  Release(at + Vector2{0, 2000});
  driver.Frame();
  EXPECT_NEAR(list->content->CanvasRect().y, 560, 0.01f);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.0f);
  list->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(list->content->CanvasRect().y + 2000, 1360, 0.01f);
}

TEST_F(ScrollRectTest, AFlungListGlidesOnAndComesToRest) {
  Vector2 start = RowCentre(2);
  Press(start);
  driver.Frame();
  for (int step = 1; step <= 5; ++step) {  // 40 screen pixels a frame
    Move(start + Vector2{0, 40.0f * step});
    driver.Frame();
  }
  Release(start + Vector2{0, 200});
  driver.Frame();
  float released = list->content->CanvasRect().y;
  EXPECT_GT(list->velocity().y, 0);
  driver.Frames(10);
  float gliding = list->content->CanvasRect().y;
  EXPECT_GT(gliding, released + 20) << "keeps moving after the finger lifted";
  driver.Advance(5.0);
  EXPECT_EQ(list->velocity().y, 0) << "comes to rest (or against the end)";
  EXPECT_LE(list->content->CanvasRect().y, 560.01f);
}

}  // namespace
}  // namespace gridlot
