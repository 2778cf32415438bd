#pragma once
// One car skin's model of one car kind: what the renderer builds the low-poly car from and the
// speed settings the car drives with. Sizes are in cells (world units).
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

struct CarModel {
  std::string name;                // "Classic/Car1x2", for logs and captures
  std::vector<Color> bodyPalette;  // body colours; each car picks one so neighbours differ
  Color cabinColor;                // glass
  Color accentColor;               // lights, bumpers and trim
  float bodyHeight = 0.45f;        // height of the body block
  float cabinHeight = 0.3f;        // height of the cabin above the body
  float cabinLength = 0.5f;        // fraction of the car's length covered by the cabin
  float cabinShift = -0.1f;        // cabin centre along the car, fraction of length (+ = forward)
  float inset = 0.08f;             // gap left between the body and the cell edges, each side
  bool hasLightBar = false;        // ambulance: a light bar on the cabin roof
  bool hasCross = false;           // ambulance: a red cross on the sides and roof
  bool hasCrown = false;           // VIP: a crown on the roof
  // What sets a skin's cars apart beyond their paint.
  Color roofColor = Color::Clear();  // alpha 0: the roof wears the body colour; else a two-tone roof
  float bodyRoundness = 0.15f;       // corner radius of the body, as a share of its width (0 … 0.5)
  bool hasSirenBar = false;          // a blue and red light bar across the roof
  bool hasRoofSign = false;          // a lit sign on the roof and a chequered band along the sides
  bool hasSpoiler = false;           // a rear wing and twin stripes over bonnet and roof (accent)
  bool hasUnderglow = false;         // a glowing plate under the car and glowing sills (accent)
  bool hasChromeTrim = false;        // deep chrome bumpers and round lamps
  float acceleration = 40.0f;      // speed gained per second of physics time while driving
  float maxSpeed = 18.0f;          // top speed, cells per second
};

}  // namespace gridlot
