#pragma once
// What each sprite name looks like, drawn in code (no image files):
//   panels  rounded rectangles drawn as nine-slice pictures whose corner radius is the slice
//           border: "panel_rounded", "panel_pill", "circle", "button_round", "bar_background",
//           "bar_fill" (white, taking the Image's colour) and coloured buttons "button_green",
//           "button_orange", "button_blue", "button_grey", ...
//   icons   pictures with their own colours in a design box: "icon_*", "badge_*", "backdrop",
//           the content's "icons/..." names, and a top view of every car kind in every skin
//           ("icons/<skin>/<kind>").
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/engine/math.h"
#include "platform/render/sprite_painter.h"

namespace gridlot {

struct PanelLook {
  Color face = Color::White();
  Color faceBottom = Color::White();  // the face is a gradient from top to bottom
  Color lip = Color::Clear();         // a darker band along the bottom edge (a pressable face)
  float lipShare = 0;                 // of the corner radius
  Color gloss = Color::Clear();       // a soft light band along the top
  Color inset = Color::Clear();       // a shade inside along the top edge (a track)
  Color shadow = Color::Clear();      // a soft drop shadow outside the shape
  float shadowBlur = 0, shadowDrop = 0;  // of the corner radius
  float simpleCornerShare = 0.5f;     // drawn Simple: the radius as a share of the shorter side
};

struct IconLook {
  Vector2 size{100, 100};  // design units; the picture keeps this aspect
  std::function<void(SpritePainter&)> draw;
};

struct SpriteDesign {
  enum class Kind { Panel, Icon };
  Kind kind = Kind::Panel;
  PanelLook panel;
  IconLook icon;
};

using SpriteDesigns = std::unordered_map<std::string, SpriteDesign>;

void AddPanelDesigns(SpriteDesigns& designs);
void AddIconDesigns(SpriteDesigns& designs);        // buttons and badges (adds the reward and challenge icons too)
void AddRewardIconDesigns(SpriteDesigns& designs);  // stars, coins, hearts, power-ups, chest, ...
void AddChallengeIconDesigns(SpriteDesigns& designs);  // padlock, tick, close cross
void AddCarIconDesigns(SpriteDesigns& designs);
void AddSettingsIconDesigns(SpriteDesigns& designs);  // sound, vibration, the off slash, close

// Colours and strokes the designs share.
namespace sprite_style {
inline Color Ink() { return Color::FromHex(0x34496e); }
inline Color Gold() { return Color::FromHex(0xffc107); }
inline Color GoldDark() { return Color::FromHex(0xd98b00); }
inline Color GoldLight() { return Color::FromHex(0xffe27a); }
inline Color Red() { return Color::FromHex(0xe53935); }
inline Color RedDark() { return Color::FromHex(0xa32020); }
inline Color Green() { return Color::FromHex(0x43b649); }
inline Color GreenDark() { return Color::FromHex(0x2b8a33); }
Color Shade(Color color, float factor);  // darker below 1, lighter above
// A shape with a rim of `edge` colour `width` wide outside it: the cartoon look of the icons.
void Toon(SpritePainter& painter, const Shape& shape, Color fill, Color edge, float width);
// A soft shadow under the shape, as if lit from above.
void Drop(SpritePainter& painter, const Shape& shape, float alpha = 0.25f, float blur = 3, float drop = 3);
}  // namespace sprite_style

}  // namespace gridlot
