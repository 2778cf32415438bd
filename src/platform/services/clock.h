#pragma once
// Wall and monotonic time sources, the tamper-resistant game clock, and local-time helpers.
// Wall times are UTC instants (system_clock); local times are derived at each read from TZ and
// the system's zone rules, so zone and daylight-saving changes never move the instant.
#include <chrono>
#include <mutex>

namespace gridlot {

using LocalTimePoint = std::chrono::local_time<std::chrono::system_clock::duration>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point Now() = 0;  // wall clock, UTC
  // Seconds from an arbitrary origin; never goes back. Counts time asleep where the platform can.
  virtual double MonotonicSeconds() = 0;
  LocalTimePoint LocalNow();  // Now() in local time
};

// The device's clocks: the wall clock as set on the device, and the boot-time clock (which,
// unlike CLOCK_MONOTONIC, keeps counting while the device sleeps).
class SystemClock final : public Clock {
 public:
  static SystemClock& Instance();
  std::chrono::system_clock::time_point Now() override;
  double MonotonicSeconds() override;
};

// Scriptable clock for tests: wall time and monotonic time are set and advanced separately, so
// a test can wind the "device clock" without real time passing, or the reverse.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point wall = std::chrono::system_clock::time_point{},
                       double monotonic_seconds = 1000.0);
  std::chrono::system_clock::time_point Now() override;
  double MonotonicSeconds() override;

  void SetNow(std::chrono::system_clock::time_point wall);
  void AdvanceWall(std::chrono::system_clock::duration amount);  // may be negative
  void SetMonotonicSeconds(double seconds);
  void AdvanceMonotonic(double seconds);
  void Advance(double seconds);  // real time passing: both clocks move together

 private:
  mutable std::mutex mutex_;
  std::chrono::system_clock::time_point wall_;
  double monotonic_seconds_;
};

// The device's time, corrected against changes of the device clock. Reports anchor + monotonic
// elapsed, and re-anchors to the device clock only when the device clock differs from that by
// at most 1% of the time elapsed since the anchor (clock drift, network time slewing);
// any larger jump, forward (hearts, ad cool-downs) or back (a second daily reward), gains nothing.
class TamperResistantClock final : public Clock {
 public:
  static constexpr double kAllowedDriftPerSecond = 0.01;

  // Process-wide clock over SystemClock (or the injected source).
  static TamperResistantClock& Instance();
  // Tests: rebuilds Instance() over this source, anchored now; nullptr restores the system clock.
  // The source must outlive its use.
  static void InjectSourceForTests(Clock* source);

  explicit TamperResistantClock(Clock& source);
  std::chrono::system_clock::time_point Now() override;
  double MonotonicSeconds() override;

 private:
  void AnchorTo(Clock& source);

  std::mutex mutex_;
  Clock* source_;
  std::chrono::system_clock::time_point anchor_wall_;
  double anchor_monotonic_ = 0;
};

// Local-time helpers; they honour TZ (re-read at each call) and daylight saving.
// Offset of local time from UTC at the instant `utc` (local = utc + offset).
std::chrono::seconds UtcOffsetAt(std::chrono::system_clock::time_point utc);
// Offset valid at the local wall time `local`. A time that occurs twice (clocks set back) or
// never (clocks set forward) takes the smaller of the two offsets around it (standard time).
std::chrono::seconds UtcOffsetOfLocal(LocalTimePoint local);
LocalTimePoint ToLocal(std::chrono::system_clock::time_point utc);
std::chrono::system_clock::time_point ToUtc(LocalTimePoint local);

}  // namespace gridlot
