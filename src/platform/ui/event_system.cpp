/*
 * Turns queued input events into calls on widget handlers or the play-field listener. PointerDown
 * finds the target and records it in press_; PointerMove and PointerUp then follow that record
 * instead of choosing a new target, so a press stays with whoever took it. Handlers may disable or
 * destroy components, even this system, so targets are held as Refs and checked again between
 * calls. Only the instance in g_current walks the frame's events.
 */
#include "platform/ui/event_system.h"

#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/services/log.h"
#include "platform/ui/graphic.h"

namespace gridlot {

namespace {
EventSystem* g_current = nullptr;

template <class F>
void CallListener(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Log::Error(std::string("the play-field touch listener's ") + what + " threw: " + error.what());
  }
}

// Gives null for a component that is gone, inactive or disabled, so a press can outlast its
// handler. The cast goes sideways from Component to an interface it may also implement.
PointerHandler* AsHandler(Component* component) {
  return component && component->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(component) : nullptr;
}

DragHandler* AsDragHandler(Component* component) {
  return component && component->isActiveAndEnabled() ? dynamic_cast<DragHandler*>(component) : nullptr;
}
}  // namespace

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::OnEnable() {
  gameObject()->engine().AddSystem(this);
  // An instance enabled later does not displace the current one.
  if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
  gameObject()->engine().RemoveSystem(this);
  // Forgets the press without calling its handlers; a later move or release finds nothing active
  // and is ignored.
  press_ = {};
  if (g_current != this) return;
  g_current = nullptr;
  for (EventSystem* other : gameObject()->engine().FindObjectsOfType<EventSystem>()) {
    if (other != this && other->isActiveAndEnabled()) {
      g_current = other;
      break;
    }
  }
}

void EventSystem::SetPlayFieldListener(PlayFieldTouchListener* listener, std::weak_ptr<const void> lifetime) {
  listener_ = listener;
  // expired() is true both for a token that was not given and for one whose owner died. This flag,
  // taken at registration, lets playFieldListener tell them apart.
  listenerHasLifetime_ = !lifetime.expired();
  listenerLifetime_ = std::move(lifetime);
}

void EventSystem::ClearPlayFieldListener(PlayFieldTouchListener* listener) {
  // An old listener that clears itself late does not remove its successor.
  if (listener_ != listener) return;
  listener_ = nullptr;
  listenerLifetime_.reset();
  listenerHasLifetime_ = false;
}

PlayFieldTouchListener* EventSystem::playFieldListener() const {
  if (listenerHasLifetime_ && listenerLifetime_.expired()) return nullptr;
  return listener_;
}

