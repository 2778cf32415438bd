/*
 * Feeds pointer and back-key input to the fixture's event system and checks who receives it.
 * Injected input takes effect in the next driver.Frame(). Whoever takes a press, a widget or the
 * play field, keeps it through the drags until the release, and a button clicks only when the
 * release lands on it without a long drag before. Plain coordinates are screen pixels, while
 * Screen() converts from canvas units, which are twice as fine here.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/time.h"
#include "platform/services/log.h"
#include "ui_fixture.h"

namespace gridlot {
namespace {

using EventSystemTest = UiFixture;
using Calls = std::vector<std::string>;

// Canvas (0..1080, 0..1920) on a 540 x 960 screen: a 200 x 100 button at canvas (100, 100)
// covers screen (50..150, 50..100).
TEST_F(EventSystemTest, ClickFiresOnReleaseAndThePressDoesNotReachThePlayField) {
  int clicks = 0;
  CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  Press({100, 75});
  driver.Frame();
  EXPECT_EQ(clicks, 0) << "a press alone is not a click";
  // The press is remembered between frames; the release is later compared with this object, and it
  // must be cleared afterwards.
  EXPECT_TRUE(events->pressedObject() != nullptr);
  Release({100, 75});
  driver.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(field.calls.empty());
  EXPECT_EQ(events->pressedObject(), nullptr);
}

TEST_F(EventSystemTest, PressOnEmptySpaceGoesToThePlayFieldWithDragsAndRelease) {
  int clicks = 0;
  CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  Press({300, 500});
  driver.Frame();
  Move({300, 530});
  Move({300, 560});
  driver.Frame();
  // Dragged over the button: still the play field's press.
  Move({100, 75});
  Release({100, 75});
  driver.Frame();
  // Two moves injected before one frame arrive as two drags, not merged into the last position,
  // and crossing the button does not hand the press over.
  EXPECT_EQ(field.calls, (Calls{"press 300,500", "drag 300,530", "drag 300,560", "drag 100,75", "release 100,75"}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOnTheSameButtonWithoutADragBeyondTheThreshold) {
  int clicks = 0;
  CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  // Moves are dragged before the release; clicks is the count expected for that one press.
  struct Case {
    const char* name;
    std::vector<Vector2> moves;
    Vector2 release;
    int clicks;
  } cases[] = {
      {"still", {}, {100, 75}, 1},
      {"small wobble", {{105, 78}, {96, 73}}, {98, 74}, 1},
      {"dragged away and back", {{140, 75}, {100, 75}}, {100, 75}, 0},
      {"released off the button", {}, {300, 500}, 0},
      {"released on the button's far edge after a long drag", {{149, 99}}, {149, 99}, 0},
  };
  // The wobble strays at most 5.8 pixels from the press, the third case 40, so the threshold lies
  // in between. Both (140, 75) and (149, 99) are still on the button (50..150, 50..100): it is the
  // distance that cancels those clicks, not leaving the button.
  for (const Case& c : cases) {
    clicks = 0;
    Press({100, 75});
    driver.Frame();
    for (Vector2 move : c.moves) Move(move);
    driver.Frame();
    Release(c.release);
    driver.Frame();
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
  EXPECT_TRUE(field.calls.empty()) << "presses that began on the button never reach the play field";
}

// The events are handled in the order they came in, so a tap shorter than a frame is not lost.
TEST_F(EventSystemTest, PressAndReleaseInOneFrameIsAClick) {
  int clicks = 0;
  CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  Press({100, 75});
  Release({100, 75});
  driver.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressWhoseReleaseWasLostEndsWithoutAClickWhenTheNextPressComes) {
  int clicks = 0;
  CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  Press({300, 500});
  driver.Frame();
  // The new press first ends the old one: the play field gets a release at the new position, (100,
  // 75), and only then does the button take its press.
  Press({100, 75});  // the play field's press never saw its release
  driver.Frame();
  Press({100, 75});  // nor did the button's
  Release({100, 75});
  driver.Frame();
  EXPECT_EQ(field.calls, (Calls{"press 300,500", "release 100,75"}));
  EXPECT_EQ(clicks, 1) << "only the last press, which was released, clicks";
}

TEST_F(EventSystemTest, TheTopmostOfOverlappingWidgetsWins) {
  int under = 0, over = 0, child = 0, top_canvas = 0;
  // A later sibling draws over an earlier one.
  CountingButton(ui(), "Under", {100, 100}, {400, 400}, &under);
  LabelledButton over_button = CountingButton(ui(), "Over", {200, 200}, {400, 400}, &over);
  // Under covers 100..500 and Over 200..600 on both axes, so (300, 300) is in both and (150, 150)
  // only in Under.
  Tap(Screen({300, 300}));  // in both
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  Tap(Screen({150, 150}));  // only in the first
  EXPECT_EQ(under, 1);
  // A child draws over its parent.
  CountingButton(UiBuilder(over_button.image), "Child", {0, 0}, {100, 100}, &child);
  // The child covers 200..300 at its parent's lower left corner, so this point lies in all three
  // buttons.
  Tap(Screen({250, 250}));
  EXPECT_EQ(child, 1);
  EXPECT_EQ(over, 1);
  // A canvas of higher sorting order draws over one made later with a lower order.
  Canvas* popups = UiBuilder::MakeCanvas("Popups", 5, {540, 960});
  // Gives the three canvases the distinct orders 1, 2 and 5. Popups is made before Low, so it can
  // win only by its order, not by being newer.
  canvas->sortingOrder = 1;
  CountingButton(UiBuilder(popups), "Popup", {0, 0}, {1080, 1920}, &top_canvas);
  Canvas* low = UiBuilder::MakeCanvas("Low", 2, {540, 960});
  int low_clicks = 0;
  CountingButton(UiBuilder(low), "LowButton", {0, 0}, {1080, 1920}, &low_clicks);
  Tap(Screen({250, 250}));
  EXPECT_EQ(top_canvas, 1);
  EXPECT_EQ(low_clicks, 0);
  EXPECT_EQ(child, 1);
}

TEST_F(EventSystemTest, InactiveOrHiddenWidgetsTakeNothing) {
  int clicks = 0;
  LabelledButton button = CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  button.button->gameObject()->SetActive(false);
  Tap({100, 75});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(field.calls, (Calls{"press 100,75", "release 100,75"}));
  EXPECT_FALSE(events->IsPointerOverWidget({100, 75}));

  // An inactive parent hides the button too.
  field.calls.clear();
  button.button->gameObject()->SetActive(true);
  RectTransform* holder = ui().MakeRect("Holder", Anchor::Stretch, {0, 0}, {0, 0});
  // The holder covers the whole canvas, so the button still lies under (100, 75), as the click
  // further down confirms.
  button.button->transform()->SetParent(holder->transform(), false);
  holder->gameObject()->SetActive(false);
  Tap({100, 75});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(field.calls.size(), 2u);

  // Back on: clicks again. The face image switched off (not drawn) takes no press either.
  holder->gameObject()->SetActive(true);
  Tap({100, 75});
  EXPECT_EQ(clicks, 1);
  // The Button component stays enabled; without a drawn face there is nothing for the pointer to
  // hit.
  button.image->SetEnabled(false);
  Tap({100, 75});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PanelsSwallowPressesUnlessTheyAreNotRaycastTargets) {
  Image* backdrop = ui().MakePanel("Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0x000000, 0.6f));
  Tap({300, 500});
  EXPECT_TRUE(field.calls.empty()) << "a popup's backdrop keeps presses off the play field";
  EXPECT_TRUE(events->IsPointerOverWidget({300, 500}));
  // The backdrop is still drawn; it merely stops counting as something under the pointer.
  backdrop->raycastTarget = false;
  Tap({300, 500});
  EXPECT_EQ(field.calls, (Calls{"press 300,500", "release 300,500"}));
}

TEST_F(EventSystemTest, APressOnALabelReachesItsButton) {
  int clicks = 0;
  LabelledButton button = CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  button.label->raycastTarget = true;
  // With the face out of the way, the label is the only thing to hit, so the click shows that a
  // press is passed on to the button it belongs to.
  button.image->raycastTarget = false;
  EXPECT_EQ(events->WidgetAt({100, 75}), button.label->gameObject());
  Tap({100, 75});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressedButtonShrinksAndTintsUntilReleasedOrDraggedAway) {
  int clicks = 0;
  LabelledButton made = CountingButton(ui(), "Next", {100, 100}, {200, 100}, &clicks);
  Rect resting = made.button->gameObject()->GetComponent<RectTransform>()->CanvasRect();
  Time::SetTimeScale(0);  // a paused game: the feedback runs in real time
  Press({100, 75});
  // Two frames catch the scale part of the way between 1 and 0.95; the 0.2 seconds further down
  // are enough for it to arrive.
  driver.Frames(2);
  float shrinking = made.button->gameObject()->GetComponent<RectTransform>()->feedbackScale;
  EXPECT_LT(shrinking, 1.0f) << "shrinks over a few frames";
  EXPECT_GT(shrinking, 0.95f);
  driver.Advance(0.2);
  Rect pressed = made.button->gameObject()->GetComponent<RectTransform>()->CanvasRect();
  EXPECT_TRUE(made.button->isPressed());
  // 200 wide at rest becomes 190, running from 105 to 295 around the unchanged centre at 200.
  EXPECT_NEAR(pressed.width, resting.width * 0.95f, 0.01f);
  EXPECT_NEAR(pressed.center().x, resting.center().x, 0.01f) << "shrinks about its centre, not its corner pivot";
  EXPECT_NEAR(pressed.center().y, resting.center().y, 0.01f);
  EXPECT_EQ(made.image->transitionTint, made.button->colors.pressedColor);
  // The look must go back as soon as the pointer leaves, while the press is still held; the
  // release comes only later.
  Move({300, 500});  // off the button
  driver.Frame();
  driver.Advance(0.2);
  EXPECT_FALSE(made.button->isPressed());
  EXPECT_EQ(made.image->transitionTint, made.button->colors.normalColor);
  Release({300, 500});
  driver.Frame();
  EXPECT_EQ(made.button->gameObject()->GetComponent<RectTransform>()->CanvasRect(), resting);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ABackKeyRaisesTheEventOnceInTheNextFrame) {
  int presses = 0;
  events->onBackKey.AddListener([&] { ++presses; });
  Input::InjectBackKey();
  EXPECT_EQ(presses, 0);
  driver.Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(Input::BackKeyThisFrame());
  driver.Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(Input::BackKeyThisFrame());
  Input::InjectBackKey();
  Input::InjectBackKey();
  driver.Frame();
  // One press from the first part and two injected before a single frame make three: presses are
  // queued, not folded into a flag.
  EXPECT_EQ(presses, 3) << "every press counts; the dispatcher applies its own lock";
}

// Polls Input in Update, as game components do.
class PointerProbe : public Component {
 public:
  // Records one string per frame: D for pressed in this frame, H for held, U for released in this
  // frame, and '-' where it does not apply.
  void Update() override {
    frames.push_back(std::string(Input::PointerDownThisFrame() ? "D" : "-") + (Input::PointerHeld() ? "H" : "-") +
                     (Input::PointerUpThisFrame() ? "U" : "-"));
    if (injectDuringUpdate) {
      // Cleared before injecting, so the release is sent once and not again in later frames.
      injectDuringUpdate = false;
      Input::InjectPointerUp(7, 7);
    }
  }
  std::vector<std::string> frames;
  bool injectDuringUpdate = false;
};

TEST_F(EventSystemTest, InputStateIsPerFrameAndLateInjectionsWaitForTheNextFrame) {
  auto* probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
  driver.Frame();
  Press({300, 500});
  driver.Frame();
  driver.Frame();
  probe->injectDuringUpdate = true;  // a release injected while the frame runs
  driver.Frame();
  driver.Frame();
  // The fourth frame still reads "-H-" although the release was injected during it. Components
  // updated in one frame therefore see the same input, and the release shows up in the fifth,
  // where the pointer no longer counts as held.
  EXPECT_EQ(probe->frames, (std::vector<std::string>{"---", "DH-", "-H-", "-H-", "--U"}));
  EXPECT_EQ(Input::PointerPosition(), (Vector2{7, 7}));
  EXPECT_EQ(field.calls, (Calls{"press 300,500", "release 7,7"}));
}

// Counts presses and ignores the rest. It does not destroy itself: the test destroys its object
// from outside. Being a Component gives it the lifetime token that goes with its registration.
class SelfDestroyingListener : public Component, public PlayFieldTouchListener {
 public:
  void OnPress(Vector2) override { ++presses; }
  void OnDrag(Vector2) override {}
  void OnRelease(Vector2) override {}
  int presses = 0;
};

TEST_F(EventSystemTest, ADestroyedPlayFieldListenerIsNotCalled) {
  auto* listener = GameObject::Create("TouchHandler")->AddComponent<SelfDestroyingListener>();
  // Replaces the fixture's play field as listener, which is why field.calls stays empty to the
  // end. The token lets the event system notice that the listener is gone, as the raw pointer
  // cannot tell.
  events->SetPlayFieldListener(listener, listener->LifetimeToken());
  Tap({300, 500});
  EXPECT_EQ(listener->presses, 1);
  GameObject::Destroy(listener->gameObject());
  // Lets the destruction take effect before the next tap.
  driver.Frame();
  Tap({300, 500});  // would touch freed memory if the listener were still called
  EXPECT_TRUE(field.calls.empty());
}

TEST_F(EventSystemTest, AButtonThatDestroysItsPanelOnClickAndAThrowingListener) {
  ScopedLogCapture log;
  Image* popup = ui().MakePanel("Popup", Anchor::Centre, {0, 0}, {800, 800}, Color::White());
  int later = 0;
  LabelledButton close = UiBuilder(popup).MakeButton("Close", Anchor::Centre, {0, 0}, {200, 200}, "X");
  // The first listener destroys the panel that holds the button whose listeners are being called;
  // the remaining two must still get their turn.
  close.button->onClick.AddListener([&] { GameObject::Destroy(popup->gameObject()); });
  close.button->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
  close.button->onClick.AddListener([&] { ++later; });
  Tap(Screen({540, 960}));
  EXPECT_EQ(later, 1) << "listeners after a throwing one still run";
  EXPECT_TRUE(log.Contains("broken handler"));
  EXPECT_EQ(GameObject::Find("Popup"), nullptr);
  Tap(Screen({540, 960}));
  // The second tap at the same spot, canvas (540, 960), finds no popup any more and reaches the
  // play field.
  EXPECT_EQ(field.calls, (Calls{"press 270,480", "release 270,480"}));
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemRoutes) {
  // A second system while the first is still enabled must not take over or route the same tap
  // twice.
  auto* second = GameObject::Create("SecondEventSystem")->AddComponent<EventSystem>();
  RecordingPlayField other;
  second->SetPlayFieldListener(&other);
  Tap({300, 500});
  EXPECT_EQ(field.calls.size(), 2u);
  EXPECT_TRUE(other.calls.empty());
  events->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second) << "another enabled one takes over";
  Tap({300, 500});
  EXPECT_EQ(other.calls.size(), 2u);
}

}  // namespace
}  // namespace gridlot
