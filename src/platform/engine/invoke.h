#pragma once
// Delayed-invoke helpers: each starts a routine on `owner` that runs `action` once, later.
// The routine ends with the owner's others (owner switched off, or StopAllRoutines).
//   Invoke              after `time` seconds of scaled game time (never in the same frame)
//   InvokeRealtime      after `time` seconds of real time (never in the same frame)
//   InvokeAndWaitForAds after `time` seconds of scaled time counted only in frames with no
//                       full-screen ad on screen; a time of 0 runs the action at once
#include <functional>

#include "platform/engine/routine.h"

namespace gridlot {

class Component;

RoutineHandle Invoke(Component* owner, std::function<void()> action, float time);
RoutineHandle InvokeRealtime(Component* owner, std::function<void()> action, float time);
RoutineHandle InvokeAndWaitForAds(Component* owner, std::function<void()> action, float time);

}  // namespace gridlot
