/*
 * Fills in complete car and obstacle models from constants alone, so a model can be drawn without
 * loading content. Both functions start from a default-constructed model, set what the kinds
 * share, then let one switch case override what differs; a field that a case leaves alone keeps
 * the value from the model's own type. They hold no state and return by value, so callers may
 * alter the result freely.
 */
#include "scenes/visuals/visual_defaults.h"

namespace gridlot {

// Palette, cabin and accent colours are set before the switch so that a case names only its
// differences. Car1x2 changes nothing but the name and is therefore the plain base look.
CarModel DefaultCarModel(CarVisualKind kind) {
  CarModel model;
  // Six body colours for the ordinary cars and the bus. The VIP car and the ambulance replace the
  // whole list with a single colour, so they look the same whichever entry is picked.
  model.bodyPalette = {Color::FromHex(0xE84A3C), Color::FromHex(0x3C8DE8), Color::FromHex(0xF2B233),
                       Color::FromHex(0x4CB86B), Color::FromHex(0x9B59D0), Color::FromHex(0xF27A2E)};
  model.cabinColor = Color::FromHex(0x2B3440);
  model.accentColor = Color::FromHex(0xFFF4D6);
  switch (kind) {
    case CarVisualKind::Car1x2: model.name = "Default/Car1x2"; break;
    case CarVisualKind::Car1x3:
      model.name = "Default/Car1x3";
      model.cabinLength = 0.4f;
      model.cabinShift = -0.15f;
      break;
    case CarVisualKind::Bus2x3:
      model.name = "Default/Bus2x3";
      model.bodyHeight = 0.7f;
      model.cabinHeight = 0.25f;
      model.cabinLength = 0.85f;
      model.cabinShift = 0.0f;
      break;
    case CarVisualKind::VIP1x2:
      model.name = "Default/VIP1x2";
      model.bodyPalette = {Color::FromHex(0xD4AF37)};
      model.accentColor = Color::FromHex(0xFFF1B8);
      model.hasCrown = true;
      break;
    case CarVisualKind::Ambulance1x2:
      model.name = "Default/Ambulance1x2";
      model.bodyPalette = {Color::FromHex(0xF8F8F8)};
      model.accentColor = Color::FromHex(0xE53935);
      model.hasLightBar = true;
      model.hasCross = true;
      model.bodyHeight = 0.55f;
      model.cabinLength = 0.35f;
      model.cabinShift = 0.25f;
      break;
  }
  return model;
}

// `bollard` matters only for the Bollard type; the other cases ignore it.
ObstacleModel DefaultObstacleModel(ObstacleModelType type, BollardColor bollard) {
  ObstacleModel model;
  model.type = type;
  switch (type) {
    case ObstacleModelType::Cone:
      model.name = "Default/Cone1x1";
      model.color = Color::FromHex(0xF28C28);
      model.accentColor = Color::FromHex(0xFFFFFF);
      model.height = 0.6f;
      break;
    case ObstacleModelType::Barrier:
      model.name = "Default/Barrier1x3";
      model.color = Color::FromHex(0xF5C542);
      model.accentColor = Color::FromHex(0x333333);
      model.height = 0.5f;
      break;
    case ObstacleModelType::Bollard:
      model.startingColor = bollard;
      // Red and green bollards are marked as the switching kind and remember which colour they
      // start in. With None the flag stays false and the last branch below gives the grey look.
      model.isRedGreenBollard = bollard != BollardColor::None;
      if (bollard == BollardColor::Green) {
        model.name = "Default/BollardGreen_3x1";
        model.color = Color::FromHex(0x3CB371);
        model.accentColor = Color::FromHex(0xFFFFFF);
        model.height = 0.6f;
      } else if (bollard == BollardColor::Red) {
        model.name = "Default/BollardRed_3x1";
        model.color = Color::FromHex(0xE0403A);
        model.accentColor = Color::FromHex(0x7A1F1B);
        model.height = 0.6f;
      } else {
        model.name = "Default/Bollard_3x1";
        model.color = Color::FromHex(0x9AA0A6);
        model.accentColor = Color::FromHex(0xC8CCD0);
        // The colourless bollard is nearly flush with the ground, 0.05 against 0.6 for the
        // coloured ones, and is marked as not blocking to match.
        model.height = 0.05f;
        model.isBlocking = false;
      }
      break;
    case ObstacleModelType::Robot:
      model.name = "Default/Robot1x1";
      model.color = Color::FromHex(0x5DADE2);
      model.accentColor = Color::FromHex(0xFFFFFF);
      model.height = 0.8f;
      model.isRobot = true;
      break;
    case ObstacleModelType::Arrow:
      model.name = "Default/Arrow1x1";
      model.color = Color::FromHex(0xFFFFFF);
      model.accentColor = Color::FromHex(0xFFD400);
      // An arrow lies almost flat and does not block; it is flagged as redirecting instead.
      model.height = 0.02f;
      model.isBlocking = false;
      model.isRedirectingArrow = true;
      break;
  }
  return model;
}

}  // namespace gridlot
