/*
 * Dresses the pieces of a garage model and animates its glass. The missing pieces share one
 * glassMaterial, so a single write in SetSaturation makes them shimmer together. OnEnable starts
 * an endless tween that feeds SetSaturation, and OnDisable ends it with the glass at rest.
 */
#include "ui/car_skin_in_garage_controller.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "ui/ui_audio.h"

namespace gridlot {

void CarSkinInGarageController::Refresh(int pieceCollected) {
  for (int piece = 0; piece < int(pieces.size()); ++piece) {
    if (MeshRenderer* renderer = pieces[size_t(piece)].get())
      renderer->SetSharedMaterial(piece < pieceCollected ? carMaterial : glassMaterial);
  }
}

bool CarSkinInGarageController::IsCollectedLook(int piece) const {
  if (piece < 0 || piece >= int(pieces.size()) || !pieces[size_t(piece)]) return false;
  return pieces[size_t(piece)]->sharedMaterial() == carMaterial;
}

void CarSkinInGarageController::ShowEffectPieceUnlocked(int pieceCollected) {
  // The count is one past the piece: a count of 3 animates pieces[2], and a count of 0 does
  // nothing.
  const int index = pieceCollected - 1;
  if (index < 0 || index >= int(pieces.size()) || !pieces[size_t(index)]) return;
  Ref<MeshRenderer> piece = pieces[size_t(index)];
  SharedMaterial collected = carMaterial;
  Tween::Scale(piece->transform(), kPieceUnlockScale, kPieceUnlockSeconds).OnComplete([piece, collected] {
    if (!piece) return;
    UiAudio::Play(UiSound::Finish);
    piece->SetSharedMaterial(collected);
    Tween::Scale(piece->transform(), 1.0f, kPieceUnlockSeconds);
  });
}

void CarSkinInGarageController::SetSaturation(float saturation) {
  if (!glassMaterial) return;
  // The base colour is read once, before the first SetColor below. Read on each call, it would
  // already be lightened and the glass would drift towards white.
  if (!glassBaseTaken_) {
    glassBase_ = glassMaterial->color();
    glassBaseTaken_ = true;
  }
  glassMaterial->SetFloat(kSaturation, saturation);
  // The renderer has no saturation term, so the shimmer also lightens the glass's own colour.
  const float share = std::clamp(saturation / kSaturationPeak, 0.0f, 1.0f) * 0.45f;
  // At saturation 3 the share is 0.5 * 0.45 = 0.225, so a channel of 0.2 becomes 0.2 + 0.8 * 0.225
  // = 0.38.
  Color lit = glassBase_;
  lit.r += (1 - lit.r) * share;
  lit.g += (1 - lit.g) * share;
  lit.b += (1 - lit.b) * share;
  glassMaterial->SetColor(lit);
}

void CarSkinInGarageController::OnEnable() {
  SetSaturation(0);
  Ref<CarSkinInGarageController> self = this;
  saturationLoop_ = Tween::Value(0.0f, kSaturationPeak, kSaturationSeconds,
                                 [self](float value) {
                                   if (self) self->SetSaturation(value);
                                 })
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetTarget(this);
}

void CarSkinInGarageController::OnDisable() {
  // Killed before the reset, or the loop's next step would overwrite the zero.
  saturationLoop_.Kill();
  SetSaturation(0);
}

void CarSkinInGarageController::Update() { transform()->Rotate({0, kTurnDegreesPerSecond * Time::deltaTime(), 0}); }

}  // namespace gridlot
