/*
 * Tests the notice popup and the toast that the service layout provides, driven by button calls,
 * taps and the back key on a simulated clock. The helpers open a notice as a message or as a
 * dialog whose actions append to a shared list, so the tests can check which answer came, how
 * often and in what order. An answer is normally held until the notice has hidden, so the tests
 * wait between the press and the check. The toast tests step through its fade, pop and hide at
 * chosen times.
 */
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "scenes/screens/service_popups_layout.h"
#include "screens_fixture.h"
#include "ui/popup_notice_controller.h"
#include "ui/toast_manager.h"

namespace gridlot {
namespace {

struct ServiceScreensTest : ScreensFixture {
  ServicePopups services = BuildServicePopups();
  PopupNoticeController* notice = services.notice;
  // Filled by the notices' actions in the order they run. Comparing the whole list also catches an
  // answer that is given twice.
  std::vector<std::string> answers;

  static bool Shown(const Ref<Button>& button) { return button->gameObject()->activeSelf(); }

  // The overload with one button text and one action makes a message, and the one with two of each
  // makes a dialog.
  void ShowMessage() {
    notice->Show("Title", "Saved.", "Done", [this] { answers.push_back("submit"); });
  }
  void ShowDialog() {
    notice->Show("", "Quit Game?", "Yes", "No", [this] { answers.push_back("submit"); },
                 [this] { answers.push_back("cancel"); });
  }
};

TEST_F(ServiceScreensTest, TheLayoutKeepsOneDispatcherAndTheServicesAcrossScenes) {
  EXPECT_EQ(PressBackKeyController::instance(), backKey) << "the fixture's came first";
  // Both lookups must still give the same objects after a scene load, which means these were kept
  // and not built anew.
  engine.LoadScene();
  driver.Frame();
  EXPECT_EQ(PopupNoticeController::instance(), notice);
  EXPECT_EQ(ToastManager::Instance(), services.toast);
}

TEST_F(ServiceScreensTest, TheBackKeyAnswersAMessageAsDoneAndADialogAsCancel) {
  struct Case {
    const char* name;
    bool dialog;
    const char* answer;
  } cases[] = {{"message", false, "submit"}, {"dialog", true, "cancel"}};
  for (const Case& test : cases) {
    // The cases share one notice and one list, so the answer of the case before must go first.
    answers.clear();
    test.dialog ? ShowDialog() : ShowMessage();
    EXPECT_EQ(notice->popupType(), test.dialog ? PopupNoticeController::PopupType::Dialog
                                               : PopupNoticeController::PopupType::Message);
    EXPECT_EQ(backKey->onKeyBackClicked.size(), 1u) << "only the dialog's own handler";
    // Lets the notice finish opening before it is answered.
    Seconds(0.4);
    BackKey();
    EXPECT_TRUE(answers.empty()) << test.name << ": the answer comes once the dialog has hidden";
    Seconds(0.4);
    EXPECT_FALSE(PopupNoticeController::isShowing()) << test.name;
    EXPECT_EQ(answers, std::vector<std::string>{test.answer}) << test.name;
    EXPECT_TRUE(backKey->onKeyBackClicked.empty()) << test.name;
  }
}

TEST_F(ServiceScreensTest, AMessageShowsOnlyDoneAndADialogOnlyOkAndCancel) {
  ShowDialog();
  EXPECT_FALSE(Shown(notice->_buttonDone));
  EXPECT_TRUE(Shown(notice->_buttonOk));
  EXPECT_TRUE(Shown(notice->_buttonCancel));
  EXPECT_EQ(notice->_message->text, "Quit Game?");
  EXPECT_EQ(notice->_buttonOkTitle->text, "Yes");
  EXPECT_EQ(notice->_buttonCancelTitle->text, "No");
  Seconds(0.4);
  // The dialog has to be answered and hidden before the message is shown, because both use the
  // same notice object.
  notice->onButtonCancelClick();
  Seconds(0.4);
  ShowMessage();
  EXPECT_TRUE(Shown(notice->_buttonDone));
  EXPECT_FALSE(Shown(notice->_buttonOk));
  EXPECT_FALSE(Shown(notice->_buttonCancel));
  EXPECT_EQ(notice->_buttonDoneTitle->text, "Done");
}

TEST_F(ServiceScreensTest, TappingOkSubmitsAndThePressStaysOffTheField) {
  ShowDialog();
  Seconds(0.4);
  Tap(CentreOf(notice->_buttonOk.get()));
  Seconds(0.4);
  EXPECT_EQ(answers, std::vector<std::string>{"submit"});
  // The field records the input that reaches it, so an empty list means the tap ended at the
  // button.
  EXPECT_TRUE(field.calls.empty());
}

TEST_F(ServiceScreensTest, TheAnswerIsTheOneOfTheNoticeThatWasAnswered) {
  ShowDialog();
  Seconds(0.4);
  // Starts the hide of the first notice, with its answer still waiting for the end of that hide.
  notice->onButtonDoneClick();
  // Another notice before the first has finished hiding.
  notice->Show("", "Second", "Ok", [this] { answers.push_back("second"); });
  // No time has passed since the second Show, so it was Show itself that delivered the waiting
  // "submit".
  EXPECT_EQ(answers, std::vector<std::string>{"submit"}) << "the first answer is not lost";
  // Long enough for the first hide to have run its course. Had it not been cancelled, it would
  // have closed the second notice by now.
  Seconds(0.6);
  EXPECT_TRUE(PopupNoticeController::isShowing()) << "the cut-short hide does not close the second";
  EXPECT_EQ(notice->_message->text, "Second");
  BackKey();
  Seconds(0.4);
  EXPECT_EQ(answers, (std::vector<std::string>{"submit", "second"}));
}

// The second toast starts 1.5 s into the first. If the old hide were still running, the toast
// would be gone at 2.6 s, which is just 1.1 s into the second.
TEST_F(ServiceScreensTest, ANewToastReplacesTheOneOnScreenAndCancelsItsHide) {
  ToastManager* toast = services.toast;
  CanvasGroup* group = toast->canvasGroup.get();
  toast->ShowToast("first", 2.0f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(group->transform()->localScale().x, 1.0f) << "the pop is over";
  Seconds(1.2);  // 1.5 s into the first toast

  toast->ShowToast("second", 2.0f);
  EXPECT_EQ(toast->txtToast->text, "second") << "the text changes at once";
  EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "the fade-in starts again from 0";
  Seconds(0.1);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  Seconds(1.0);  // 2.6 s after the first: its hide would be over by now
  EXPECT_TRUE(toast->IsToastShown());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  Seconds(0.8);  // 1.9 s into the second
  EXPECT_TRUE(toast->IsToastShown());
  Seconds(0.4);  // 2.3 s: faded out
  EXPECT_FALSE(toast->IsToastShown());
}

TEST_F(ServiceScreensTest, TheToastPopsToOnePointOneAndBack) {
  ToastManager* toast = services.toast;
  toast->ShowToast("金币不足！  ", 2.0f);
  // The pop takes 0.2 s in all: the scale peaks at 0.1 s and is back at 1 after another 0.1 s.
  Seconds(0.1);
  EXPECT_NEAR(toast->canvasGroup->transform()->localScale().x, 1.1f, 1e-4);
  Seconds(0.1);
  EXPECT_NEAR(toast->canvasGroup->transform()->localScale().x, 1.0f, 1e-4);
  // The trailing spaces belong to the expected text: the toast must show a message untrimmed.
  EXPECT_EQ(toast->txtToast->text, "金币不足！  ");
}

// Uses a bare Engine because ServiceScreensTest builds a toast that the lookup would find. The log
// capture has to exist before the lookup to catch its warning.
TEST(ToastManagerLookupTest, WithoutAToastTheLookupWarnsAndGivesNothing) {
  Engine engine;
  ScopedLogCapture log;
  EXPECT_EQ(ToastManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("ToastManager not found"));
}

}  // namespace
}  // namespace gridlot
