/*
 * Builds small widget scenes in the current engine and tells the pixel tests where on the screen
 * to look for them. Positions and sizes go in as canvas units, while the returned rectangles are
 * screen pixels, so the two differ by the canvas scale. An engine must therefore be current before
 * a scene is built, and it must be the one that is rendered later. The remaining functions build
 * the real screens or load the real content, to collect sprite names or to hand out the level
 * caption.
 */
#include "ui_pass_scenes.h"

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content/game_mode.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/localisation.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_builder.h"
#include "scenes/screens/end_of_level_panels_layout.h"
#include "scenes/screens/hud_layout.h"
#include "scenes/screens/service_popups_layout.h"
#include "ui/game_ui_controller.h"

namespace gridlot::ui_scenes {

Canvas* MakeCanvas(int sortingOrder) { return UiBuilder::MakeCanvas("TestCanvas", sortingOrder); }

// The rectangle is that of the text box, not of its letters, and is a copy: changing the text
// later through `made` does not update it.
Rect AddCaption(Canvas* canvas, const std::string& text, Color color, Vector2 position, Vector2 size, int fontSize,
                TextAnchor alignment, Text** made) {
  Text* caption = UiBuilder(canvas).MakeText("Caption", Anchor::Centre, position, size, text, fontSize, color);
  caption->bold = true;
  caption->alignment = alignment;
  if (made) *made = caption;
  return caption->rectTransform()->ScreenRect();
}

Rect AddSprite(Canvas* canvas, const std::string& sprite, Color color, Vector2 position, Vector2 size, bool sliced,
               GameObject** made) {
  Image* image = UiBuilder(canvas).MakePanel("Sprite", Anchor::Centre, position, size, color, sprite);
  image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
  // At 600 x 150 the border is 75 on all four sides: the top and bottom borders meet in the
  // middle, and 450 units are left to stretch between the ends.
  if (sliced) image->sliceBorder = {size.y / 2, size.y / 2, size.y / 2, size.y / 2};
  if (made) *made = image->gameObject();
  return image->rectTransform()->ScreenRect();
}

Rect AddRadialFill(Canvas* canvas, Vector2 size, float amount, int origin, bool clockwise, Color color) {
  Image* image = UiBuilder(canvas).MakePanel("Radial", Anchor::Centre, {0, 0}, size, color);
  image->type = Image::Type::Filled;
  // The sweep turns about the centre, so 0.25 from the bottom going clockwise covers the lower
  // left quadrant.
  image->fillMethod = Image::FillMethod::Radial360;
  image->fillOrigin = origin;
  image->fillClockwise = clockwise;
  image->SetFillAmount(amount);
  return image->rectTransform()->ScreenRect();
}

// The group sits on the holder, so its alpha reaches the panel and the text together.
void AddPanelInGroup(Canvas* canvas, Color color, float alpha) {
  RectTransform* holder = UiBuilder(canvas).MakeRect("Group", Anchor::Stretch, {0, 0}, {0, 0});
  UiBuilder::AddGroup(holder, alpha);
  UiBuilder(holder).MakePanel("Panel", Anchor::Stretch, {0, 0}, {0, 0}, color, "panel_rounded");
  UiBuilder(holder).MakeText("Text", Anchor::Centre, {0, 0}, {800, 200}, "Hidden", 90, color);
}

// The child starts at the viewport's left edge but is twice as wide, so without the clip its right
// half would show.
Rect AddMaskedChild(Canvas* canvas, Color color) {
  Image* view = UiBuilder(canvas).MakePanel("Viewport", Anchor::Left, {0, 0}, {540, 1920}, Color::Clear());
  view->gameObject()->AddComponent<RectMask>();
  UiBuilder(view).MakePanel("Child", Anchor::Left, {0, 0}, {1080, 600}, color);
  return view->rectTransform()->ScreenRect();
}

std::vector<std::string> SpriteNamesOfTheScreens() {
  (void)Localisation::Instance().Load(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en"));
  BuildGameHud();
  BuildEndOfLevelPanels(nullptr);
  BuildServicePopups();
  std::vector<std::string> names;
  for (Image* image : Engine::Current().FindObjectsOfType<Image>(true)) {
    // Images without a sprite name are dropped; names used by several images stay in as
    // duplicates.
    if (!image->sprite.empty()) names.push_back(image->sprite);
  }
  return names;
}

std::vector<std::string> SpriteNamesOfTheContent() {
  ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  EXPECT_TRUE(loaded) << loaded.ErrorMessage();
  std::vector<std::string> names;
  // The expectation above has already failed the test; returning here avoids reading a value that
  // is absent.
  if (!loaded) return names;
  const Content& content = *loaded.Value();
  for (int i = 0; i < content.levelDatabase.MovableObjectsCount(); ++i) {
    for (const std::string& icon : content.levelDatabase.GetMovableObject(i)->icons) names.push_back(icon);
  }
  for (const HelpItemInfo& item : content.gameInformation.helpItemInfos) names.push_back(item.sprite);
  for (const ItemInfo& item : content.gameInformation.itemInfos) names.push_back(item.icon);
  for (const auto& product : content.productDatabase.products) names.push_back(product->PreviewSprite);
  names.push_back(content.gameInformation.coinSprite);
  return names;
}

Hud BuildHud(int level) {
  const Status loaded = Localisation::Instance().Load(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en"));
  EXPECT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  GameHudLayout layout = BuildGameHud();
  // The level index counts from zero: 12 goes in as 11 and reads "LEVEL 12".
  layout.gameUI->SetLevelText(GameMode::NormalLevel, level - 1);
  Hud hud;
  Text* caption = layout.gameUI->levelText.get();
  hud.caption = caption->gameObject();
  hud.captionText = caption->text;
  hud.levelCaption = caption->rectTransform()->ScreenRect();
  return hud;
}

}  // namespace gridlot::ui_scenes
