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

PointerHandler* AsHandler(Component* component) {
  return component && component->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(component) : nullptr;
}
}  // namespace

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::OnEnable() {
  gameObject()->engine().AddSystem(this);
  if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
  gameObject()->engine().RemoveSystem(this);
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
  listenerHasLifetime_ = !lifetime.expired();
  listenerLifetime_ = std::move(lifetime);
}

void EventSystem::ClearPlayFieldListener(PlayFieldTouchListener* listener) {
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
  drawList_.Build(gameObject()->engine());
  const UiDrawItem* hit = drawList_.Raycast(screen_point);
  return hit ? hit->graphic->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverWidget(Vector2 screen_point) const { return WidgetAt(screen_point) != nullptr; }

GameObject* EventSystem::pressedObject() const {
  Component* handler = press_.active && press_.onWidget ? press_.handler.get() : nullptr;
  return handler ? handler->gameObject() : nullptr;
}

Component* EventSystem::HandlerAt(Vector2 position, bool* hit_widget) const {
  GameObject* hit = WidgetAt(position);
  *hit_widget = hit != nullptr;
  for (Transform* current = hit ? &hit->transform() : nullptr; current; current = current->parent()) {
    for (const auto& component : current->gameObject()->components()) {
      if (AsHandler(component.get())) return component.get();
    }
  }
  return nullptr;
}

PointerEvent EventSystem::MakeEvent(Vector2 position) const {
  PointerEvent event;
  event.position = position;
  event.pressPosition = press_.pressPosition;
  event.eligibleForClick = press_.eligibleForClick;
  return event;
}

void EventSystem::FrameUpdate() {
  if (g_current != this) return;
  // Copied: handlers may inject input or reset it while this frame's events are walked.
  std::vector<InputEvent> events = Input::FrameEvents();
  for (const InputEvent& event : events) {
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
  if (press_.active) PointerUp(position);  // a release was lost: end that press first
  bool hit_widget = false;
  Component* handler = HandlerAt(position, &hit_widget);
  press_ = {};
  press_.active = true;
  press_.onWidget = hit_widget;
  press_.handler = handler;
  press_.pressPosition = position;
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
  if ((position - press_.pressPosition).magnitude() > dragThreshold) press_.eligibleForClick = false;
  if (!press_.onWidget) {
    if (PlayFieldTouchListener* listener = playFieldListener()) CallListener("OnDrag", [&] { listener->OnDrag(position); });
    return;
  }
  Component* handler = press_.handler.get();
  PointerHandler* target = AsHandler(handler);
  if (!target) return;
  bool hit_widget = false;
  PointerEvent pointer = MakeEvent(position);
  pointer.overPressTarget = HandlerAt(position, &hit_widget) == handler;
  Engine::Guarded(handler, "OnDrag", [&] { target->OnDrag(pointer); });
}

void EventSystem::PointerUp(Vector2 position) {
  if (!press_.active) return;
  Press ended = press_;
  press_ = {};
  if (!ended.onWidget) {
    if (PlayFieldTouchListener* listener = playFieldListener()) CallListener("OnRelease", [&] { listener->OnRelease(position); });
    return;
  }
  Component* handler = ended.handler.get();
  PointerHandler* target = AsHandler(handler);
  if (!target) return;
  bool hit_widget = false;
  PointerEvent pointer;
  pointer.position = position;
  pointer.pressPosition = ended.pressPosition;
  pointer.eligibleForClick = ended.eligibleForClick;
  pointer.overPressTarget = HandlerAt(position, &hit_widget) == handler;
  Engine::Guarded(handler, "OnPointerUp", [&] { target->OnPointerUp(pointer); });
  if (pointer.overPressTarget && pointer.eligibleForClick && AsHandler(ended.handler.get())) {
    Engine::Guarded(handler, "OnPointerClick", [&] { target->OnPointerClick(pointer); });
  }
}

}  // namespace gridlot
