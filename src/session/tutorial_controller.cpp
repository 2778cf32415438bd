/*
 * Turns a level's authored tutorial into a list of cars and swipe directions and leads the player
 * through it. InitLevel fills the shared step list, SetInteractables limits touches to the current
 * car and starts the looping pointer routine, Approve compares a swipe with the step, and Advance
 * moves on or ends the tutorial. The routine and the fades share pointerCase, pointerMove_ and the
 * run fields. InitLevel and Advance therefore stop the routine first and kill the tweens after it.
 */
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

// A component that has been replaced leaves the statics alone: when a newer one has already run
// Awake, they belong to the newer one's tutorial.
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
  running_ = false;
  pointerCase.Kill();
  pointerMove_.Kill();
  tutorial = database ? database->GetTutorial(&level) : nullptr;
  steps.clear();
  CurrentStepId = -1;
  if (tutorial) {
    for (const TutorialInfo::TutorialStep& authored : tutorial->steps) {
      // With 5 cars on the field, ids 0 to 4 pass and 5 does not. One bad id drops the whole
      // tutorial, including the steps already collected.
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
  // A tutorial without steps counts as none, so CurrentStepId is a valid index whenever Active is
  // set here.
  Active = tutorial != nullptr && !steps.empty();
  SetCanvasEnabled(Active);
  if (!Active) {
    LevelObjectsSpawner::ResetInteractables();
    return;
  }
  CurrentStepId = 0;
  // The pointer must be transparent before SetInteractables starts the routine, whose first fade
  // runs from the image's present alpha up to 1.
  SetPointerAlpha(0);
  SetInteractables();
  // The HUD stays off until Advance passes the last step and turns it on again.
  GameUIController::SetInteractable(false);
}

// Runs for the first step and again after each fade between steps. If the step's car is gone it
// returns early, leaving the touchable cars as they were and starting no pointer.
void TutorialController::SetInteractables() {
  if (CurrentStepId < 0 || CurrentStepId >= int(steps.size())) return;
  MovableController* car = steps[size_t(CurrentStepId)].movable.get();
  if (!car) return;
  LevelObjectsSpawner::SetInteractables(car);
  StartRoutine(PointerAnimation(car, steps[size_t(CurrentStepId)].direction));
}

TutorialController::PointerRun TutorialController::RunFor(Vector2 front, Vector2 back, SwipeDirection direction) {
  // The run goes front to back when the back end lies further in the step's direction. For Left
  // with front.x 300 and back.x 200 the pointer runs from 300 to 200; with the ends the other way
  // round it runs from back to front. Equal coordinates also give back to front.
  const bool frontToBack = (direction == SwipeDirection::Left && front.x - back.x > 0) ||
                           (direction == SwipeDirection::Top && front.y - back.y < 0) ||
                           (direction == SwipeDirection::Right && front.x - back.x < 0) ||
                           (direction == SwipeDirection::Down && front.y - back.y > 0);
  return frontToBack ? PointerRun{front, back} : PointerRun{back, front};
}

Vector2 TutorialController::CanvasPoint(Vector3 world) const {
  Camera* camera = Camera::main();
  RectTransform* canvasRect = tutorialCanvasRect.get();
  // The size tests keep the scaling below from dividing by zero; without a usable camera or canvas
  // the point falls back to the origin.
  if (!camera || !canvasRect || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return {0, 0};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  const Rect rect = canvasRect->rect();
  // Scales pixels to canvas units: on a camera 1000 pixels wide and a canvas 500 wide, screen x
  // 600 becomes 300.
  return {screen.x / float(camera->pixelWidth()) * rect.width, screen.y / float(camera->pixelHeight()) * rect.height};
}

void TutorialController::PlacePointer() {
  RectTransform* pointer = pointerTransform.get();
  // running_ turns true once PointerAnimation has set both ends, so the pointer is not placed from
  // unset points.
  if (!running_ || !pointer) return;
  pointer->SetCanvasPosition(CanvasPoint(Vector3::Lerp(runFrom_, runTo_, runProgress_)));
}

void TutorialController::LateUpdate() { PlacePointer(); }

// Each lap fades in for 0.5 seconds, moves for 1.5 and then waits 2.0, about 4 seconds in all. The
// fade-out starts together with that last wait and takes 0.5 of it, so the pointer is hidden for
// about 1.5. The car's ends are read again on each lap.
Routine TutorialController::PointerAnimation(Ref<MovableController> car, SwipeDirection direction) {
  if (!pointerTransform.get()) co_return;
  while (true) {
    if (!car) {
      running_ = false;
      co_return;
    }
    const Vector3 lift = Vector3::up() * kPointerLift;
    const Vector3 front = car->ForwardPosition() + lift, back = car->BackPosition() + lift;
    // The direction is judged on canvas points but the run is stored in world points, which
    // PlacePointer projects anew. Comparing the chosen start with the projected front tells which
    // world end it was.
    const bool fromFront = RunFor(CanvasPoint(front), CanvasPoint(back), direction).from == CanvasPoint(front);
    runFrom_ = fromFront ? front : back;
    runTo_ = fromFront ? back : front;
    runProgress_ = 0;
    running_ = true;
    PlacePointer();
    Ref<Image> image = pointerImage.get();
    pointerCase = Tween::Fade(
        image.get(), [image] { return image ? image->color.a : 0.0f; },
        [image](float alpha) {
          if (image) image->color.a = alpha;
        },
        1.0f, kPointerFadeSeconds);
    const WaitForSeconds fadeIn{kPointerFadeSeconds};
    co_await fadeIn;
    Ref<TutorialController> self = this;
    // Only x of the vector is used: it carries the progress from 0 to 1 that PlacePointer feeds
    // into Lerp.
    pointerMove_ = Tween::Value(Vector3{0, 0, 0}, Vector3{1, 0, 0}, kPointerMoveSeconds,
                                [self](Vector3 t) {
                                  if (self) self->runProgress_ = t.x;
                                })
                       .SetEase(Ease::InOutSine)
                       .SetTarget(pointerTransform.get());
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
  // The swipe is the press point minus the pointer, so its signs are reversed: a press at x 300
  // dragged to 200 gives +100, which is Left. When both parts are equally long the swipe counts as
  // vertical.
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
  // The step number moves on at once, but the next car becomes touchable after the pointer has
  // faded out. With 2 steps the number goes 0, 1, 2, and 2 ends the tutorial.
  CurrentStepId += 1;
  StopAllRoutines();
  pointerCase.Kill();
  pointerMove_.Kill();
  if (CurrentStepId < int(steps.size())) {
    Ref<TutorialController> self = this;
    FadePointerOut([self] {
      // Half a second may pass before this runs, so both the component and the tutorial are tested
      // again.
      if (self && Active) self->SetInteractables();
    });
    return;
  }
  CurrentStepId = -1;
  // Active goes off before the fade so that swipes no longer need approval. The HUD also comes
  // back at once, while the overlay and the limit on touchable cars last until the fade completes.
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
    // Without an image there is nothing to wait for, but the callback must still run or the
    // tutorial would stop between steps.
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
