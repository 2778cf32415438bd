#pragma once
// Routes this frame's input (Input) to the widgets and the play field, once per frame after
// the routines and before LateUpdate (it runs as an engine system while enabled).
//
//   press    cast against the widgets from the top of the draw order (UiDrawList): the
//            topmost graphic that takes touches gets it, through the nearest PointerHandler on
//            its object or above; a graphic with no handler above still swallows the press.
//            Nothing hit: the play-field listener's OnPress.
//   move     to whoever took the press: the handler's OnPointerMove, or the listener's OnDrag.
//            Moving more than dragThreshold pixels from the press point cancels the click and
//            begins a drag of the nearest DragHandler on the touched object or above, if any.
//   release  OnPointerUp, then OnPointerClick when the release is over the same handler and
//            the click was not cancelled, then the drag's OnEndDrag; or the listener's OnRelease.
//   back key onBackKey.
// One instance routes at a time (EventSystem::current()): the first one enabled, and when it
// is switched off another enabled one.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/ui/input.h"
#include "platform/ui/play_field_touch_listener.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_event.h"

namespace gridlot {

class Graphic;

class EventSystem : public Component, public EngineSystem {
 public:
  static EventSystem* current();

  float dragThreshold = 10;  // screen pixels
  UiEvent<> onBackKey;

  // `lifetime` (a component's LifetimeToken()) lets the system notice a destroyed listener.
  void SetPlayFieldListener(PlayFieldTouchListener* listener, std::weak_ptr<const void> lifetime = {});
  void ClearPlayFieldListener(PlayFieldTouchListener* listener);  // only if it is the one set

  bool IsPointerOverWidget() const { return IsPointerOverWidget(Input::PointerPosition()); }
  bool IsPointerOverWidget(Vector2 screen_point) const;
  // The graphic's object that would take a press at this point, or null.
  GameObject* WidgetAt(Vector2 screen_point) const;
  // The object whose handler holds the current press, or null (no press, or on the play field).
  GameObject* pressedObject() const;

  void OnEnable() override;
  void OnDisable() override;
  void FrameUpdate() override;

 private:
  struct Press {
    bool active = false;
    bool onWidget = false;        // taken by a widget (else by the play field)
    Ref<Component> handler;       // the PointerHandler's component; null if the hit had none
    Ref<Component> dragHandler;   // the DragHandler's component; null if the hit had none
    Vector2 pressPosition;
    Vector2 lastPosition;
    bool eligibleForClick = true;
    bool dragging = false;        // the drag handler's drag has begun
  };

  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  Graphic* GraphicAt(Vector2 screen_point) const;  // the graphic a press here would touch
  Component* HandlerAt(Vector2 screen_point) const;  // its nearest PointerHandler
  // The nearest enabled component implementing Interface on the graphic's object or above.
  template <class Interface>
  static Component* NearestAbove(const Graphic* hit);
  PlayFieldTouchListener* playFieldListener() const;
  PointerEvent MakeEvent(Vector2 position) const;

  Press press_;
  PlayFieldTouchListener* listener_ = nullptr;
  std::weak_ptr<const void> listenerLifetime_;
  bool listenerHasLifetime_ = false;
  mutable UiDrawList drawList_;
  std::vector<InputEvent> frameEvents_;
};

}  // namespace gridlot
