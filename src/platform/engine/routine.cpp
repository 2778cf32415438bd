/*
 * Implements the suspension side of timed routines: each awaiter's await_suspend records in the
 * coroutine's promise what it waits for, and control goes back to whoever resumed it. Child
 * routines are the exception, since parent and child hand control directly to each other through
 * the handles these functions return. Deadlines, frame numbers and step counts come from the
 * current Engine's time state, so an engine must be current when a timed, frame or physics wait
 * begins.
 */
#include "platform/engine/routine.h"

#include <exception>

#include "platform/engine/engine.h"
#include "platform/services/log.h"

namespace gridlot {

// Runs when a routine's body has ended; the frame stays suspended here, so its promise remains
// readable until the owning Routine destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  auto& promise = finished.promise();
  promise.finished = true;
  promise.wait = WaitKind::None;
  if (promise.parent) {
    // The parent was stored with its promise type erased. Rebuilding the typed handle is valid
    // because ChildAwaiter stores only a Routine::Handle there.
    auto parent = Handle::from_address(promise.parent.address());
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
    return promise.parent;  // the waiting routine goes on in the same frame
  }
  return std::noop_coroutine();
}

// The exception goes no further than the log. The routine then reaches its final suspend as usual,
// so a waiting parent resumes as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("routine ended by an exception: ") + error.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

// Both links must be set before the transfer: a child that never waits reaches FinalAwaiter at
// once and needs its parent there.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  parent.promise().wait = WaitKind::Child;
  parent.promise().child = child;
  child.promise().parent = parent;
  return child;  // run the child at once up to its first wait
}

namespace {
void Begin(Routine::Handle handle, WaitKind kind) {
  auto& promise = handle.promise();
  promise.wait = kind;
  promise.waitFrame = Engine::Current().time().frameCount;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
  Begin(handle, WaitKind::ScaledSeconds);
  // The deadline is absolute: 0.5 seconds begun at time 10 gives 10.5. Zero or negative seconds
  // give a deadline already reached.
  handle.promise().waitUntil = Engine::Current().time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const {
  Begin(handle, WaitKind::RealSeconds);
  handle.promise().waitUntil = Engine::Current().time().unscaledTime + seconds;
}

void WaitForNextFrame::await_suspend(Routine::Handle handle) const { Begin(handle, WaitKind::NextFrame); }

void WaitForFixedUpdate::await_suspend(Routine::Handle handle) const {
  Begin(handle, WaitKind::FixedStep);
  handle.promise().waitFixedStep = Engine::Current().time().fixedStepCount;
}

void WaitUntil::await_suspend(Routine::Handle handle) const {
  Begin(handle, WaitKind::Condition);
  handle.promise().condition = condition;
}

void WaitWhile::await_suspend(Routine::Handle handle) const {
  Begin(handle, WaitKind::Condition);
  // The init-capture copies the predicate, so the stored lambda does not depend on this awaiter
  // object.
  handle.promise().condition = [condition = condition] { return !condition(); };
}

WaitUntil WaitForRoutine(RoutineHandle handle) {
  return WaitUntil{[handle] { return !Engine::Current().IsRoutineRunning(handle); }};
}

}  // namespace gridlot
