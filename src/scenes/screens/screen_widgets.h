#pragma once
// The look shared by the HUD and the popups: colours, sprite names and the few composite
// widgets every screen uses (popup frame, big button, round icon button, red dot).
//
// Sprites are drawn by name. Shapes ("panel_rounded", "panel_pill", "circle", "button_round",
// "bar_background", "bar_fill") are white and take the Image's colour; coloured buttons
// ("button_green", "button_blue", "button_grey") and icons ("icon_*", "badge_*") carry their own
// colours and are drawn with white.
#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {

namespace screens {

inline constexpr float kBigButtonHeight = 150;  // canvas pixels at 1080 x 1920; at least 120
inline constexpr float kIconButtonSize = 130;
inline constexpr float kPanelCornerRadius = 48;  // the sliced border of rounded panels
inline constexpr Vector2 kRedDotOffset{-8, -8};  // from the top-right corner of what it marks

inline Color TextDark() { return Color::FromHex(0x2b2f3a); }
inline Color TextLight() { return Color::White(); }
inline Color Backdrop() { return Color::FromHex(0x000000, 0.6f); }
inline Color PanelShadow() { return Color::FromHex(0x000000, 0.25f); }
inline Color Gold() { return Color::FromHex(0xffc107); }
inline Color RedDot() { return Color::FromHex(0xe53935); }

// A popup's root: stretched over the parent, off until shown, with a dimmed backdrop that takes
// every press (so none reaches the field) and a centred rounded panel with a soft shadow. The
// popup component is added to the root and given its backdrop and content.
struct PopupFrame {
  GameObject* root = nullptr;
  CanvasGroup* backdrop = nullptr;
  RectTransform* content = nullptr;  // scales in and out; holds the shadow and the panel
  Image* panel = nullptr;
  UiBuilder inside() const { return UiBuilder(panel); }
};

// Builds the frame; the caller adds the component with AttachPopup once the widgets are in.
PopupFrame MakePopupFrame(const UiBuilder& parent, std::string name, Vector2 panelSize);

// The root is on while the component is added, so singletons register; then it starts hidden.
template <class Popup>
Popup* AttachPopup(const PopupFrame& frame) {
  frame.root->SetActive(true);
  Popup* popup = frame.root->AddComponent<Popup>();
  popup->imgBackground = frame.backdrop;
  popup->panelContent = frame.content;
  frame.root->SetActive(false);
  return popup;
}

// A wide button with a localised caption (`term`).
LabelledButton MakeBigButton(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                             const std::string& term, const std::string& sprite, std::function<void()> onClick = {});
// A round button showing an icon.
struct IconButton {
  Button* button = nullptr;
  Image* face = nullptr;
  Image* icon = nullptr;
};
IconButton MakeIconButton(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position,
                              const std::string& icon, std::function<void()> onClick = {},
                              float size = kIconButtonSize);
// A small red circle with a white rim at the top-right corner of `marked`; starts hidden.
GameObject* MakeRedDot(const Component* marked, float diameter = 52);
// An icon image that does not take presses.
Image* MakeIcon(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                const std::string& sprite);
// A caption whose text is the localised term, shown whenever the caption is switched on.
Text* MakeLocalisedText(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                        const std::string& term, int fontSize, Color color);

}  // namespace screens
}  // namespace gridlot
