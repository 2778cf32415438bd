/*
 * Reads the level files of a folder, then builds a button and a popup with one row per level. The
 * loaded levels end up in a component on the canvas, which also switches the button on and off
 * each update. A press on a row passes its index to the popup, whose onPick callback looks the
 * level up in that component and hands its address to the game controller.
 */
#include "scenes/screens/my_levels_layout.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "content/content_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/services/log.h"
#include "scenes/screens/screen_widgets.h"
#include "session/game_controller.h"
#include "ui/localised_text.h"
#include "ui/popup_my_levels_controller.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr float kRowHeight = 120;
constexpr float kRowGap = 20;
constexpr float kListWidth = 860;

// Holds the levels for the scene's life and shows the button only on the home screen, where
// the first touch would start the normal level.
class MyLevelsHome final : public Component {
 public:
  // PlayOwnLevel gets a pointer to an element of this vector, so it must not be resized or
  // replaced while that level may be in use.
  std::vector<OwnLevel> levels;
  Ref<GameObject> button;
  Ref<PopupMyLevelsController> list;

  void Update() override {
    // The button needs a started stage that is not yet won, a live controller and no own level in
    // play.
    const bool home = GameController::StartStage && !GameController::WinStage && GameController::instance &&
                      !GameController::instance->PlaysOwnLevel();
    if (GameObject* shown = button.get(); shown && shown->activeSelf() != home) shown->SetActive(home);
  }
};

}  // namespace

std::vector<OwnLevel> LoadOwnLevels(const std::filesystem::path& folder, const LevelDatabase& kinds) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code overloads report failure instead of throwing. A missing folder leaves the loop
  // unentered, and a failed step ends it with the files found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json" && it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory order is unspecified, so sorting makes the list stable. The comparison is by text:
  // "level10.json" comes before "level2.json".
  std::sort(files.begin(), files.end());
  std::vector<OwnLevel> levels;
  for (const std::filesystem::path& file : files) {
    Result<Level> level = ContentLoader::LoadLevelFile(file, kinds);
    if (!level) {
      Log::Warning("my levels: {} left out: {}", file.string(), level.ErrorMessage());
      continue;
    }
    levels.push_back({file.stem().string(), std::move(level).Value()});
  }
  return levels;
}

PopupMyLevelsController* BuildMyLevels(const std::filesystem::path& folder, const LevelDatabase& kinds,
                                       int sortingOrder) {
  std::vector<OwnLevel> levels = LoadOwnLevels(folder, kinds);
  // Leaves before the canvas is made, so an empty folder adds no objects to the scene.
  if (levels.empty()) return nullptr;
  Canvas* canvas = UiBuilder::MakeCanvas("MyLevelsCanvas", sortingOrder);
  UiBuilder screen(canvas);
  MyLevelsHome* home = canvas->gameObject()->AddComponent<MyLevelsHome>();
  // On the road above the lot, clear of the caption, the lot and the power-ups; built first, so
  // the list's backdrop covers it.
  auto shown = std::make_shared<PopupMyLevelsController*>(nullptr);
  LabelledButton open = MakeBigButton(screen, "btnMyLevels", Anchor::Top, {0, -430}, {460, kBigButtonHeight}, "",
                                      "button_green", [shown] {
                                        if (*shown) (*shown)->Show(nullptr);
                                      });
  LocalisedText::Attach(open.label, "UI/My levels");

  const float listHeight = float(levels.size()) * (kRowHeight + kRowGap) + 400;
  PopupFrame frame = MakePopupFrame(screen, "PopupMyLevels", {kListWidth + 80, std::min(listHeight, 1500.0f)});
  UiBuilder panel = frame.inside();
  Text* title = panel.MakeText("Title", Anchor::Top, {0, -40}, {kListWidth, 100}, "", 64, TextDark());
  LocalisedText::Attach(title, "UI/My levels");
  title->bold = true;
  std::vector<Ref<Button>> rows;
  PopupMyLevelsController* list = nullptr;
  auto pick = std::make_shared<PopupMyLevelsController*>(nullptr);
  for (size_t index = 0; index < levels.size(); ++index) {
    // Rows step down by 140: index 0 sits at -170, index 1 at -310, index 2 at -450.
    const float y = -170 - float(index) * (kRowHeight + kRowGap);
    LabelledButton row = panel.MakeButton("btnMyLevel", Anchor::Top, {0, y}, {kListWidth, kRowHeight},
                                          levels[index].title, [pick, index] {
                                            if (*pick) (*pick)->Pick(int(index));
                                          }, Color::FromHex(0xe8eef8));
    rows.push_back(row.button);
  }
  LabelledButton close = MakeBigButton(panel, "btnCloseMyLevels", Anchor::Bottom, {0, 40}, {420, kBigButtonHeight},
                                       "", "button_grey");
  LocalisedText::Attach(close.label, "UI/Close");
  // The popup component exists only from here on, so the row and button handlers made earlier
  // reach it through the shared slots filled next.
  list = AttachPopup<PopupMyLevelsController>(frame);
  *pick = list;
  *shown = list;
  list->rows = std::move(rows);
  close.button->onClick.AddListener([list] { list->OnCloseClicked(); });

  // The move must come after the loop above, which reads the titles from the local vector; from
  // here on only the component's vector holds the levels.
  home->levels = std::move(levels);
  home->button = open.button->gameObject();
  home->list = list;
  MyLevelsHome* holder = home;
  list->onPick = [holder](int index) {
    // The index is checked against the component's vector, and a pick without a live controller is
    // ignored.
    if (GameController::instance && index >= 0 && index < int(holder->levels.size()))
      GameController::instance->PlayOwnLevel(&holder->levels[size_t(index)].level);
  };
  return list;
}

}  // namespace gridlot
