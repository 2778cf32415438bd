/*
 * Checks how a system locale or language tag is matched to one of the languages the game ships.
 * The chain is SystemLocale, which reads the environment, then LanguageForLocale, which returns a
 * shipped code or nothing. The shipped list is also checked against the asset files on disk.
 */
#include "platform/services/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/localisation.h"

namespace gridlot {
namespace {

// Encoding and modifier suffixes, letter case and the choice of underscore or hyphen do not
// matter. A region without its own table falls back to the shipped variant, so pt-PT gives pt-BR.
// For Chinese the script outranks the region: zh-Hans-HK gives zh-CN, while zh-HK alone gives
// nothing.
TEST(LanguageTest, ALocaleOrTagNamesTheShippedLanguageItAsksFor) {
  struct {
    const char* locale;
    std::optional<std::string> language;
  } cases[] = {
      {"de_DE.UTF-8", "de"},
      {"de_AT", "de"},
      {"es_MX.UTF-8", "es"},
      {"fr-CA", "fr"},
      {"FR", "fr"},
      {"en_GB.UTF-8@euro", "en"},
      {"ru_RU.KOI8-R", "ru"},
      {"pt_BR.UTF-8", "pt-BR"},
      {"pt-PT", "pt-BR"},
      {"pt", "pt-BR"},
      {"zh_CN.UTF-8", "zh-CN"},
      {"zh-Hans-SG", "zh-CN"},
      {"zh", "zh-CN"},
      {"zh-Hans-HK", "zh-CN"},
      {"zh_TW.UTF-8", std::nullopt},
      {"zh-Hant", std::nullopt},
      {"zh-HK", std::nullopt},
      {"ja_JP.UTF-8", std::nullopt},
      {"C", std::nullopt},
      {"POSIX", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"", std::nullopt},
      {"_", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.locale);
    EXPECT_EQ(LanguageForLocale(test.locale), test.language);
  }
}

TEST(LanguageTest, EveryShippedLanguageHasItsFileAndEnglishComesFirst) {
  // Adding a language means raising this count.
  ASSERT_EQ(ShippedLanguages().size(), 7u);
  EXPECT_EQ(ShippedLanguages().front().code, kEnglish);
  for (const LanguageInfo& language : ShippedLanguages()) {
    SCOPED_TRACE(std::string(language.code));
    // Compares addresses, so the lookup must return the entry in the shared list and not a copy.
    EXPECT_EQ(FindShippedLanguage(language.code), &language);
    EXPECT_EQ(LanguageForLocale(language.code), std::string(language.code));
    EXPECT_TRUE(std::filesystem::exists(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, language.code)));
    EXPECT_FALSE(language.nativeName.empty());
  }
  // The lookup takes exact codes only; turning pt into pt-BR is the work of LanguageForLocale.
  EXPECT_EQ(FindShippedLanguage("pt"), nullptr);
}

TEST(LanguageTest, TheSystemLocaleIsReadAsPosixOrdersTheVariables) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
  // The old values are copied before any setenv call, which may invalidate pointers from getenv.
  for (Saved& variable : saved) {
    if (const char* value = std::getenv(variable.name)) variable.value = value;
  }
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_MESSAGES", "", 1);
  unsetenv("LC_ALL");
  EXPECT_EQ(SystemLocale(), "fr_FR.UTF-8");  // an empty variable counts as unset
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  EXPECT_EQ(SystemLocale(), "de_DE.UTF-8");
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  EXPECT_EQ(SystemLocale(), "ru_RU.UTF-8");
  // A variable that was unset is removed again, not set to an empty string.
  for (const Saved& variable : saved) {
    if (variable.value) setenv(variable.name, variable.value->c_str(), 1);
    else unsetenv(variable.name);
  }
}

}  // namespace
}  // namespace gridlot
