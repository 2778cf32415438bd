#pragma once
// The 3D piece model of a skin built from pieces, turning in the garage: one renderer per piece,
// in piece order. A collected piece wears the car material, a missing one the glass; while the
// model is shown the glass shimmers (its "_Saturation" runs 0 -> 6 -> 0 each 2 s, lighting the
// glass as it rises).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/object.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class CarSkinInGarageController : public Component {
 public:
  static constexpr const char* kSaturation = "_Saturation";
  static constexpr float kSaturationPeak = 6.0f;
  static constexpr float kSaturationSeconds = 1.0f;  // each way
  static constexpr float kPieceUnlockScale = 1.3f;
  static constexpr float kPieceUnlockSeconds = 0.25f;  // each way
  static constexpr float kTurnDegreesPerSecond = 30.0f;

  std::vector<Ref<MeshRenderer>> pieces;
  SharedMaterial glassMaterial;  // a missing piece
  SharedMaterial carMaterial;    // a collected piece

  // Pieces below `pieceCollected` wear the car material, the others the glass.
  void Refresh(int pieceCollected);
  // Piece pieceCollected - 1 swells, then (with the finish sound) takes the car material and
  // settles back.
  void ShowEffectPieceUnlocked(int pieceCollected);
  bool IsCollectedLook(int piece) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetSaturation(float saturation);

  TweenHandle saturationLoop_;
  Color glassBase_ = Color::White();
  bool glassBaseTaken_ = false;
};

}  // namespace gridlot
