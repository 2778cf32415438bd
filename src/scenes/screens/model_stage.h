#pragma once
// A 3D model shown inside a screen: a camera that draws over the widget tree, far from the lot,
// and a holder that it keeps standing in a widget of the screen (on a floor a quarter up from the
// widget's bottom edge), sized so the model spans the widget's width.
// The stage is on only while its screen is shown.
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

class ModelStage : public Component {
 public:
  static constexpr float kDepth = 8.0f;         // camera to holder, world units
  static constexpr Vector3 kPlace{1000, 0, 0};  // far from the lot and its road

  Ref<Camera> stageCamera;
  Ref<GameObject> holder;
  Ref<RectTransform> frame;  // the widget the model stands in
  float modelLength = 3.3f;  // world length of the model the frame's width should hold

  void LateUpdate() override;
  void OnEnable() override { LateUpdate(); }

  // Builds a switched-off stage whose holder follows `frame`.
  static ModelStage* Build(RectTransform* frame);
};

}  // namespace gridlot
