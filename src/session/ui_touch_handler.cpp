/*
 * Turns touches on the play field into game actions. OnPress starts the stage, removes a car in
 * select mode, or remembers the car and the press point; OnDrag sends one swipe from that press;
 * OnRelease ends the drag and taps a prop. isMouseDown is true from a press on a car until its
 * swipe is sent or the finger lifts, so one press moves a car at most once. Enabled gates presses,
 * not drags or releases.
 */
#include "session/ui_touch_handler.h"

#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "session/camera_picking.h"
#include "session/game_controller.h"
#include "session/tutorial_controller.h"
#include "session/world_space_button.h"

namespace gridlot {

bool UITouchHandler::Enabled = false;
UITouchHandler* UITouchHandler::instance = nullptr;

namespace {

GameObject* HitAt(Vector2 screen_point, int layer) {
  const PickingRay picking = MainCameraRay(screen_point);
  if (!picking.valid) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(Ray(picking.origin, picking.direction), UITouchHandler::kRayLength, LayerMask::Of(layer), hit,
                        QueryTriggerInteraction::Ignore)) {
    return nullptr;
  }
  return hit.collider ? hit.collider->gameObject() : nullptr;
}

}  // namespace

void UITouchHandler::Awake() {
  instance = this;
  Enabled = false;
}

void UITouchHandler::OnEnable() {
  if (EventSystem* events = EventSystem::current()) events->SetPlayFieldListener(this, LifetimeToken());
}

void UITouchHandler::OnDisable() {
  if (EventSystem* events = EventSystem::current()) events->ClearPlayFieldListener(this);
}

void UITouchHandler::OnDestroy() {
  // A handler that has been replaced must not clear the newer one's pointer or switch off its
  // input.
  if (instance == this) {
    instance = nullptr;
    Enabled = false;
  }
}

MovableController* UITouchHandler::CarAt(Vector2 screen_point) {
  GameObject* hit = HitAt(screen_point, kCarLayer);
  // The collider may sit on a child object, so the car is looked up through the parents. A car
  // that is not interactable reads as no car, which is how a tutorial's limit to one car takes
  // effect.
  MovableController* car = hit ? hit->GetComponentInParent<MovableController>() : nullptr;
  return car && car->IsInteractable ? car : nullptr;
}

void UITouchHandler::OnPress(Vector2 screen_point) {
  if (!Enabled) return;
  if (GameController::StartStage) {
    // The first touch starts the level and nothing more, also on a car standing behind the
    // home screen: the cars take touches once the level has started.
    GameController::StartGame();
    return;
  }
  MovableController* car = CarAt(screen_point);
  if (!car) return;
  if (isInSelectMode) {
    car->RemoveByMagnet();
    // Called after the magnet has taken the car. The panel's callback leaves select mode, so the
    // next press starts an ordinary drag.
    if (actionClickDestroyCar) actionClickDestroyCar();
    return;
  }
  dragData = {car, screen_point};
  isMouseDown = true;
}

void UITouchHandler::OnDrag(Vector2 screen_point) {
  if (!isMouseDown) return;
  // A distance of exactly 50 is not yet a swipe; 51 is.
  if (Vector2::Distance(screen_point, dragData.PressPosition) <= kDragThreshold) return;
  const Vector2 swipe = dragData.PressPosition - screen_point;
  if (TutorialController::Active) {
    // isMouseDown stays true, so later drag events are again measured from the first press point,
    // and the player can correct the direction without lifting the finger.
    if (!TutorialController::Approve(swipe)) return;  // keeps waiting for a swipe it accepts
    if (dragData.Movable) dragData.Movable->TryMove(swipe);
    TutorialController::NextStep();
  } else if (dragData.Movable) {
    dragData.Movable->TryMove(swipe);
  }
  isMouseDown = false;
}

void UITouchHandler::OnRelease(Vector2 screen_point) {
  isMouseDown = false;
  // The ray sees the prop layer alone, so a car in front of a prop does not block the tap.
  if (GameObject* prop = HitAt(screen_point, kWorldSpaceButtonLayer)) {
    if (auto* button = prop->GetComponentInParent<WorldSpaceButton>()) button->Tap();
  }
}

}  // namespace gridlot
