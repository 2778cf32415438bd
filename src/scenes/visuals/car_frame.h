#pragma once
// The measures every part of a car model is placed from, and the fixed colours of its parts;
// shared by the full model and the coarse one drawn on lots of small cells.
#include <algorithm>

#include "content/car_model.h"
#include "platform/engine/math.h"

namespace gridlot::car_frame {

inline constexpr float kClearance = 0.1f;  // ground to the bottom of the body
inline const Color kTyre = Color::FromHex(0x2A2D33);
inline const Color kHub = Color::FromHex(0xC9CED6);
inline const Color kHeadlight = Color::FromHex(0xFFF6C8);
inline const Color kTailLight = Color::FromHex(0xE0443A);
inline const Color kCrownGold = Color::FromHex(0xFFD23F);
inline const Color kCrownGem = Color::FromHex(0xE8344E);
inline const Color kCrossRed = Color::FromHex(0xE53935);
inline const Color kSirenBlue = Color::FromHex(0x2F7BFF);
inline const Color kBumper = Color::FromHex(0x3A3F47);
inline const Color kStripe = Color::FromHex(0x2A1E4A);
inline const Color kChrome = Color::FromHex(0xD9DEE6);
inline const Color kSignLight = Color::FromHex(0xFFF6C8);
inline const Color kChequerDark = Color::FromHex(0x1C1C1C);
inline const Color kLightBarBase = Color::FromHex(0x3A3F47);
inline const Color kSirenBase = Color::FromHex(0x2A2F38);
inline const Color kSpoilerBlack = Color::FromHex(0x1A1D22);
inline const Color kHatch = Color::FromHex(0xDDE3EA);

struct CarFrame {
  float width, length;         // body footprint
  float bodyTop, bodyHeight;   // top of the body block, its height
  float cabinLength, cabinCentre, cabinHeight, cabinTop;
  float wheelRadius;
};

inline CarFrame FrameFor(const CarModel& model, Vector2Int size) {
  CarFrame f;
  f.width = std::max(0.2f, float(size.x) - 2 * model.inset);
  f.length = std::max(0.3f, float(size.y) - 2 * model.inset);
  f.bodyHeight = std::max(0.15f, model.bodyHeight * 0.8f);
  f.bodyTop = kClearance + f.bodyHeight;
  f.cabinLength = std::clamp(model.cabinLength, 0.1f, 1.0f) * f.length;
  f.cabinCentre = std::clamp(model.cabinShift * f.length, -(f.length - f.cabinLength) / 2, (f.length - f.cabinLength) / 2);
  f.cabinHeight = std::max(0.05f, model.cabinHeight);
  f.cabinTop = f.bodyTop + f.cabinHeight;
  f.wheelRadius = size.x >= 2 ? 0.21f : 0.165f;
  return f;
}

// The glass cabin narrows toward the roof, so its sloped windows show from above.
inline Vector2 CabinBottom(const CarFrame& f) { return {f.width - 0.1f, f.cabinLength}; }
inline Vector2 CabinTop(const CarFrame& f) {
  return {std::max(0.1f, f.width - 0.3f), std::max(0.1f, f.cabinLength - std::min(0.3f, f.cabinLength * 0.35f))};
}

// Axles along the car: long cars carry their wheels a little further in from the ends.
inline float WheelZ(const CarFrame& f, Vector2Int size) {
  return f.length / 2 - f.wheelRadius - (size.y >= 3 ? 0.2f : 0.12f);
}

inline bool HasTwoToneRoof(const CarModel& model) { return model.roofColor.a > 0; }

// The body's corner radius: the skin's roundness, kept inside the block.
inline float BodyRadius(const CarFrame& f, const CarModel& model) {
  return std::min({f.bodyHeight * 0.48f, f.width * 0.45f, std::max(0.02f, f.width * model.bodyRoundness)});
}

// Where the lamps sit: across the body, at the front face's lamp height, and on the top edge.
inline float LampX(const CarFrame& f) { return f.width * 0.3f; }
inline float LampY(const CarFrame& f) { return kClearance + f.bodyHeight * 0.62f; }

}  // namespace gridlot::car_frame
