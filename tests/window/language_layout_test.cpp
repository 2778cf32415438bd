// Every language at the small phone size (360 x 640) and at 540 x 960, drawn by the renderer
// over the real game: the daily reward, the HUD of a level with a move limit, the win panel and
// what follows it, the longest popup text (the notice that progress cannot be saved), the quit
// prompt, the challenge list, the skin store and the settings. No text sticks out of its rectangle as the renderer laid it out,
// no word is cut in two, and no character lacks a picture in the face chosen for it (the empty
// box). Each screen is written under the build folder (tests/window/photos/) to look at.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/save_failure_notice.h"
#include "main/drive_session.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/ui_pass.h"
#include "platform/services/language.h"
#include "platform/services/localisation.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "scenes/headless_play.h"
#include "ui/popup_notice_controller.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;

// The small phone the texts must fit first, and the window `gridlot play` opens.
constexpr struct { int width, height; } kSizes[] = {{360, 640}, {540, 960}};

struct LanguageLayoutTest : GlTest {
  std::filesystem::path data;
  std::unique_ptr<DriveSession> session;

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "gridlot-lang-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data = pattern;
  }
  void TearDown() override {
    session.reset();
    if (!data.empty()) std::filesystem::remove_all(data);
    GlTest::TearDown();
  }

  // The game in the language, on the level after `level_index` levels won (a second start).
  void Open(std::string_view language, int level_index) {
    session.reset();
    ASSERT_NO_FATAL_FAILURE(Boot(language));
    const std::string index = std::to_string(level_index);
    ASSERT_TRUE(session->RunLines("set CurrentLevelId " + index + "\nset ActualLevelId " + index).IsOk());
    session->Leave();
    session.reset();
    ASSERT_NO_FATAL_FAILURE(Boot(language));
  }

  void Boot(std::string_view language) {
    DriveOptions options;
    options.assetsFolder = GRIDLOT_ASSETS_DIR;
    options.dataFolder = data / std::string(language);
    options.language = std::string(language);
    auto opened = DriveSession::Open(options);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    session = std::move(opened).Value();
    ASSERT_EQ(Localisation::Instance().language(), language);
  }

  void Run(const std::string& lines) {
    const Status done = session->RunLines(lines);
    ASSERT_TRUE(done.IsOk()) << done.ErrorMessage();
  }

  // Draws the screen at each size, saves it, and checks every drawn text against its
  // rectangle; the fewest texts checked at one size.
  int DrawAndCheck(const std::string& name) {
    int fewest = 1 << 30;
    for (const auto& size : kSizes) fewest = std::min(fewest, DrawAndCheck(name, size.width, size.height));
    return fewest;
  }

  int DrawAndCheck(const std::string& screen, int width, int height) {
    Screen::SetSize(width, height);
    const std::string name = screen + (width == kSizes[0].width ? "" : "_" + std::to_string(width));
    renderer().RenderFrame(session->play().engine());
    const std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "tests" / "window" / "photos";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(renderer().SaveScreenshot(folder / (name + ".png"), ImageAlpha::Opaque).IsOk());

    UiDrawList list;
    list.Build(session->play().engine());
    int checked = 0;
    for (const UiDrawItem& item : list.items()) {
      const auto* text = dynamic_cast<const Text*>(item.graphic);
      if (!text || text->text.empty() || item.color.a <= 0) continue;
      const TextLayout* layout = renderer().ui().texts().LayoutOf(*text);
      if (!layout) continue;  // under a group at alpha 0: not drawn
      ++checked;
      const std::string where = name + ": " + text->gameObject()->name + " \"" + text->text + "\"";
      EXPECT_TRUE(layout->FitsBox()) << where << ": the text takes " << layout->width << " x " << layout->height
                                     << " pixels in a box of " << layout->boxWidth << " x " << layout->boxHeight;
      EXPECT_EQ(layout->missingGlyphs, 0) << where;
      EXPECT_EQ(layout->cutWords, 0) << where << ": a word cut in two";
    }
    return checked;
  }
};

TEST_F(LanguageLayoutTest, EveryLanguageFitsTheHudTheWinPanelAndTheLongestNoticeAtPhoneSizes) {
  ASSERT_GE(ShippedLanguages().size(), 7u);
  for (const LanguageInfo& language : ShippedLanguages()) {
    SCOPED_TRACE(std::string(language.code));
    // A level with a move limit (its moves-left counter) and a caption of three digits.
    ASSERT_NO_FATAL_FAILURE(Open(language.code, 129));
    const std::string code(language.code);
    // The day's first start offers the daily reward over the home screen.
    ASSERT_NO_FATAL_FAILURE(Run("settle"));
    EXPECT_GE(DrawAndCheck(code + "_daily"), 3);
    ASSERT_NO_FATAL_FAILURE(Run("close DailyPremiumRewardController\nsettle"));
    EXPECT_GE(DrawAndCheck(code + "_hud"), 3);
    ASSERT_NO_FATAL_FAILURE(Run("win\nwait 1"));
    EXPECT_GE(DrawAndCheck(code + "_win"), 2);
    // What the win brings (a reward, the challenges opening), each answered as it comes.
    bool answered = false;
    for (int step = 0; step < 6 && !answered; ++step) {
      ASSERT_NO_FATAL_FAILURE(Run("settle"));
      const nlohmann::json popups = nlohmann::json::parse(session->StateLine())["popups"];
      const GameObject* unlocked = GameObject::Find("challengeUnlockedPanel");
      answered = popups.empty() && !unlocked;
      if (answered) break;
      EXPECT_GE(DrawAndCheck(code + "_after_win_" + std::to_string(step)), 1);
      const std::string top = popups.empty() ? "" : popups.back().get<std::string>();
      ASSERT_NO_FATAL_FAILURE(Run(top.empty()                      ? "tap challengeUnlockedPanel"
                                  : top == "PopupRewardController" ? "tap PopupRewardController/btnClose"
                                                                   : "close " + top));
    }
    EXPECT_TRUE(answered) << "the screens after the win did not end";
    // The notice a window shows when the record cannot be saved (headless runs say it on stderr).
    PopupNoticeController* notice = PopupNoticeController::instance();
    ASSERT_NE(notice, nullptr);
    notice->Show("", SaveFailureNotice::Message(session->dataFolder()), Localisation::Instance().Get("UI/Ok"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Run("wait 1"));
    EXPECT_GE(DrawAndCheck(code + "_notice"), 2);
    // Beyond what a level shows: the quit prompt and the challenge list.
    ASSERT_NO_FATAL_FAILURE(Run("tap _buttonDone\nsettle\nback\nwait 1"));
    EXPECT_GE(DrawAndCheck(code + "_quit"), 3);
    ASSERT_NO_FATAL_FAILURE(Run("tap _buttonCancel\nsettle\ntap btnChallenge\nsettle"));
    EXPECT_GE(DrawAndCheck(code + "_challenges"), 5);
    // The skin store and the settings.
    ASSERT_NO_FATAL_FAILURE(Run("tap ChallengePanelController/OnCloseClicked\nsettle\ntap OnStoreClicked\nsettle"));
    EXPECT_GE(DrawAndCheck(code + "_store"), 2);
    ASSERT_NO_FATAL_FAILURE(Run("back\nsettle\ntap btnSetting\nsettle"));
    EXPECT_GE(DrawAndCheck(code + "_settings"), 5);
  }
}

}  // namespace
}  // namespace gridlot
