/*
 * Checks how the game picks, parses and changes its language. Resolve is called with explicit
 * inputs, ParseCode handles a code typed by the user, and Start followed by Choose changes the
 * live Localisation table and the stored preference.
 */
#include "app/game_language.h"

#include <gtest/gtest.h>

#include "platform/services/localisation.h"
#include "platform/services/preferences_store.h"

namespace gridlot {
namespace {

struct GameLanguageTest : testing::Test {
  MemoryPreferencesStore preferences;
  // Choose writes to the store given to Start, so GameLanguage is stopped here, before the
  // preferences member is destroyed.
  void TearDown() override {
    GameLanguage::Stop();
    Localisation::Instance().Clear();
  }
};

// A forced code wins, then the stored choice, then the system's locale, then English.
TEST_F(GameLanguageTest, TheLanguageComesFromTheFlagTheChoiceTheSystemThenEnglish) {
  // An empty forced code means none. An unknown code at one stage falls through to the next:
  // "klingon" gives way to the French locale, and "xx" to the stored "es". Short or underscored
  // forms map to the shipped spelling, as "zh" to "zh-CN".
  struct {
    const char* forced;
    const char* stored;  // null: no choice stored
    const char* locale;
    const char* shown;
  } cases[] = {
      {"", nullptr, "", "en"},
      {"", nullptr, "de_DE.UTF-8", "de"},
      {"", nullptr, "ja_JP.UTF-8", "en"},
      {"", "ru", "de_DE.UTF-8", "ru"},
      {"", "klingon", "fr_FR.UTF-8", "fr"},
      {"zh", "ru", "de_DE.UTF-8", "zh-CN"},
      {"pt_BR", nullptr, "", "pt-BR"},
      {"xx", "es", "", "es"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.forced) + " / " + (test.stored ? test.stored : "-") + " / " + test.locale);
    MemoryPreferencesStore store;
    // Without a choice the key is left unset, which differs from storing an empty text.
    if (test.stored) store.SetString(GameLanguage::kPreferenceKey, test.stored);
    EXPECT_EQ(GameLanguage::Resolve(&store, test.forced, test.locale), test.shown);
  }
  // A null store is accepted and counts as no stored choice.
  EXPECT_EQ(GameLanguage::Resolve(nullptr, "", "es_ES"), "es");
}

// Letter case and the separator do not matter, so "ZH_cn" gives "zh-CN". Unlike Resolve, an
// unknown code is an error here rather than a reason to fall back.
TEST_F(GameLanguageTest, ACodeOnTheCommandLineIsAShippedLanguageOrAnErrorListingThem) {
  EXPECT_EQ(GameLanguage::ParseCode("pt-BR").Value(), "pt-BR");
  EXPECT_EQ(GameLanguage::ParseCode("ZH_cn").Value(), "zh-CN");
  Result<std::string> unknown = GameLanguage::ParseCode("tlh");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.ErrorMessage(), "unknown language 'tlh': the game has en, es, de, fr, pt-BR, ru, zh-CN");
}

// The settings' choice shows at once and is flushed, so a restart (or a crash) keeps it.
TEST_F(GameLanguageTest, AChoiceIsShownAtOnceAndKeptInThePreferences) {
  GameLanguage::Start(&preferences, GRIDLOT_ASSETS_DIR, "", "");
  EXPECT_EQ(GameLanguage::Current(), "en");
  EXPECT_EQ(Localisation::Instance().Get("UI/Yes"), "Yes");
  // The revision has to grow when the table changes, so that a holder of an older number can tell
  // its text is stale.
  const uint64_t before = Localisation::Instance().revision();

  ASSERT_TRUE(GameLanguage::Choose("de").IsOk());
  EXPECT_EQ(GameLanguage::Current(), "de");
  EXPECT_EQ(Localisation::Instance().Get("UI/Yes"), "Ja");
  EXPECT_GT(Localisation::Instance().revision(), before);
  // Reads only what was flushed; a value that was set but not flushed would fail here.
  EXPECT_EQ(preferences.FlushedValues().GetString(GameLanguage::kPreferenceKey, ""), "de");
  EXPECT_EQ(GameLanguage::Resolve(&preferences, "", "fr_FR"), "de");

  // A refused choice must leave the current language as it was.
  EXPECT_FALSE(GameLanguage::Choose("xx").IsOk());
  EXPECT_EQ(GameLanguage::Current(), "de");
}

}  // namespace
}  // namespace gridlot
