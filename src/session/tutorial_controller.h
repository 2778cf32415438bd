#pragma once
// Scripted swipe tutorials of particular levels: while one runs only the current step's car
// takes touches, a pointer on an overlay shows the swipe to make, only that swipe is accepted,
// and the HUD does not take presses. The level lifecycle calls Init once a level's objects have
// settled; the touch input asks Approve before passing a swipe on and calls NextStep after it.
//
// The statics are the running tutorial's; Init without a component clears them and frees
// every car, so a scene without tutorials plays as usual.
#include <vector>

#include "content/tutorial_database.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class Canvas;
class Image;
class Level;
class MovableController;
class RectTransform;

class TutorialController final : public Component {
 public:
  static constexpr float kPointerFadeSeconds = 0.5f;
  static constexpr float kPointerMoveSeconds = 1.5f;
  static constexpr float kPointerRestSeconds = 2.0f;  // after the fade-out, before the next run
  static constexpr float kPointerLift = 0.4f;          // world units above the car's ends: its roof

  using SwipeDirectionOfStep = TutorialInfo::SwipeDirection;
  struct TutorialStep {
    Ref<MovableController> movable;
    TutorialInfo::SwipeDirection direction = TutorialInfo::SwipeDirection::Left;
  };

  static TutorialController* instance;
  static std::vector<TutorialStep> steps;
  static const TutorialInfo* tutorial;
  static bool Active;
  static int CurrentStepId;  // −1 when none
  static TweenHandle pointerCase;

  // Authored.
  const TutorialDatabase* database = nullptr;
  Ref<Canvas> tutorialCanvas;
  Ref<RectTransform> tutorialCanvasRect;
  Ref<RectTransform> pointerTransform;
  Ref<Image> pointerImage;

  static void Init(const Level& level);
  // Whether the swipe (press minus pointer, screen pixels) is the current step's.
  static bool Approve(Vector2 swipe);
  static void NextStep();

  // Left or Right when the swipe is mostly across the screen, else Down or Top.
  static TutorialInfo::SwipeDirection Classify(Vector2 swipe);
  // Where the pointer runs for a step: from the car's back end to its front end unless the step
  // drives the car the other way. Canvas points.
  struct PointerRun {
    Vector2 from, to;
  };
  static PointerRun RunFor(Vector2 front, Vector2 back, TutorialInfo::SwipeDirection direction);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void InitLevel(const Level& level);
  void SetInteractables();
  void Advance();
  Routine PointerAnimation(Ref<MovableController> car, SwipeDirectionOfStep direction);
  // Puts the pointer's fingertip on the run's point now: the camera may still be settling, so
  // the world points are projected again every frame.
  void PlacePointer();
  // A world point on the tutorial canvas.
  Vector2 CanvasPoint(Vector3 world) const;
  void SetCanvasEnabled(bool enabled);
  void SetPointerAlpha(float alpha);
  void FadePointerOut(std::function<void()> then);

  TweenHandle pointerMove_;
  Vector3 runFrom_{}, runTo_{};  // world points of the current run
  float runProgress_ = 0;
  bool running_ = false;
};

}  // namespace gridlot
