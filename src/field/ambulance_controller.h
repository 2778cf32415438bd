#pragma once
// The small move counter floating above an ambulance: moves left before the ambulances must be
// out, as a number and a fill, turned towards the main camera.
#include "platform/engine/component.h"

namespace gridlot {

class Image;
class Text;
class Transform;

class AmbulanceController final : public Component {
 public:
  Image* sliderValue = nullptr;
  Text* txtMoveValue = nullptr;
  Transform* CanvasMove = nullptr;

  void Update() override;

 private:
  int shownMoveValue_ = -1 << 30;
};

}  // namespace gridlot
