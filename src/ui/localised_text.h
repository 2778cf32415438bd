#pragma once
// The screens' texts by localisation term, looked up when shown.
//   Localised("UI/Ok")                   the term's text (the term itself when it has none)
//   LocalisedFormat("UI/moves X", 4)     the text with "{0}" filled in
//   LocalisedText::Attach(label, "UI/Next")  a fixed caption that looks its term up whenever
//                                        the label is switched on or the language changes
//   LanguageWatch                        tells a screen with formatted texts to make them again
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/services/format.h"
#include "platform/services/localisation.h"

namespace gridlot {

class Text;

inline std::string Localised(std::string_view term) { return Localisation::Instance().Get(term); }

template <typename... Args>
std::string LocalisedFormat(std::string_view term, const Args&... args) {
  return FormatComposite(Localised(term), args...);
}

// True once after each change of the texts' tables since it was made or last asked.
class LanguageWatch {
 public:
  bool Changed() {
    const uint64_t now = Localisation::Instance().revision();
    if (now == seen_) return false;
    seen_ = now;
    return true;
  }

 private:
  uint64_t seen_ = Localisation::Instance().revision();
};

class LocalisedText : public Component {
 public:
  std::string term;

  // Adds the component to the label's object, sets the term and shows its text now.
  static LocalisedText* Attach(Text* label, std::string term);

  void OnEnable() override { Refresh(); }
  // A language chosen while the caption is shown applies in the same frame: a press is handled
  // after Update and before LateUpdate.
  void LateUpdate() override {
    if (watch_.Changed()) Refresh();
  }
  void Refresh();

 private:
  LanguageWatch watch_;
};

}  // namespace gridlot
