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
    const nlohmann::ordered_json table = nlohmann::ordered_json::parse(file);
    ASSERT_TRUE(table.is_object()) << entry.path();
    std::string previous;
    for (const auto& [term, text] : table.items()) {
      EXPECT_TRUE(text.is_string()) << entry.path() << " " << term;
      EXPECT_LT(previous, term) << entry.path() << ": not sorted or duplicated at " << term;
      previous = term;
    }
  }
}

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
  EXPECT_EQ(localisation.TermCount(), 2u);
}

}  // namespace
}  // namespace gridlot
