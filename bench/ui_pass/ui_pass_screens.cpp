/*
 * Fills real game screens with fixed values so that each benchmark run draws the same picture.
 * SetUpServices has to run first, because the texts and the player record come from what it
 * installs. Each screen builder then makes the HUD through MakeHud and opens its popup on top by
 * setting widget fields directly or calling the panel's own show method. Data handed over by
 * pointer is static, so it stays valid after the builder returns. The sprite sheet stands apart
 * and uses only a bare canvas.
 */
#include "ui_pass_screens.h"

#include <algorithm>

#include "app/app_services.h"
#include "content/game_information.h"
#include "content/level.h"
#include "content/level_database.h"
#include "platform/engine/game_object.h"
#include "platform/services/localisation.h"
#include "ui/localised_text.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/ui_builder.h"
#include "progress/data_manager.h"
#include "scenes/screens/challenge_screens_layout.h"
#include "scenes/screens/end_of_level_panels_layout.h"
#include "scenes/screens/hud_layout.h"
#include "ui/challenge_panel_controller.h"
#include "ui/game_ui_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/popup_notice_controller.h"
#include "ui/popup_win_controller.h"
#include "ui/toast_manager.h"
#include "scenes/screens/service_popups_layout.h"

namespace gridlot::bench_screens {

namespace {
GameHudLayout MakeHud() {
  GameHudLayout hud = BuildGameHud();
  GameUIController* ui = hud.gameUI;
  ui->SetLevelText(GameMode::NormalLevel, 11);
  ui->SetMoveUsed(true, 8, 20, 0, false, false);
  ui->SetTimeText(true, 75);
  ui->SetSpecificCarTypeCount(0, 3, 3, 2);
  ui->specificCarType->SetActive(true);
  ui->specificCarTypeIcon->sprite = "icons/classic/car1x2";
  ui->specificCarTypeText->text = "2/2";
  ui->SetRedDotStoreButton(true);
  hud.starText->text = "2";
  hud.comboBar->SetValueWithoutNotify(0.6f);
  // The value was set without notifying listeners, so the bar is refreshed explicitly before it is
  // drawn.
  hud.comboBar->UpdateVisuals();
  hud.txtCombo->text = "Combo x3";
  hud.hint.countText->text = "3";
  // The hint button shows a count and this one a plus, so one picture covers both badge styles.
  hud.destroyCar.countBadge->SetActive(false);
  hud.destroyCar.plusBadge->SetActive(true);
  return hud;
}
}  // namespace

void SetUpServices() {
  // Static because the record and the application services are both given its address and go on
  // using it after this function returns. Repeated calls share the same store.
  static MemoryPreferencesStore preferences;
  (void)Localisation::Instance().Load(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en"));
  DataManagerServices record;
  record.preferences = &preferences;
  DataManager::UseServices(record);
  AppServices services;
  services.preferences = &preferences;
  services.recordAvailable = true;
  // Replaces the whole set, so the slots left unset here, such as analytics and notifications,
  // become null.
  AppServices::Install(services);
}

void BuildPlayingHud() { MakeHud(); }

void BuildChallengeList() {
  MakeHud();
  static Level challenge;
  challenge.maximumMove = 20;
  static LevelDatabase database;
  // The 60 entries all point to the one static level. Using assign instead of appending keeps the
  // length at 60 when the screen is built again.
  database.challenges.assign(60, &challenge);
  database.challengeEasys.assign(60, &challenge);
  static GameInformation catalogue;
  DataManager& record = DataManager::Instance();
  record.CurrentLevelId = 25;
  // The record is shared between calls, so earlier progress is overwritten with defaults, in lists
  // as long as the challenge lists.
  record.challengeDatas.assign(60, {});
  record.challengeEasyDatas.assign(60, {});
  // The first two entries get a result, the third is only marked as played, and the other 57 keep
  // their defaults.
  record.challengeDatas[0] = {14, true};
  record.challengeDatas[1] = {19, true};
  record.challengeDatas[2].playedForFirstTime = true;
  BuildChallengeScreens(&database, &catalogue).panel->Show();
}

void BuildWinPopup() {
  MakeHud();
  static GameInformation catalogue;
  catalogue.chestStarCounts = {8};
  EndOfLevelPanels panels = BuildEndOfLevelPanels(&catalogue);
  PopupWinController* win = panels.win;
  win->gameObject()->SetActive(true);
  win->starText->text = "3";
  // 5 of 8 stars is 0.625; the bar, the text below and the chest's star count above have to agree.
  win->scoreBar->SetValueWithoutNotify(0.625f);
  win->scoreBar->UpdateVisuals();
  win->scoreProgressText->text = "5/8";
}

void BuildOutOfMovesAndToast() {
  MakeHud();
  EndOfLevelPanels panels = BuildEndOfLevelPanels(nullptr);
  panels.outOfMove->gameObject()->SetActive(true);
  panels.outOfMove->txtLevelFailReason->text = Localisation::Instance().Find("UI/Level failed!").value_or("");
  panels.outOfMove->txtExtraMove->text = "+ " + LocalisedFormat("UI/moves X", 5);
  ServicePopups services = BuildServicePopups();
  // The toast is switched on and made opaque directly, so the picture does not depend on how far
  // an animation has run.
  services.toast->canvasGroup->gameObject()->SetActive(true);
  services.toast->canvasGroup->alpha = 1;
  // This text also makes the pass draw glyphs beyond the Latin ones.
  services.toast->txtToast->text = "金币不足！  ";
}

void BuildNotice() {
  MakeHud();
  ServicePopups services = BuildServicePopups();
  PopupNoticeController* notice = services.notice;
  notice->gameObject()->SetActive(true);
  notice->_title->text = Localised("UI/Quit Game?");
  notice->_message->text = "Your progress on this level will be lost.";
  notice->_buttonOkTitle->text = Localised("UI/Yes");
  notice->_buttonCancelTitle->text = Localised("UI/No");
  // Leaves just the Yes and No buttons visible.
  notice->_buttonDone->gameObject()->SetActive(false);
}

// Lays out names from first onwards, stopping after count cells or at the end of the list. Five
// columns of 216 units fill the 1080 width, and 40 cells make 8 rows of 230, which with the 40
// margin end at 1880.
void BuildSpriteSheet(const std::vector<std::string>& names, int first, int count) {
  Canvas* canvas = UiBuilder::MakeCanvas("SpriteSheet", 0);
  UiBuilder sheet(canvas);
  sheet.MakePanel("Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0xd6e4ee));
  const int columns = 5;
  const float cell_width = 1080.0f / columns, cell_height = 230;
  for (int i = 0; i < count && first + i < int(names.size()); ++i) {
    const std::string& name = names[size_t(first + i)];
    // The centre of the cell, with y running downwards as negative values. Cell 7 is column 2, row
    // 1: x = 2.5 * 216 = 540 and y = -40 - 1.5 * 230 = -385.
    const float x = (float(i % columns) + 0.5f) * cell_width, y = -40 - (float(i / columns) + 0.5f) * cell_height;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    const bool panel = name.rfind("button_", 0) == 0 || name.rfind("panel_", 0) == 0 || name.rfind("bar_", 0) == 0;
    Vector2 size = panel ? Vector2{180, 90} : Vector2{150, 150};
    // The position is the top-left corner, raised by 20 to leave room for the label. In cell 7 a
    // 150-unit icon spans -290 to -440 and its label -460 to -500, the cell's lower edge.
    Image* image = sheet.MakePanel(name, Anchor::TopLeft, {x - size.x / 2, y + size.y / 2 + 20}, size,
                                   name == "circle" || name == "button_round" || panel ? Color::White() : Color::White(),
                                   name);
    image->type = panel ? Image::Type::Sliced : Image::Type::Simple;
    image->sliceBorder = {45, 45, 45, 45};
    image->preserveAspect = true;
    Text* label = sheet.MakeText(name + "Label", Anchor::TopLeft, {x - cell_width / 2, y - 75}, {cell_width, 40}, name,
                                 22, Color::FromHex(0x2b2f3a));
    // Long names shrink, down to size 12, instead of wrapping out of the 40-unit label.
    label->bestFit = true;
    label->minFontSize = 12;
    label->wrap = false;
  }
}

}  // namespace gridlot::bench_screens
