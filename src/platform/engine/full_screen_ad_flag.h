#pragma once
// Whether a full-screen ad is on screen. The ad manager sets it; timed helpers that must
// not count time under an ad read it. Lives here so the engine need not know the ad manager.
#include <atomic>

namespace gridlot {

class FullScreenAdFlag {
 public:
  static bool IsShowing() { return showing_.load(std::memory_order_relaxed); }
  static void Set(bool showing) { showing_.store(showing, std::memory_order_relaxed); }

 private:
  static inline std::atomic<bool> showing_{false};
};

}  // namespace gridlot
