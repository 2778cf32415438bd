/*
 * Supplies the common pieces from which screens are put together: popup frames, pill buttons,
 * round icon buttons, red dots, icons and localised texts. Each helper creates its objects through
 * a UiBuilder on the given parent, applies the shared look and returns pointers for the caller to
 * connect. Purely decorative images are kept from catching presses, so the press reaches the
 * button or panel behind them.
 */
#include "scenes/screens/screen_widgets.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "ui/localised_text.h"

namespace gridlot::screens {

PopupFrame MakePopupFrame(const UiBuilder& parent, std::string name, Vector2 panelSize) {
  PopupFrame frame;
  RectTransform* root = parent.MakeRect(std::move(name), Anchor::Stretch, {0, 0}, {0, 0});
  frame.root = root->gameObject();
  UiBuilder inRoot(root);
  Image* backdrop = inRoot.MakePanel("Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, Backdrop());
  // The group is on the backdrop alone. The content is its sibling, not its child, so changing
  // this group's alpha leaves the panel as it is.
  frame.backdrop = UiBuilder::AddGroup(backdrop, 1.0f);
  frame.content = inRoot.MakeRect("Content", Anchor::Centre, {0, 0}, panelSize);
  UiBuilder inContent(frame.content);
  // Made before the panel so that it lies behind it; 16 units larger and 14 lower, it shows mostly
  // along the bottom edge.
  Image* shadow = inContent.MakePanel("Shadow", Anchor::Stretch, {0, -14}, {16, 16}, PanelShadow(), "panel_rounded");
  shadow->raycastTarget = false;
  shadow->sliceBorder = {kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius};
  frame.panel = inContent.MakePanel("Panel", Anchor::Stretch, {0, 0}, {0, 0}, Color::White(), "panel_rounded");
  frame.panel->sliceBorder = {kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius};
  // Frames start hidden, so whoever builds a popup can finish filling it before it is shown.
  frame.root->SetActive(false);
  return frame;
}

LabelledButton MakeBigButton(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                             const std::string& term, const std::string& sprite, std::function<void()> onClick) {
  LabelledButton made = where.MakeButton(std::move(name), anchor, position, size, "", std::move(onClick),
                                         Color::White(), sprite);
  // Borders of half the height make the ends round: a button 130 high gets 65 on each side. A
  // sprite border of fixed size would not follow the height.
  made.image->sliceBorder = {size.y / 2, size.y / 2, size.y / 2, size.y / 2};
  made.label->color = TextLight();
  made.label->fontSize = 60;
  made.label->maxFontSize = 60;
  made.label->bestFit = true;
  made.label->minFontSize = 32;
  made.label->shadow = true;
  // An empty term leaves the caption blank, so the caller can attach a term or set the text later.
  if (!term.empty()) LocalisedText::Attach(made.label, term);
  return made;
}

IconButton MakeIconButton(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position,
                          const std::string& icon, std::function<void()> onClick, float size) {
  RectTransform* rect = where.MakeRect(std::move(name), anchor, position, {size, size});
  IconButton made;
  made.face = rect->gameObject()->AddComponent<Image>();
  made.face->sprite = "button_round";
  made.button = rect->gameObject()->AddComponent<Button>();
  made.button->targetGraphic = made.face;
  // Calling an empty std::function throws, so a missing handler is not added; the caller can still
  // add a listener to the returned button.
  if (onClick) made.button->onClick.AddListener(std::move(onClick));
  // The icon takes 62 percent of the face: a size of 100 gives an icon of 62.
  made.icon = MakeIcon(UiBuilder(rect), "Icon", Anchor::Centre, {0, 0}, {size * 0.62f, size * 0.62f}, icon);
  return made;
}

// Returns the white rim, which starts hidden. The coloured dot is its child, so switching the rim
// switches both. With a diameter of 50 the dot is 39 wide, leaving a rim of 5.5 all round.
GameObject* MakeRedDot(const Component* marked, float diameter) {
  Image* rim = UiBuilder(marked).MakePanel("RedDot", Anchor::TopRight, kRedDotOffset * -1.0f, {diameter, diameter},
                                           Color::White(), "circle");
  rim->raycastTarget = false;
  Image* dot = UiBuilder(rim).MakePanel("Dot", Anchor::Centre, {0, 0}, {diameter * 0.78f, diameter * 0.78f}, RedDot(),
                                        "circle");
  dot->raycastTarget = false;
  rim->type = Image::Type::Simple;
  dot->type = Image::Type::Simple;
  rim->gameObject()->SetActive(false);
  return rim->gameObject();
}

Image* MakeIcon(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                const std::string& sprite) {
  Image* icon = where.MakePanel(std::move(name), anchor, position, size, Color::White(), sprite);
  icon->type = Image::Type::Simple;
  // Sprites of other proportions are fitted inside the given size instead of being stretched to
  // it.
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  return icon;
}

Text* MakeLocalisedText(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                        const std::string& term, int fontSize, Color color) {
  Text* text = where.MakeText(std::move(name), anchor, position, size, "", fontSize, color);
  text->bold = true;
  // The text is created empty, and its wording comes from the attached term.
  LocalisedText::Attach(text, term);
  return text;
}

}  // namespace gridlot::screens
