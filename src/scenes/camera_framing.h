#pragma once
// Where the camera sits to show a lot: looking north and down from the south, close enough
// that the lot plus one road lane each side fills the width of a portrait screen, with room
// at the top and bottom for the HUD. The menu shot sits a little higher and further back.
#include "platform/engine/camera.h"
#include "platform/engine/math.h"

namespace gridlot {

enum class CameraShot { Game, Menu };

struct CameraFraming {
  float pitch = 60.0f;          // degrees below the horizon
  float fieldOfView = 38.0f;    // vertical, degrees
  float lane = 0.8f;            // road round the lot that must stay in view at the near corners
  float carHeight = 1.0f;       // the tops of cars on the far row stay in view too
  float sideMargin = 0.02f;     // share of the half width kept free at each side
  float topMargin = 0.22f;      // share of the half height kept free at the top (HUD)
  float bottomMargin = 0.2f;    // ... and at the bottom (power-up buttons)
  float menuPitchIncrease = 4.0f;
  float menuDistanceScale = 1.22f;
};

struct CameraPose {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 38.0f;
};

// Large lots are framed tighter: a steeper look shortens the far rows less, and a narrower
// road lane and side margin give the width to the cells, so a cell of a 15-wide lot stays a
// comfortable touch target on a portrait phone.
constexpr int kLargeLotCells = 12;
CameraFraming FramingFor(Vector2Int lot_size);

// `aspect` is width / height of the screen.
CameraPose FrameLot(Vector2Int lot_size, float aspect, CameraShot shot);
CameraPose FrameLot(Vector2Int lot_size, float aspect, CameraShot shot, const CameraFraming& framing);
void ApplyCameraPose(Camera& camera, const CameraPose& pose);

}  // namespace gridlot
