/*
 * Builds a camera and a model holder under one switched-off root, then uses LateUpdate to turn the
 * frame's screen rectangle into a world position and scale for the holder. Enabling the stage runs
 * the same step at once, so the model does not first appear in an old place.
 */
#include "scenes/screens/model_stage.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace gridlot {

void ModelStage::LateUpdate() {
  Camera* camera = stageCamera.get();
  Transform* placed = holder ? &holder->transform() : nullptr;
  RectTransform* area = frame.get();
  if (!camera || !placed || !area) return;
  const Rect rect = area->ScreenRect();
  const Vector3 floor{rect.x + rect.width / 2, rect.y + rect.height * 0.25f, kDepth};
  placed->SetPosition(camera->ScreenToWorldPoint(floor));
  // With a field of view of 30 and an aspect of 0.5, the view at depth 8 is about 4.29 high and
  // 2.14 wide. A frame half the screen wide then gives a 3.3 long model a scale of about 0.32.
  const float visibleWidth = 2 * kDepth * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad) * camera->aspect();
  const float share = Screen::width() > 0 ? rect.width / float(Screen::width()) : 0.6f;
  const float scale = share * visibleWidth / modelLength;
  placed->SetLocalScale({scale, scale, scale});
}

ModelStage* ModelStage::Build(RectTransform* frame) {
  GameObject* root = GameObject::Create("ModelStage");
  root->transform().SetPosition(kPlace);
  GameObject* eye = GameObject::Create("StageCamera", &root->transform());
  // Looking down a little at the model, from its front-left.
  eye->transform().SetLocalPosition({0, 3.0f, -kDepth});
  eye->transform().SetLocalRotation(Quaternion::Euler(20, 0, 0));
  Camera* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 30;
  camera->drawOverInterface = true;
  GameObject* holder = GameObject::Create("CarPlaceHolder", &root->transform());
  ModelStage* stage = root->AddComponent<ModelStage>();
  stage->stageCamera = camera;
  stage->holder = holder;
  stage->frame = frame;
  root->SetActive(false);
  return stage;
}

}  // namespace gridlot
