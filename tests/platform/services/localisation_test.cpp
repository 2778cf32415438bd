/*
 * Checks the table that maps terms such as UI/Yes to the text shown on screen. Tables come from
 * JSON files, through Load for one file or UseLanguage for a language laid over English, and are
 * read with Get or Find. Get always has something to show: the text, the English text or the term
 * itself. Some tests read the shipped assets, the others write small files to a temporary folder.
 * Log captures confirm that each gap is reported once.
 */
#include "platform/services/localisation.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/format.h"
#include "platform/services/log.h"
#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

using testing_support::TemporaryFolder;

// The stream closes at the end of its statement, so the text is on disk when the path is returned.
// Any subfolder in name must already exist, because the stream does not create it and nothing here
// reports the failure.
std::filesystem::path WriteFile(const TemporaryFolder& folder, const std::string& name, const std::string& text) {
  const auto path = folder.Path() / name;
  std::ofstream(path) << text;
  return path;
}

TEST(LocalisationTest, ShippedEnglishLoadsAndFormatsItsTerms) {
  Localisation localisation;
  const auto path = Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en");
  ASSERT_TRUE(localisation.Load(path).IsOk()) << path;
  EXPECT_EQ(localisation.Get("UI/Quit Game?"), "Quit Game?");
  EXPECT_EQ(FormatComposite(localisation.Get("UI/CHALLENGE X"), {3}), "CHALLENGE 3");
  EXPECT_EQ(FormatComposite(localisation.Get("UI/Require level X"), {10}), "Require level 10");
}

// Others add terms to the shipped table: it must stay a flat object of strings, sorted by term.
TEST(LocalisationTest, ShippedTablesAreFlatAndSortedByTerm) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GRIDLOT_ASSETS_DIR) / "localisation")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    // ordered_json keeps the members in file order; the plain json type sorts its keys and would
    // hide a misplaced term.
    const nlohmann::ordered_json table = nlohmann::ordered_json::parse(file);
    ASSERT_TRUE(table.is_object()) << entry.path();
    std::string previous;
    for (const auto& [term, text] : table.items()) {
      EXPECT_TRUE(text.is_string()) << entry.path() << " " << term;
      // The order is by byte value, so capitals come before small letters: UI/LEVEL X belongs
      // before UI/Level failed!.
      EXPECT_LT(previous, term) << entry.path() << ": not sorted or duplicated at " << term;
      previous = term;
    }
  }
}

// Get falls back to the term, while Find reports the gap as an empty optional, so callers can tell
// the two cases apart.
TEST(LocalisationTest, AMissingTermShowsTheTermAndIsLoggedOnce) {
  Localisation localisation;
  localisation.Set("UI/Yes", "Oui");
  ScopedLogCapture capture;
  EXPECT_EQ(localisation.Get("UI/Yes"), "Oui");
  EXPECT_EQ(localisation.Get("UI/Level failed!"), "UI/Level failed!");
  EXPECT_EQ(localisation.Get("UI/Level failed!"), "UI/Level failed!");
  EXPECT_FALSE(localisation.Find("UI/Level failed!").has_value());
  EXPECT_EQ(capture.Count(LogLevel::Warning, "UI/Level failed!"), 1u);
}

