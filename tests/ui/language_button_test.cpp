// The settings' language row pressed through the event system: each press shows the next
// language by its own name, stores it and turns the captions on screen at once.
#include "ui/language_button.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_language.h"
#include "platform/services/language.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/screens/language_row_layout.h"
#include "screens_fixture.h"

namespace gridlot {
namespace {

struct LanguageButtonTest : ScreensFixture {
  // GameLanguage is handed a pointer to the fixture's preferences, so they have to outlive its use
  // of them.
  LanguageButtonTest() { GameLanguage::Start(&preferences, GRIDLOT_ASSETS_DIR, "", ""); }
  // Runs before the members of ScreensFixture are destroyed, so the language service stops while
  // the preferences still exist.
  ~LanguageButtonTest() override { GameLanguage::Stop(); }
};

TEST_F(LanguageButtonTest, EachPressShowsTheNextLanguageAndTheCaptionsFollowAtOnce) {
  LanguageButton* row = BuildLanguageRow(ui(), {0, -400});
  ASSERT_NE(row, nullptr);
  Text* caption = row->transform()->parent()->Find("Caption")->gameObject()->GetComponent<Text>();
  ASSERT_NE(caption, nullptr);
  driver.Frame();
  EXPECT_EQ(row->label->text, "English");
  EXPECT_EQ(caption->text, "Language");

  // The rows follow the order in which presses step through the languages. Starting from English,
  // the first press gives Spanish and the seventh wraps round to English.
  struct {
    const char* code;
    const char* name;
    const char* caption;
  } presses[] = {
      {"es", "Español", "Idioma"},   {"de", "Deutsch", "Sprache"},
      {"fr", "Français", "Langue"},  {"pt-BR", "Português (Brasil)", "Idioma"},
      {"ru", "Русский", "Язык"},     {"zh-CN", "简体中文", "语言"},
      {"en", "English", "Language"},
  };
  // One row per shipped language: adding a language fails here until the table has its row, at the
  // place where the cycle reaches it.
  ASSERT_EQ(std::size(presses), ShippedLanguages().size());
  for (const auto& press : presses) {
    SCOPED_TRACE(press.code);
    Tap(CentreOf(row));
    EXPECT_EQ(GameLanguage::Current(), press.code);
    EXPECT_EQ(row->label->text, press.name);
    EXPECT_EQ(caption->text, press.caption);
    // Reads the flushed values, so a choice that was set but not yet written out fails the test.
    EXPECT_EQ(preferences.FlushedValues().GetString(GameLanguage::kPreferenceKey, ""), press.code);
  }
}

}  // namespace
}  // namespace gridlot
