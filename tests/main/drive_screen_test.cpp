// What `gridlot drive` reads off the widget tree: widgets by name in screen order, only those
// drawn with some opacity on the screen, and the texts a player can see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/drive_screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "ui/popup_win_controller.h"

namespace gridlot {
namespace {

std::vector<std::string> Labels(const std::vector<GameObject*>& widgets) {
  std::vector<std::string> labels;
  for (const GameObject* widget : widgets) {
    const Text* label = widget->GetComponentInChildren<Text>();
    labels.push_back(label ? label->text : "?");
  }
  return labels;
}

TEST(ScreenReading, FindsTheVisibleWidgetsOfANameInRowsFromTheTopAndTheTextsAPlayerSees) {
  Screen::ResetToHeadless();
  Engine engine;
  UiBuilder canvas(UiBuilder::MakeCanvas("Canvas", 0));
  // Made out of screen order: two in the upper row (right one first), one below.
  canvas.MakeButton("cell", Anchor::TopLeft, {600, -200}, {300, 150}, "B");
  canvas.MakeButton("cell", Anchor::TopLeft, {100, -200}, {300, 150}, "A");
  canvas.MakeButton("cell", Anchor::TopLeft, {100, -900}, {300, 150}, "C");
  // Not seen: switched off, faded out, off the screen.
  canvas.MakeButton("cell", Anchor::TopLeft, {600, -900}, {300, 150}, "off").button->gameObject()->SetActive(false);
  UiBuilder::AddGroup(canvas.MakeButton("cell", Anchor::TopLeft, {100, -1400}, {300, 150}, "faded").button, 0.0f);
  canvas.MakeButton("cell", Anchor::TopLeft, {2000, -1400}, {300, 150}, "outside");
  // A count under an opaque badge that spans it.
  canvas.MakeText("Count", Anchor::TopLeft, {700, -1600}, {60, 60}, "x0");
  canvas.MakePanel("Badge", Anchor::TopLeft, {690, -1590}, {80, 80}, Color::White());

  const ScreenReading screen(engine);
  EXPECT_EQ(Labels(screen.VisibleNamed("cell")), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(screen.VisibleNamed("cell", "PopupWinController").empty()) << "none lies in such a popup";
  EXPECT_TRUE(screen.VisibleNamed("nothing").empty());
  EXPECT_EQ(screen.Texts(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(screen.PopupClasses().empty());
}

TEST(ScreenReading, NamesPopupsByTheirClassAndWhatLiesInThem) {
  Screen::ResetToHeadless();
  Engine engine;
  UiBuilder canvas(UiBuilder::MakeCanvas("Canvas", 0));
  Image* panel = canvas.MakePanel("PopupWin", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0x000000, 0.6f));
  panel->gameObject()->AddComponent<PopupWinController>();
  Button* next = UiBuilder(panel).MakeButton("nextButton", Anchor::Centre, {0, 0}, {400, 150}, "Next").button;

  const ScreenReading screen(engine);
  EXPECT_EQ(screen.PopupClasses(), (std::vector<std::string>{"PopupWinController"}));
  ASSERT_EQ(screen.VisibleNamed("nextButton", "PopupWinController").size(), 1u);
  EXPECT_EQ(ScreenReading::Describe(*next->gameObject()), "nextButton of PopupWinController");
  EXPECT_EQ(ComponentClassName<PopupWinController>(), "PopupWinController");
}

}  // namespace
}  // namespace gridlot
