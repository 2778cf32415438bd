#pragma once
// Sprites by name, drawn in code on first use at the size the screen needs (rounded up to a
// few steps, so a picture is never stretched up and rarely shrunk by more than a third) and
// kept in the atlas. Unknown names draw as a plain rounded rectangle in the Image's colour;
// each is logged once.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/ui_atlas.h"
#include "platform/render/ui_sprite_designs.h"

namespace gridlot {

struct SpritePicture {
  AtlasRegion region;
  // Texels of the picture outside the sprite's rectangle (soft shadows).
  float padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
  float corner = 0;  // panels: the rounded corner (the slice border) in texels; icons: 0
  float width = 0, height = 0;  // the rectangle's texels, padding left out
};

class UiSpriteLibrary {
 public:
  explicit UiSpriteLibrary(UiAtlas& atlas);

  // The design of a name; unknown names get the plain rounded rectangle.
  const SpriteDesign& Design(const std::string& name);
  bool Has(const std::string& name) const { return designs_.count(name) > 0; }
  std::vector<std::string> Names() const;  // sorted
  // Adds or replaces a design (car icons of skins the content adds).
  void Register(const std::string& name, SpriteDesign design);

  // A panel whose corners are at least `corner_pixels` on screen.
  const SpritePicture& Panel(const SpriteDesign& design, float corner_pixels);
  // An icon whose longer side is at least `pixels` on screen.
  const SpritePicture& Icon(const SpriteDesign& design, float pixels);

  long picturesDrawn() const { return picturesDrawn_; }

 private:
  struct Key {
    const SpriteDesign* design;
    int size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return std::hash<const void*>()(key.design) ^ (size_t(key.size) << 1); }
  };
  SpritePicture DrawPanel(const PanelLook& look, int corner);
  SpritePicture DrawIcon(const IconLook& look, int longer_side);

  UiAtlas& atlas_;
  SpriteDesigns designs_;
  SpriteDesign unknown_;
  std::unordered_set<std::string> loggedUnknown_;
  std::unordered_map<Key, SpritePicture, KeyHash> pictures_;
  long picturesDrawn_ = 0;
};

// The smallest drawing size step at or above `pixels`.
int SpriteSizeStep(float pixels);

}  // namespace gridlot
