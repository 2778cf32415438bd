/*
 * Turns sprite names into designs and designs into atlas pictures, painted on the CPU when first
 * asked for. A caller resolves a name with Design, then passes that same reference to Panel or
 * Icon, which key the cache by the design's address and a rounded size. This relies on
 * unordered_map keeping its elements in place when it grows. Each lookup also asks the atlas
 * whether it still holds the region, so a picture that was dropped is painted again into the same
 * cache slot.
 */
#include "platform/render/ui_sprite_library.h"

#include <algorithm>
#include <cmath>

#include "platform/services/log.h"

namespace gridlot {

namespace {
constexpr int kSteps[] = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
constexpr int kLargestCorner = 192;  // a panel picture stays well inside an atlas page
constexpr int kLargestIcon = 512;
}  // namespace

// Sizes above the last step get the last step: 50 gives 64, while 600 gives 512.
int SpriteSizeStep(float pixels) {
  for (int step : kSteps) {
    if (float(step) >= pixels) return step;
  }
  return kSteps[std::size(kSteps) - 1];
}

// The settings icons are added last and by assignment, so they replace any earlier design of the
// same name.
UiSpriteLibrary::UiSpriteLibrary(UiAtlas& atlas) : atlas_(atlas) {
  AddPanelDesigns(designs_);
  AddIconDesigns(designs_);
  AddCarIconDesigns(designs_);
  AddSettingsIconDesigns(designs_);
  unknown_.kind = SpriteDesign::Kind::Panel;
  unknown_.panel.simpleCornerShare = 0.2f;
}

const SpriteDesign& UiSpriteLibrary::Design(const std::string& name) {
  if (auto found = designs_.find(name); found != designs_.end()) return found->second;
  if (loggedUnknown_.insert(name).second) {
    Log::Warning("interface: no sprite named \"{}\"; drawn as a plain rounded rectangle", name);
  }
  // All unknown names share this one object, and so its address and its cached pictures.
  return unknown_;
}

std::vector<std::string> UiSpriteLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, design] : designs_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void UiSpriteLibrary::Register(const std::string& name, SpriteDesign design) {
  SpriteDesign& slot = designs_[name];
  // Replacing a design keeps its address, so pictures of the old look would still match their
  // keys; they are dropped before the slot is overwritten.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    it = it->first.design == &slot ? pictures_.erase(it) : std::next(it);
  }
  slot = std::move(design);
}

const SpritePicture& UiSpriteLibrary::Panel(const SpriteDesign& design, float corner_pixels) {
  const int corner = std::min(kLargestCorner, SpriteSizeStep(corner_pixels));
  // A missing key creates an empty picture here, which the next line fills. The returned reference
  // lasts until Register erases the entry.
  SpritePicture& picture = pictures_[Key{&design, corner}];
  if (!atlas_.Holds(picture.region)) picture = DrawPanel(design.panel, corner);
  return picture;
}

const SpritePicture& UiSpriteLibrary::Icon(const SpriteDesign& design, float pixels) {
  const int size = std::min(kLargestIcon, SpriteSizeStep(pixels));
  SpritePicture& picture = pictures_[Key{&design, size}];
  if (!atlas_.Holds(picture.region)) picture = DrawIcon(design.icon, size);
  return picture;
}

SpritePicture UiSpriteLibrary::DrawPanel(const PanelLook& look, int corner) {
  using namespace shapes;
  // Two corners plus two middle texels, which are the part a nine-slice stretches: corner 16 gives
  // a side of 34.
  const float r = float(corner), side = float(2 * corner + 2);
  const bool shadowed = look.shadow.a > 0;
  const float blur = look.shadowBlur * r, drop = look.shadowDrop * r;
  SpritePicture picture;
  picture.padLeft = picture.padRight = shadowed ? std::ceil(blur) + 1 : 1;
  // The shadow falls downwards, so it needs less room above than below. With blur 8 and drop 4 the
  // padding is 5 above, 13 below and 9 at the sides.
  picture.padTop = shadowed ? std::max(1.0f, std::ceil(blur - drop) + 1) : 1;
  picture.padBottom = shadowed ? std::ceil(blur + drop) + 1 : 1;
  picture.corner = r;
  picture.width = picture.height = side;
  const int width = int(side + picture.padLeft + picture.padRight);
  const int height = int(side + picture.padTop + picture.padBottom);
  SpritePainter painter(width, height, {0, 0, float(width), float(height)});
  const float left = picture.padLeft, top = picture.padTop, right = left + side, bottom = top + side;
  const Shape box = RoundedBox(left, top, right, bottom, r);
  if (shadowed) painter.Shadow(box, look.shadow, std::max(blur, 0.5f), {0, drop});
  Shape face = box;
  // The lip colour fills the whole box first; the shorter face then covers all but a band at the
  // bottom, 4 texels high for corner 16 and share 0.25.
  if (look.lip.a > 0) {
    painter.Fill(box, look.lip);
    face = RoundedBox(left, top, right, bottom - look.lipShare * r, r);
  }
  painter.FillVertical(face, look.face, look.faceBottom, top, bottom);
  if (look.gloss.a > 0) painter.Fill(RoundedBox(left + 0.3f * r, top + 0.12f * r, right - 0.3f * r, top + 0.55f * r, 0.22f * r), look.gloss);
  if (look.inset.a > 0) {
    // The lower colour keeps the same red, green and blue, so only the opacity fades out.
    painter.FillVertical(box, look.inset, Color{look.inset.r, look.inset.g, look.inset.b, 0}, top, top + 0.45f * r);
  }
  const std::vector<uint8_t> pixels = painter.Pixels();
  picture.region = atlas_.Add(width, height, pixels.data());
  ++picturesDrawn_;
  return picture;
}

SpritePicture UiSpriteLibrary::DrawIcon(const IconLook& look, int longer_side) {
  const float aspect = look.size.x / look.size.y;
  // The longer side gets the full size and the other follows the aspect, at least one texel: a 100
  // x 50 design at 64 becomes 64 x 32.
  const int width = aspect >= 1 ? longer_side : std::max(1, int(std::ceil(float(longer_side) * aspect)));
  const int height = aspect >= 1 ? std::max(1, int(std::ceil(float(longer_side) / aspect))) : longer_side;
  SpritePainter painter(width, height, {0, 0, look.size.x, look.size.y});
  if (look.draw) look.draw(painter);
  const std::vector<uint8_t> pixels = painter.Pixels();
  SpritePicture picture;
  picture.width = float(width);
  picture.height = float(height);
  picture.region = atlas_.Add(width, height, pixels.data());
  ++picturesDrawn_;
  return picture;
}

}  // namespace gridlot