GameObject* EventSystem::WidgetAt(Vector2 screen_point) const {
  Graphic* hit = GraphicAt(screen_point);
  return hit ? hit->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverWidget(Vector2 screen_point) const { return GraphicAt(screen_point) != nullptr; }

GameObject* EventSystem::pressedObject() const {
  Component* handler = press_.active && press_.onWidget ? press_.handler.get() : nullptr;
  return handler ? handler->gameObject() : nullptr;
}

Graphic* EventSystem::GraphicAt(Vector2 screen_point) const {
  // Rebuilt for each query, so the hit test sees changes that handlers made earlier in the same
  // frame.
  drawList_.Build(gameObject()->engine());
  const UiDrawItem* hit = drawList_.Raycast(screen_point);
  return hit ? hit->graphic : nullptr;
}

template <class Interface>
Component* EventSystem::NearestAbove(const Graphic* hit) {
  // Objects are searched from the hit upwards, and components in their order on each object, so
  // the first match is the nearest. A null hit skips the loop.
  for (const Transform* current = hit ? hit->transform() : nullptr; current; current = current->parent()) {
    for (const auto& component : current->gameObject()->components()) {
      if (component->isActiveAndEnabled() && dynamic_cast<Interface*>(component.get())) return component.get();
    }
  }
  return nullptr;
}

Component* EventSystem::HandlerAt(Vector2 position) const { return NearestAbove<PointerHandler>(GraphicAt(position)); }

PointerEvent EventSystem::MakeEvent(Vector2 position) const {
  PointerEvent event;
  event.position = position;
  event.pressPosition = press_.pressPosition;
  // Relative to lastPosition, so the event must be made before that field is updated.
  event.delta = position - press_.lastPosition;
  event.eligibleForClick = press_.eligibleForClick;
  return event;
}

void EventSystem::FrameUpdate() {
  if (g_current != this) return;
  // Copied: handlers may inject input or reset it while this frame's events are walked.
  // The list is kept between frames so that copying does not allocate.
  frameEvents_.assign(Input::FrameEvents().begin(), Input::FrameEvents().end());
  for (const InputEvent& event : frameEvents_) {
    switch (event.kind) {
      case InputEvent::Kind::PointerDown: PointerDown(event.position); break;
      case InputEvent::Kind::PointerMove: PointerMove(event.position); break;
      case InputEvent::Kind::PointerUp: PointerUp(event.position); break;
      case InputEvent::Kind::BackKey: onBackKey.Invoke(); break;
    }
    if (g_current != this) return;  // switched off by a handler
  }
}

void EventSystem::PointerDown(Vector2 position) {
  if (press_.active) {  // a release was lost: end that press first, without a click
    // Cleared first, because PointerUp would otherwise click if the new press landed on the old
    // handler.
    press_.eligibleForClick = false;
    PointerUp(position);
  }
  Graphic* hit = GraphicAt(position);
  bool hit_widget = hit != nullptr;
  Component* handler = NearestAbove<PointerHandler>(hit);
  // The record is complete before any handler runs, so pressedObject() already answers correctly
  // inside OnPointerDown.
  press_ = {};
  press_.active = true;
  press_.onWidget = hit_widget;
  press_.handler = handler;
  press_.dragHandler = NearestAbove<DragHandler>(hit);
  press_.pressPosition = position;
  press_.lastPosition = position;
  if (hit_widget) {
    if (PointerHandler* target = AsHandler(handler)) {
      PointerEvent pointer = MakeEvent(position);
      Engine::Guarded(handler, "OnPointerDown", [&] { target->OnPointerDown(pointer); });
    }
    return;
  }
  if (PlayFieldTouchListener* listener = playFieldListener()) CallListener("OnPress", [&] { listener->OnPress(position); });
}

void EventSystem::PointerMove(Vector2 position) {
  if (!press_.active) return;
  // Measured from the press point and not restored if the pointer comes back. At the default
  // threshold of 10, an offset of (6, 8) is exactly 10 and keeps the click; (6, 9) cancels it.
  if ((position - press_.pressPosition).magnitude() > dragThreshold) press_.eligibleForClick = false;
  if (!press_.onWidget) {
    if (PlayFieldTouchListener* listener = playFieldListener()) CallListener("OnDrag", [&] { listener->OnDrag(position); });
    return;
  }
  PointerEvent pointer = MakeEvent(position);
  press_.lastPosition = position;
  Component* handler = press_.handler.get();
  if (PointerHandler* target = AsHandler(handler)) {
    // Compares handlers, not graphics, so moving between two children of one button still counts
    // as over it.
    pointer.overPressTarget = HandlerAt(position) == handler;
    Engine::Guarded(handler, "OnPointerMove", [&] { target->OnPointerMove(pointer); });
  }
  Component* dragger = press_.dragHandler.get();
  DragHandler* drag = AsDragHandler(dragger);
  if (!drag) return;
  // The move that cancels the click also begins the drag, and goes on to deliver the first OnDrag
  // below.
  if (!press_.dragging && !press_.eligibleForClick) {
    press_.dragging = true;
    Engine::Guarded(dragger, "OnBeginDrag", [&] { drag->OnBeginDrag(pointer); });
  }
  // OnBeginDrag may have disabled or destroyed the drag handler, or ended the press, so both are
  // tested again.
  if (press_.dragging && AsDragHandler(press_.dragHandler.get())) {
    Engine::Guarded(dragger, "OnDrag", [&] { drag->OnDrag(pointer); });
  }
}

void EventSystem::PointerUp(Vector2 position) {
  if (!press_.active) return;
  // Copied and cleared before any call, so handlers see no press in progress. The event is
  // therefore filled from the copy, as MakeEvent reads press_.
  Press ended = press_;
  press_ = {};
  if (!ended.onWidget) {
    if (PlayFieldTouchListener* listener = playFieldListener()) CallListener("OnRelease", [&] { listener->OnRelease(position); });
    return;
  }
  PointerEvent pointer;
  pointer.position = position;
  pointer.pressPosition = ended.pressPosition;
  pointer.delta = position - ended.lastPosition;
  pointer.eligibleForClick = ended.eligibleForClick;
  Component* handler = ended.handler.get();
  if (PointerHandler* target = AsHandler(handler)) {
    pointer.overPressTarget = HandlerAt(position) == handler;
    Engine::Guarded(handler, "OnPointerUp", [&] { target->OnPointerUp(pointer); });
    // Looked up again because OnPointerUp may have disabled or destroyed the handler.
    if (pointer.overPressTarget && pointer.eligibleForClick && AsHandler(ended.handler.get())) {
      Engine::Guarded(handler, "OnPointerClick", [&] { target->OnPointerClick(pointer); });
    }
  }
  Component* dragger = ended.dragHandler.get();
  // A drag that had begun is ended even when the pointer handler is gone, provided the drag
  // handler is still enabled.
  if (DragHandler* drag = AsDragHandler(dragger); drag && ended.dragging) {
    Engine::Guarded(dragger, "OnEndDrag", [&] { drag->OnEndDrag(pointer); });
  }
}

}  // namespace gridlot
