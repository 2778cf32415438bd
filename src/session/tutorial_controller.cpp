#include "session/tutorial_controller.h"

#include <cmath>

#include "content/level.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_ui_controller.h"

namespace gridlot {

TutorialController* TutorialController::instance = nullptr;
std::vector<TutorialController::TutorialStep> TutorialController::steps;
const TutorialInfo* TutorialController::tutorial = nullptr;
bool TutorialController::Active = false;
int TutorialController::CurrentStepId = -1;
TweenHandle TutorialController::pointerCase;

using SwipeDirection = TutorialInfo::SwipeDirection;

void TutorialController::Awake() { instance = this; }

void TutorialController::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  steps.clear();
  tutorial = nullptr;
  Active = false;
  CurrentStepId = -1;
  pointerCase.Kill();
}

void TutorialController::Init(const Level& level) {
  if (instance) {
    instance->InitLevel(level);
    return;
  }
  tutorial = nullptr;
  Active = false;
  steps.clear();
  CurrentStepId = -1;
  LevelObjectsSpawner::ResetInteractables();
}

void TutorialController::InitLevel(const Level& level) {
  StopAllRoutines();
  pointerCase.Kill();
  pointerMove_.Kill();
  tutorial = database ? database->GetTutorial(&level) : nullptr;
  steps.clear();
  CurrentStepId = -1;
  if (tutorial) {
    for (const TutorialInfo::TutorialStep& authored : tutorial->steps) {
      if (authored.carId < 0 || authored.carId >= LevelObjectsSpawner::MovablesCount()) {
        // Authored content names a car the level does not have: play the level without it.
        Log::Error("tutorial of {}: step car {} is not on the field ({} cars); the tutorial is skipped", level.name,
                   authored.carId, LevelObjectsSpawner::MovablesCount());
        tutorial = nullptr;
        steps.clear();
        break;
      }
      steps.push_back({LevelObjectsSpawner::GetCar(authored.carId), authored.direction});
    }
  }
  Active = tutorial != nullptr && !steps.empty();
  SetCanvasEnabled(Active);
  if (!Active) {
    LevelObjectsSpawner::ResetInteractables();
    return;
  }
  CurrentStepId = 0;
  SetPointerAlpha(0);
  SetInteractables();
  GameUIController::SetInteractable(false);
}

void TutorialController::SetInteractables() {
  if (CurrentStepId < 0 || CurrentStepId >= int(steps.size())) return;
  MovableController* car = steps[size_t(CurrentStepId)].movable.get();
  if (!car) return;
  LevelObjectsSpawner::SetInteractables(car);
  const Vector2 front = CanvasPoint(car->ForwardPosition() + Vector3::up() * kPointerLift);
  const Vector2 back = CanvasPoint(car->BackPosition() + Vector3::up() * kPointerLift);
  StartRoutine(PointerAnimation(RunFor(front, back, steps[size_t(CurrentStepId)].direction)));
}

TutorialController::PointerRun TutorialController::RunFor(Vector2 front, Vector2 back, SwipeDirection direction) {
  const bool frontToBack = (direction == SwipeDirection::Left && front.x - back.x > 0) ||
                           (direction == SwipeDirection::Top && front.y - back.y < 0) ||
                           (direction == SwipeDirection::Right && front.x - back.x < 0) ||
                           (direction == SwipeDirection::Down && front.y - back.y > 0);
  return frontToBack ? PointerRun{front, back} : PointerRun{back, front};
}

