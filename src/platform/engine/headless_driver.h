#pragma once
// Drives an engine without a window: fixed frame time, so every run is repeatable.
#include <functional>

#include "platform/engine/engine.h"

namespace gridlot {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Engine& engine, float frame_seconds = 1.0f / 60.0f)
      : engine_(engine), frameSeconds_(frame_seconds) {}

  void Frame() { engine_.Tick(frameSeconds_); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Runs frames until `seconds` of real time have passed (rounded up to whole frames).
  void Advance(double seconds);
  // Runs frames until `done` holds or `max_seconds` pass; true when `done` held.
  bool RunUntil(const std::function<bool()>& done, double max_seconds);

  float frameSeconds() const { return frameSeconds_; }
  Engine& engine() { return engine_; }

 private:
  Engine& engine_;
  float frameSeconds_;
};

}  // namespace gridlot
