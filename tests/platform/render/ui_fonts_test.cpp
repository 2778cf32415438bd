// The interface's fonts against every text of every language: the face chosen for a string has
// a picture for each of its characters, so no text shows the missing-glyph box.
#include "platform/render/ui_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/ui_text_layout.h"
#include "platform/services/language.h"
#include "platform/services/localisation.h"

namespace gridlot {
namespace {

int MissingCharacters(UiFonts& fonts, std::string_view text, bool bold, FontFace* face = nullptr) {
  const std::u32string characters = DecodeUtf8(text);
  const FontFace chosen = fonts.FaceFor(characters, bold);
  if (face) *face = chosen;
  int missing = 0;
  for (char32_t c : characters) missing += fonts.Provides(chosen, c) ? 0 : 1;
  return missing;
}

TEST(UiFontsTest, EveryTextOfEveryLanguageHasAPictureForEachCharacter) {
  UiFonts fonts;
  if (!fonts.available()) GTEST_SKIP() << "no interface fonts installed";
  // A character no font here has, so the count can fail.
  EXPECT_EQ(MissingCharacters(fonts, "a\xee\x80\x80", true), 1);
  int fallback_texts = 0;
  for (const LanguageInfo& language : ShippedLanguages()) {
    Result<Localisation::Table> table =
        Localisation::ReadTable(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, language.code));
    ASSERT_TRUE(table) << table.ErrorMessage();
    ASSERT_FALSE(table.Value().empty());
    for (const auto& [term, text] : table.Value()) {
      for (bool bold : {false, true}) {
        FontFace face{};
        EXPECT_EQ(MissingCharacters(fonts, text, bold, &face), 0) << language.code << " " << term << ": " << text;
        if (face == FontFace::Fallback || face == FontFace::FallbackBold) ++fallback_texts;
      }
    }
  }
  EXPECT_GT(fallback_texts, 100) << "the Chinese texts are drawn with the CJK font";
}

}  // namespace
}  // namespace gridlot
