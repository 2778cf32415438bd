/*
 * Refreshes the counter each frame from the game controller, and leaves it as it is while there is
 * none.
 */
#include "field/ambulance_controller.h"

#include <string>

#include "field/session_calls.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gridlot {

void AmbulanceController::Update() {
  GameControllerCalls* game = GameControllerCalls::Instance();
  if (!game) return;
  const int left = game->ambulanceMoveLeft();
  const int maximum = game->GetMaximumAmbulanceMove();
  // With 3 of 4 moves left the fill is 0.75; a maximum of 0 gives an empty bar instead of a
  // division by zero.
  if (sliderValue) sliderValue->SetFillAmount(maximum != 0 ? float(left) / float(maximum) : 0.0f);
  if (txtMoveValue && left != shownMoveValue_) {  // only on change: a frame must not allocate
    txtMoveValue->text = std::to_string(left);
    shownMoveValue_ = left;
  }
  if (CanvasMove) {
    if (Camera* camera = Camera::main()) CanvasMove->LookAt(camera->transform()->position());
  }
}

}  // namespace gridlot
