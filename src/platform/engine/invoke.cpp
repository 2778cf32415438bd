/*
 * Runs an action later by wrapping the wait in a coroutine and starting it on the owner component.
 * Each public function pairs with one private routine, and the routines differ only in how they
 * measure the wait.
 */
#include "platform/engine/invoke.h"

#include "platform/engine/component.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/time.h"

namespace gridlot {

namespace {

// The action is taken by value because the coroutine outlives the call that made it; a reference
// could dangle after the first wait.
Routine InvokeAfterScaled(std::function<void()> action, float time) {
  co_await WaitForSeconds{time};
  action();
}

Routine InvokeAfterRealtime(std::function<void()> action, float time) {
  co_await WaitForSecondsRealtime{time};
  action();
}

Routine InvokeAfterAdFreeTime(std::function<void()> action, float time) {
  float elapsed = 0;
  while (elapsed < time) {
    co_await WaitForNextFrame{};
    // deltaTime is read after the wait, so the frame in which the routine starts is not counted.
    if (!FullScreenAdFlag::IsShowing()) elapsed += Time::deltaTime();
  }
  action();
}

}  // namespace

RoutineHandle Invoke(Component* owner, std::function<void()> action, float time) {
  return owner->StartRoutine(InvokeAfterScaled(std::move(action), time));
}

RoutineHandle InvokeRealtime(Component* owner, std::function<void()> action, float time) {
  return owner->StartRoutine(InvokeAfterRealtime(std::move(action), time));
}

RoutineHandle InvokeAndWaitForAds(Component* owner, std::function<void()> action, float time) {
  return owner->StartRoutine(InvokeAfterAdFreeTime(std::move(action), time));
}

}  // namespace gridlot