Vector2 TutorialController::CanvasPoint(Vector3 world) const {
  Camera* camera = Camera::main();
  RectTransform* canvasRect = tutorialCanvasRect.get();
  if (!camera || !canvasRect || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return {0, 0};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  const Rect rect = canvasRect->rect();
  return {screen.x / float(camera->pixelWidth()) * rect.width, screen.y / float(camera->pixelHeight()) * rect.height};
}

Routine TutorialController::PointerAnimation(PointerRun run) {
  RectTransform* pointer = pointerTransform.get();
  if (!pointer) co_return;
  Ref<RectTransform> pointerRef = pointer;
  while (true) {
    if (!pointerRef) co_return;
    pointerRef->SetCanvasPosition(run.from);
    Ref<Image> image = pointerImage.get();
    pointerCase = Tween::Fade(
        image.get(), [image] { return image ? image->color.a : 0.0f; },
        [image](float alpha) {
          if (image) image->color.a = alpha;
        },
        1.0f, kPointerFadeSeconds);
    const WaitForSeconds fadeIn{kPointerFadeSeconds};
    co_await fadeIn;
    pointerMove_ = Tween::Value(Vector3{run.from.x, run.from.y, 0}, Vector3{run.to.x, run.to.y, 0}, kPointerMoveSeconds,
                                [pointerRef](Vector3 point) {
                                  if (pointerRef) pointerRef->SetCanvasPosition({point.x, point.y});
                                })
                       .SetEase(Ease::InOutSine)
                       .SetTarget(pointer);
    const WaitForSeconds move{kPointerMoveSeconds};
    co_await move;
    pointerCase = Tween::Fade(
        image.get(), [image] { return image ? image->color.a : 0.0f; },
        [image](float alpha) {
          if (image) image->color.a = alpha;
        },
        0.0f, kPointerFadeSeconds);
    const WaitForSeconds rest{kPointerRestSeconds};
    co_await rest;
  }
}

bool TutorialController::Approve(Vector2 swipe) {
  if (!Active || CurrentStepId < 0 || CurrentStepId >= int(steps.size())) return false;
  return Classify(swipe) == steps[size_t(CurrentStepId)].direction;
}

SwipeDirection TutorialController::Classify(Vector2 swipe) {
  if (std::fabs(swipe.x) > std::fabs(swipe.y)) return swipe.x > 0 ? SwipeDirection::Left : SwipeDirection::Right;
  return swipe.y > 0 ? SwipeDirection::Down : SwipeDirection::Top;
}

void TutorialController::NextStep() {
  if (instance) {
    instance->Advance();
    return;
  }
  CurrentStepId = -1;
  Active = false;
  LevelObjectsSpawner::ResetInteractables();
}

void TutorialController::Advance() {
  CurrentStepId += 1;
  StopAllRoutines();
  pointerCase.Kill();
  pointerMove_.Kill();
  if (CurrentStepId < int(steps.size())) {
    Ref<TutorialController> self = this;
    FadePointerOut([self] {
      if (self && Active) self->SetInteractables();
    });
    return;
  }
  CurrentStepId = -1;
  Active = false;
  Ref<TutorialController> self = this;
  FadePointerOut([self] {
    if (!self || Active) return;  // a new tutorial began meanwhile
    self->SetCanvasEnabled(false);
    LevelObjectsSpawner::ResetInteractables();
  });
  GameUIController::SetInteractable(true);
}

void TutorialController::FadePointerOut(std::function<void()> then) {
  Image* image = pointerImage.get();
  if (!image) {
    if (then) then();
    return;
  }
  Ref<Image> imageRef = image;
  pointerCase = Tween::Fade(
                    image, [imageRef] { return imageRef ? imageRef->color.a : 0.0f; },
                    [imageRef](float alpha) {
                      if (imageRef) imageRef->color.a = alpha;
                    },
                    0.0f, kPointerFadeSeconds)
                    .OnComplete(std::move(then));
}

void TutorialController::SetCanvasEnabled(bool enabled) {
  if (Canvas* canvas = tutorialCanvas.get()) canvas->gameObject()->SetActive(enabled);
}

void TutorialController::SetPointerAlpha(float alpha) {
  if (Image* image = pointerImage.get()) image->color.a = alpha;
}

}  // namespace gridlot
