/*
 * Takes a component through enabling and disabling, and passes its routines to the object's
 * engine. Enabling runs Awake the first time, then OnEnable, then queues the start; disabling runs
 * OnDisable and stops the component's routines.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace gridlot {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && !gameObject_->isDestroyed() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes and no callback runs.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
  Engine& engine = gameObject_->engine();
  if (enabled) {
    if (!awoken_) {
      // Here and below, the flag is set before its callback, so a callback that calls SetEnabled
      // again sees the new state.
      awoken_ = true;
      Engine::Guarded(this, "Awake", [this] { Awake(); });
    }
    enabledCalled_ = true;
    Engine::Guarded(this, "OnEnable", [this] { OnEnable(); });
    engine.QueueStart(this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    Engine::Guarded(this, "OnDisable", [this] { OnDisable(); });
    engine.StopAllRoutines(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return gameObject_->engine().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (gameObject_) gameObject_->engine().StopRoutine(handle);
  // The caller's handle is cleared even when there is no object to ask.
  handle = {};
}

void Component::StopAllRoutines() {
  if (gameObject_) gameObject_->engine().StopAllRoutines(this);
}

}  // namespace gridlot
