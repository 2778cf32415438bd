#pragma once
// The settings' language control: a button showing the language the game is in, by its own
// name ("Deutsch", "简体中文"). A press moves to the next shipped language, in the order of
// ShippedLanguages(), after the last back to the first; the choice is stored and every text on
// screen changes at once (GameLanguage::Choose).
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "ui/localised_text.h"

namespace gridlot {

class LanguageButton : public Component {
 public:
  Ref<Text> label;  // the language's name

  void OnClick();
  void Refresh();

  void OnEnable() override { Refresh(); }
  void LateUpdate() override {
    if (watch_.Changed()) Refresh();
  }

 private:
  LanguageWatch watch_;
};

}  // namespace gridlot
