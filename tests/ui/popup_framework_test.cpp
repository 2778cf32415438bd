/*
 * Checks how popups and the back key dispatcher work together. Showing a popup pushes an entry
 * onto the dispatcher's stack, the back key runs the top entry, and a full hide takes the popup's
 * entry off again. The fixture puts a quit prompt at the bottom, so stack sizes here include that
 * one entry unless a test clears the stack. The clock has to be driven for animations to end and
 * for the dispatcher's lock between two presses to run out, which is why most steps are followed
 * by a wait.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/services/log.h"
#include "scenes/screens/screen_widgets.h"
#include "screens_fixture.h"
#include "ui/popup_base_controller.h"
#include "ui/press_back_key_controller.h"

namespace gridlot {
namespace {

struct PopupFrameworkTest : ScreensFixture {
  int quitPrompts = 0;

  PopupFrameworkTest() {
    // What the bootstrap pushes first: the quit offer whenever no popup is open.
    backKey->RegisterNewCallback(BackKeyCallback::Unbound("quit prompt", [this] { ++quitPrompts; }));
  }

  // Each call makes a separate popup on the shared canvas, so a test can stack several.
  PopupBaseController* MakePopup(const std::string& name) {
    return screens::AttachPopup<PopupBaseController>(screens::MakePopupFrame(ui(), name, {800, 600}));
  }
  // The content's y scale stands for the progress of the opening and closing animation:
  // kClosedScale when closed, 1 when fully open.
  static float VerticalScale(PopupBaseController* popup) {
    return popup->panelContent->transform()->localScale().y;
  }
  size_t StackSize() const { return backKey->onKeyBackClicked.size(); }
};

TEST_F(PopupFrameworkTest, BackKeyClosesTheUpperPopupThenTheLowerThenAsksToQuit) {
  PopupBaseController* lower = MakePopup("Lower");
  PopupBaseController* upper = MakePopup("Upper");
  lower->Show(nullptr);
  upper->Show(nullptr);
  Seconds(0.5);
  // The quit prompt, then the lower popup, then the upper one on top.
  EXPECT_EQ(StackSize(), 3u);

  BackKey();
  Seconds(0.5);
  EXPECT_FALSE(upper->IsShowing());
  EXPECT_TRUE(lower->IsShowing());
  EXPECT_EQ(quitPrompts, 0);

  BackKey();
  Seconds(0.5);
  EXPECT_FALSE(lower->IsShowing());
  EXPECT_EQ(quitPrompts, 0);
  EXPECT_EQ(StackSize(), 1u);

  BackKey();
  EXPECT_EQ(quitPrompts, 1);
  // A popup's entry goes because its hide removes it. The quit prompt does not remove itself, so
  // it stays ready for the next press.
  EXPECT_EQ(StackSize(), 1u) << "the dispatcher does not pop what ran";
}

// The lock ends somewhere between 0.18 s and 0.3 s after the first press: a second press at 0.18 s
// is ignored, one at 0.3 s counts.
TEST_F(PopupFrameworkTest, PressesWithinTheLockRunOneCallback) {
  struct Case {
    double gap;  // seconds between the two presses
    int calls;
  } cases[] = {{0.02, 1}, {0.1, 1}, {0.18, 1}, {0.3, 2}, {0.5, 2}};
  for (const Case& test : cases) {
    int calls = 0;
    backKey->ClearAllCallback();
    backKey->RegisterNewCallback(BackKeyCallback::Unbound("counter", [&calls] { ++calls; }));
    BackKey();
    // The first BackKey already uses up one frame of the gap, so that frame is taken off the wait.
    Seconds(test.gap - kFrameSeconds);
    BackKey();
    Seconds(0.5);  // lets the lock run out before the next case
    EXPECT_EQ(calls, test.calls) << "gap " << test.gap;
  }
}

TEST_F(PopupFrameworkTest, TheLockCountsRealTime) {
  int calls = 0;
  backKey->ClearAllCallback();
  backKey->RegisterNewCallback(BackKeyCallback::Unbound("counter", [&calls] { ++calls; }));
  // With the scale at 0 scaled time stands still, so a lock that counted it would still hold after
  // 0.3 s and swallow the second press.
  Time::SetTimeScale(0);  // a paused game still answers the back key
  BackKey();
  Seconds(0.3);
  BackKey();
  // The scale is global state, so it is put back before the test ends.
  Time::SetTimeScale(1);
  EXPECT_EQ(calls, 2);
}

// An immediate hide runs its completion inside the call, skips onClosed and removes the entry. An
// animated one runs onClosed and then the completion at its end, and removes the entry too. A
// temporary one runs just the completion at its end and leaves the entry on the stack.
TEST_F(PopupFrameworkTest, HideModesFireOnClosedAndKeepTheBackKeyEntryAsTheyShould) {
  enum class Mode { Immediate, Animated, Temporary };
  struct Case {
    const char* name;
    Mode mode;
    bool completionAtOnce;
    bool onClosedFired;
    size_t entriesLeft;  // besides the quit prompt
  } cases[] = {
      {"immediate", Mode::Immediate, true, false, 0},
      {"animated", Mode::Animated, false, true, 0},
      {"temporary", Mode::Temporary, false, false, 1},
  };
  for (const Case& test : cases) {
    PopupBaseController* popup = MakePopup(test.name);
    std::vector<std::string> order;
    popup->onClosed = [&order] { order.push_back("onClosed"); };
    popup->Show(nullptr);
    Seconds(0.4);
    auto completion = [&order] { order.push_back("completion"); };
    switch (test.mode) {
      case Mode::Immediate: popup->Hide(completion, true); break;
      case Mode::Animated: popup->Hide(completion, false); break;
      case Mode::Temporary: popup->HideTemporary(completion); break;
    }
    // Read straight after the call, before time moves: anything in the list now was run by the
    // hide itself.
    EXPECT_EQ(!order.empty(), test.completionAtOnce) << test.name;
    Seconds(0.4);
    EXPECT_FALSE(popup->IsShowing()) << test.name;
    std::vector<std::string> expected;
    if (test.onClosedFired) expected.push_back("onClosed");
    expected.push_back("completion");
    EXPECT_EQ(order, expected) << test.name;
    // The quit prompt makes up the 1, so a temporary hide leaves 1 + 1 = 2 entries and the other
    // two modes leave 1.
    EXPECT_EQ(StackSize(), 1 + test.entriesLeft) << test.name;
    // Drops the entry that the temporary case leaves behind and restores the stack to the lone
    // quit prompt that the counts rely on.
    backKey->ClearAllCallback();
    backKey->RegisterNewCallback(BackKeyCallback::Unbound("quit prompt", [this] { ++quitPrompts; }));
  }
}

// The handler is set once while the popup is shown and closed twice, so a count of 1 shows that it
// must be set again for each showing that needs it.
TEST_F(PopupFrameworkTest, OnClosedFiresOnceAndIsClearedBeforeItRuns) {
  PopupBaseController* popup = MakePopup("Popup");
  int closed = 0;
  popup->onClosed = [&closed, popup] {
    ++closed;
    EXPECT_FALSE(popup->onClosed) << "cleared before the call";
  };
  popup->Show(nullptr);
  Seconds(0.4);
  popup->Hide(nullptr, false);
  Seconds(0.4);
  popup->Show(nullptr);
  Seconds(0.4);
  popup->Hide(nullptr, false);
  Seconds(0.4);
  EXPECT_EQ(closed, 1);
}

TEST_F(PopupFrameworkTest, ShowAndHideAnimateTheContentAndTheBackdrop) {
  PopupBaseController* popup = MakePopup("Popup");
  bool shown = false;
  popup->Show([&shown] { shown = true; });
  // Show puts the popup in its starting pose at once, before a frame has run.
  EXPECT_FLOAT_EQ(VerticalScale(popup), PopupBaseController::kClosedScale);
  EXPECT_FLOAT_EQ(popup->imgBackground->alpha, 0.0f);
  Seconds(0.1);
  EXPECT_GT(VerticalScale(popup), 0.5f) << "a quartic ease-out is past half way early";
  EXPECT_LT(VerticalScale(popup), 1.0f);
  Seconds(0.12);  // 0.22 s: both tweens are done
  EXPECT_FLOAT_EQ(VerticalScale(popup), 1.0f);
  EXPECT_FLOAT_EQ(popup->imgBackground->alpha, 1.0f);
  // The completion is checked a little after the tweens have ended, 0.28 s after Show, since it
  // need not come in the same frame.
  Seconds(0.06);
  EXPECT_TRUE(shown);

  popup->Hide(nullptr, false);
  Seconds(0.08);
  EXPECT_GT(VerticalScale(popup), 0.8f) << "a cubic ease-in starts slowly";
  // The popup counts as showing until its closing animation is over, not just until Hide is
  // called.
  EXPECT_TRUE(popup->IsShowing());
  Seconds(0.14);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_FLOAT_EQ(VerticalScale(popup), PopupBaseController::kClosedScale);
}

TEST_F(PopupFrameworkTest, AnimationsWithoutBackdropOrContentEndAfterAFrame) {
  GameObject* bare = GameObject::Create("Bare", canvas->transform());
  PopupBaseController* popup = bare->AddComponent<PopupBaseController>();
  // Has to be set before Show, because Show is what registers the back key entry.
  popup->backButtonHandle = false;
  int finished = 0;
  popup->Show([&finished] { ++finished; });
  // Even with nothing to animate, the completion waits for the next frame. Callers can rely on it
  // not running inside Show.
  EXPECT_EQ(finished, 0);
  driver.Frame();
  EXPECT_EQ(finished, 1);
  popup->Hide([&finished] { ++finished; }, false);
  EXPECT_TRUE(popup->IsShowing());
  driver.Frame();
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(StackSize(), 1u) << "backButtonHandle off registers nothing";
}

TEST_F(PopupFrameworkTest, ASecondShowAfterATemporaryHidePushesASecondEntryAndEachHideRemovesOne) {
  PopupBaseController* popup = MakePopup("Popup");
  popup->Show(nullptr);
  Seconds(0.3);
  popup->HideTemporary(nullptr);
  Seconds(0.3);
  popup->Show(nullptr);
  Seconds(0.3);
  // The quit prompt, the entry kept by the temporary hide and the one from the second Show.
  EXPECT_EQ(StackSize(), 3u);
  popup->Hide(nullptr, false);
  Seconds(0.3);
  // One Hide takes off one entry, so an entry for the popup is still there although the popup is
  // closed.
  EXPECT_EQ(StackSize(), 2u);
}

TEST_F(PopupFrameworkTest, ACallbackThatFailsIsLoggedAndDroppedAndTheDispatcherGoesOn) {
  ScopedLogCapture log;
  backKey->RegisterNewCallback(BackKeyCallback::Unbound("broken", [] { throw std::runtime_error("no panel"); }));
  BackKey();
  // The exception must not leave the dispatcher. It ends up as a single error in the log, and the
  // failing entry is removed so that the next press reaches the quit prompt.
  EXPECT_EQ(log.Count(LogLevel::Error, "Game: "), 1u);
  EXPECT_TRUE(log.Contains("no panel"));
  EXPECT_EQ(StackSize(), 1u);
  // Outlasts the lock, which the failing press started as well.
  Seconds(0.3);
  BackKey();
  EXPECT_EQ(quitPrompts, 1);
}

TEST_F(PopupFrameworkTest, AnEntryWhosePopupWasDestroyedIsDroppedLikeAFailure) {
  ScopedLogCapture log;
  PopupBaseController* popup = MakePopup("Doomed");
  popup->Show(nullptr);
  Seconds(0.3);
  GameObject::Destroy(popup->gameObject());
  // Destruction takes effect with the frame, so the key is pressed once the popup is really gone
  // while its entry is still on the stack.
  driver.Frame();
  BackKey();
  EXPECT_EQ(log.Count(LogLevel::Error, "OnCloseClicked"), 1u);
  EXPECT_EQ(StackSize(), 1u);
  // The press is used up by dropping the dead entry and does not fall through to the one below.
  EXPECT_EQ(quitPrompts, 0);
}

TEST_F(PopupFrameworkTest, TheSwitchOffAndAnEmptyStackIgnoreTheKey) {
  backKey->enableCheckBackKey = false;
  BackKey();
  EXPECT_EQ(quitPrompts, 0);
  backKey->enableCheckBackKey = true;
  backKey->ClearAllCallback();
  BackKey();
  // With the stack empty the key does not start the lock, so a callback registered right
  // afterwards could answer at once.
  EXPECT_TRUE(backKey->canPressButtonEscape) << "no press was taken";
}

TEST_F(PopupFrameworkTest, RemoveCurrentCallbackRemovesOnlyTheFirstMatchingEntry) {
  PopupBaseController* popup = MakePopup("Popup");
  int other = 0;
  backKey->RegisterNewCallback(BackKeyCallback::Unbound("OnCloseClicked", [&other] { ++other; }));
  popup->Show(nullptr);
  popup->Show(nullptr);
  // From the bottom: the quit prompt, the unbound entry and two entries of the popup, since
  // showing it again while it is open pushes another.
  EXPECT_EQ(StackSize(), 4u);
  popup->Hide(nullptr, true);
  ASSERT_EQ(StackSize(), 3u);
  // Index 0 is the quit prompt and index 1 the unbound entry. An entry matches by its object as
  // well as its method name, so Hide passes over this one.
  EXPECT_EQ(backKey->onKeyBackClicked[1].method(), "OnCloseClicked") << "same method name, no object: kept";
  popup->Hide(nullptr, true);
  EXPECT_EQ(StackSize(), 2u);
}

TEST_F(PopupFrameworkTest, ALaterDispatcherDestroysItself) {
  // Held as a Ref because it turns false once the object is destroyed, where a plain pointer would
  // be left dangling.
  Ref<GameObject> second = GameObject::Create("Second");
  second->AddComponent<PressBackKeyController>();
  driver.Frame();
  EXPECT_EQ(PressBackKeyController::instance(), backKey);
  EXPECT_FALSE(second) << "the later copy is gone";
}

}  // namespace
}  // namespace gridlot