// In nested.json a good member comes before the bad one, which shows that a failed load does not
// leave half of its terms behind. The number in huge.json is valid syntax but too large for a
// double, so the parser reports it as a range error, not a syntax error.
TEST(LocalisationTest, LoadFailuresNameTheFileAndKeepTheTable) {
  TemporaryFolder folder;
  struct Case {
    const char* name;
    std::string text;
    std::string fragment;
  } cases[] = {
      {"broken.json", "{\"UI/Yes\": ", "not valid JSON"},
      {"array.json", "[\"UI/Yes\"]", "expected an object"},
      {"nested.json", "{\"UI/Yes\": \"Ja\", \"UI/Menu\": {\"a\": 1}}", "member \"UI/Menu\""},
      {"huge.json", "{\"UI/Yes\": 1e400}", "number overflow"},
  };
  Localisation localisation;
  localisation.Set("UI/Yes", "Yes");
  for (const Case& test_case : cases) {
    const auto path = WriteFile(folder, test_case.name, test_case.text);
    Status loaded = localisation.Load(path);
    ASSERT_FALSE(loaded.IsOk()) << test_case.name;
    EXPECT_NE(loaded.ErrorMessage().find(path.string()), std::string::npos) << loaded.ErrorMessage();
    EXPECT_NE(loaded.ErrorMessage().find(test_case.fragment), std::string::npos) << loaded.ErrorMessage();
    EXPECT_EQ(localisation.Get("UI/Yes"), "Yes") << "the old table stays after " << test_case.name;
  }
  Status missing = localisation.Load(folder.Path() / "absent.json");
  ASSERT_FALSE(missing.IsOk());
  EXPECT_NE(missing.ErrorMessage().find("absent.json"), std::string::npos);

  ASSERT_TRUE(localisation.Load(WriteFile(folder, "de.json", "{\"UI/Yes\": \"Ja\", \"UI/No\": \"Nein\"}")).IsOk());
  EXPECT_EQ(localisation.Get("UI/Yes"), "Ja");
  // UI/Yes was already in the table and takes the new text, so there are two terms and not three.
  EXPECT_EQ(localisation.TermCount(), 2u);
}

// A language is read over English: a term it lacks shows the English text, logged once; a term
// neither has shows itself. A language without a file shows English and says so.
TEST(LocalisationTest, ALanguageFallsBackToEnglishForATermItLacksAndEnglishForAMissingFile) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.Path() / "localisation");
  WriteFile(folder, "localisation/en.json", R"({"UI/Yes": "Yes", "UI/No": "No", "UI/LEVEL X": "LEVEL {0}"})");
  WriteFile(folder, "localisation/de.json", R"({"UI/Yes": "Ja", "UI/LEVEL X": "LEVEL {0}"})");
  Localisation localisation;
  // The revision has to grow when the language changes, so a holder of older text can notice that
  // it is out of date.
  const uint64_t before = localisation.revision();
  ASSERT_TRUE(localisation.UseLanguage(folder.Path(), "de").IsOk());
  EXPECT_GT(localisation.revision(), before);
  EXPECT_EQ(localisation.language(), "de");
  ScopedLogCapture capture;
  // UI/No is asked for twice so that the count below can show that its warning is not repeated.
  struct {
    const char* term;
    const char* shown;
  } cases[] = {{"UI/Yes", "Ja"}, {"UI/No", "No"}, {"UI/No", "No"}, {"UI/Quit Game?", "UI/Quit Game?"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.term);
    EXPECT_EQ(localisation.Get(test.term), test.shown);
  }
  // Find also looks in the English table, not just in the chosen language.
  EXPECT_EQ(localisation.Find("UI/No"), "No");
  EXPECT_EQ(capture.Count(LogLevel::Warning, "no de text for the term \"UI/No\", the English one is shown"), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "UI/Quit Game?"), 1u);

  // A missing language file is both an error and a switch: the call fails, yet English is in use
  // afterwards and German is gone.
  Status absent = localisation.UseLanguage(folder.Path(), "ru");
  ASSERT_FALSE(absent.IsOk());
  EXPECT_NE(absent.ErrorMessage().find("ru.json"), std::string::npos) << absent.ErrorMessage();
  EXPECT_EQ(localisation.language(), "en");
  EXPECT_EQ(localisation.Get("UI/Yes"), "Yes");

  ASSERT_TRUE(localisation.UseLanguage(folder.Path(), "en").IsOk());
  EXPECT_EQ(localisation.Get("UI/No"), "No");
  // The capture has been running since the German part, so the one warning counted here is the
  // earlier one for UI/No.
  EXPECT_EQ(capture.Count(LogLevel::Warning, "the English one is shown"), 1u) << "English has no language beneath it";
}

}  // namespace
}  // namespace gridlot
