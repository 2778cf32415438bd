/*
 * Holds the translated terms to the English ones from two sides: the checker must find nothing in
 * the shipped assets, and must give exact messages for a temporary folder of faulty files. Between
 * the two, every listed term that takes arguments is read from each language's table and formatted
 * with sample values, which catches a translation that would show a raw brace or drop a number.
 * The parser of format items is also tried alone, since the checker's comparison of arguments
 * rests on what counts as one item. The tests share no state, and the faulty folder is made and
 * removed within its own test.
 */
#include "main/language_files_check.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/format.h"
#include "platform/services/language.h"
#include "platform/services/localisation.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;

TEST(LanguageFilesCheckTest, TheShippedLanguagesHaveEveryEnglishTermWithItsArguments) {
  const std::vector<std::string> errors = CheckLanguageFiles(GRIDLOT_ASSETS_DIR);
  // One failure per message, so a single run lists every fault instead of stopping at the first.
  for (const std::string& error : errors) ADD_FAILURE() << error;
}

// The terms that take arguments, formatted in every language as the screens format them: each
// argument shows, and no brace is left over.
TEST(LanguageFilesCheckTest, TermsWithArgumentsShowTheirValuesInEveryLanguage) {
  struct {
    const char* term;
    std::vector<FormatArg> arguments;
    // Text that must appear after formatting. It differs from the argument where the term pads its
    // numbers: 2 and 5 have to show as "02" and "05".
    std::vector<const char*> shown;
  } cases[] = {
      {"UI/LEVEL X", {1234}, {"1234"}},
      {"UI/CHALLENGE X", {17}, {"17"}},
      {"UI/Require level X", {45}, {"45"}},
      {"UI/moves X", {7}, {"7"}},
      {"UI/move X", {1}, {"1"}},
      {"UI/moves left X", {12}, {"12"}},
      {"UI/move left X", {1}, {"1"}},
      {"UI/Move Left Tutorial", {23}, {"23"}},
      {"UI/Ambulance Tutorial", {6}, {"6"}},
      {"UI/Time Tutorial", {2, 5}, {"02", "05"}},
      {"UI/VIP Tutorial", {"V.I.P."}, {"V.I.P."}},
      {"UI/Progress cannot be saved", {"/data/gridlot"}, {"/data/gridlot"}},
      {"UI/Challenge Notification Description 1", {31}, {"31"}},
      {"UI/Challenge Notification Description 2", {32}, {"32"}},
      {"UI/Challenge Notification Description 4", {3}, {"3"}},
  };
  int formatted = 0;
  for (const LanguageInfo& language : ShippedLanguages()) {
    Result<Localisation::Table> table =
        Localisation::ReadTable(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, language.code));
    // A table that cannot be read ends the whole test, so the languages after it are not tried.
    ASSERT_TRUE(table) << table.ErrorMessage();
    for (const auto& test : cases) {
      SCOPED_TRACE(std::string(language.code) + " " + test.term);
      auto found = table.Value().find(test.term);
      ASSERT_NE(found, table.Value().end());
      const std::string text = FormatComposite(found->second, test.arguments);
      for (const char* value : test.shown) EXPECT_NE(text.find(value), std::string::npos) << text;
      // None of the arguments holds a brace, so one found here comes from the term itself.
      EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << text;
      ++formatted;
    }
  }
  EXPECT_EQ(formatted, int(ShippedLanguages().size() * std::size(cases)));
}

TEST(LanguageFilesCheckTest, FormatItemsAreReadAsTheFormatterReadsThem) {
  // The result is a set, so the repeated {0:00} counts once. The number format stays part of the
  // item, which makes {0:00} and {0} different.
  EXPECT_EQ(FormatItems("{0:00}:{1:00} and {0:00}").Value(), (std::set<std::string>{"{0:00}", "{1:00}"}));
  // Doubled braces are literal text and give no item; the alignment after the comma is kept.
  EXPECT_EQ(FormatItems("{{literal}} {2,5}").Value(), (std::set<std::string>{"{2,5}"}));
  EXPECT_TRUE(FormatItems("no items").Value().empty());
  for (const char* bad : {"{0", "stray }", "{}", "{x}"}) EXPECT_FALSE(FormatItems(bad)) << bad;
}

// A folder of language files with one fault of each kind: every message names the file and
// the term.
TEST(LanguageFilesCheckTest, AMissingTermOrArgumentNamesTheFileAndTheTerm) {
  std::string pattern = (fs::temp_directory_path() / "gridlot-languages-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the folder path is taken from it only
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  fs::create_directories(folder / "localisation");
  auto write = [&](const std::string& code, const std::string& text) {
    std::ofstream(folder / "localisation" / (code + ".json")) << text;
  };
  write("en", R"({"UI/LEVEL X": "LEVEL {0}", "UI/Time": "{0:00}:{1:00}", "UI/Yes": "Yes"})");
  // The extra term brings no message: a language must have the English terms but may have more.
  write("es", R"({"UI/LEVEL X": "NIVEL {0}", "UI/Time": "{0:00}:{1:00}", "UI/Yes": "Sí", "UI/Extra": "más"})");
  // Swapping {0:00} and {1:00} is accepted, as word order differs between languages; losing {0} is
  // not.
  write("de", R"({"UI/LEVEL X": "LEVEL", "UI/Time": "{1:00}:{0:00}", "UI/Yes": "Ja"})");
  write("fr", R"({"UI/LEVEL X": "NIVEAU {0}", "UI/Time": "{0:00}:{1:00}"})");
  // The brace is reported at byte 7, not 6, because the accented letter takes two bytes in UTF-8.
  write("pt-BR", R"({"UI/LEVEL X": "NÍVEL {0", "UI/Time": "{0}:{1}", "UI/Yes": "Sim"})");
  write("ru", R"(["not an object"])");
  // zh-CN has no file.
  const std::vector<std::string> errors = CheckLanguageFiles(folder);
  const fs::path files = folder / "localisation";
  const std::vector<std::string> expected = {
      (files / "de.json").string() + ": term \"UI/LEVEL X\": format arguments none, English has {0}",
      (files / "fr.json").string() + ": term \"UI/Yes\" is missing (English: \"Yes\")",
      (files / "pt-BR.json").string() + ": term \"UI/LEVEL X\": an unclosed '{' at byte 7",
      (files / "pt-BR.json").string() + ": term \"UI/Time\": format arguments {0} {1}, English has {0:00} {1:00}",
      (files / "ru.json").string() + ": expected an object of term to text",
      (files / "zh-CN.json").string() + ": cannot open the localisation file",
  };
  // Comparing the whole list also fixes the order, by file and then by term, and proves that es
  // gives no message.
  EXPECT_EQ(errors, expected);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace gridlot
