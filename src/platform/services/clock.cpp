/*
 * Supplies wall and monotonic time from the system, from a test script, or from a corrected clock
 * that checks one against the other, and converts between UTC and local time. TamperResistantClock
 * keeps an anchor pair of wall and monotonic readings; each Now() projects the wall time from it
 * and moves the anchor only when the source's wall clock agrees closely enough. Its mutex guards
 * the anchor and the source pointer, which tests can swap. The local-time functions keep no state
 * of their own and all rest on UtcOffsetAt.
 */
#include "platform/services/clock.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace gridlot {
namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;
using std::chrono::system_clock;

system_clock::duration SecondsToDuration(double amount) {
  return duration_cast<system_clock::duration>(std::chrono::duration<double>(amount));
}

// Seconds since the epoch, rounded down (also before 1970).
time_t FloorSeconds(system_clock::time_point instant) {
  return static_cast<time_t>(std::chrono::floor<seconds>(instant.time_since_epoch()).count());
}

}  // namespace

LocalTimePoint Clock::LocalNow() { return ToLocal(Now()); }

// ---- SystemClock ----

SystemClock& SystemClock::Instance() {
  static SystemClock clock;
  return clock;
}

system_clock::time_point SystemClock::Now() { return system_clock::now(); }

double SystemClock::MonotonicSeconds() {
  timespec now{};
  // Where the boot-time clock is unavailable the fallback still never goes back, but on Linux it
  // leaves out time asleep.
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// ---- ManualClock ----

ManualClock::ManualClock(system_clock::time_point wall, double monotonic_seconds)
    : wall_(wall), monotonic_seconds_(monotonic_seconds) {}

system_clock::time_point ManualClock::Now() {
  std::lock_guard lock(mutex_);
  return wall_;
}

double ManualClock::MonotonicSeconds() {
  std::lock_guard lock(mutex_);
  return monotonic_seconds_;
}

void ManualClock::SetNow(system_clock::time_point wall) {
  std::lock_guard lock(mutex_);
  wall_ = wall;
}

void ManualClock::AdvanceWall(system_clock::duration amount) {
  std::lock_guard lock(mutex_);
  wall_ += amount;
}

void ManualClock::SetMonotonicSeconds(double seconds_value) {
  std::lock_guard lock(mutex_);
  monotonic_seconds_ = seconds_value;
}

void ManualClock::AdvanceMonotonic(double amount) {
  std::lock_guard lock(mutex_);
  monotonic_seconds_ += amount;
}

void ManualClock::Advance(double amount) {
  std::lock_guard lock(mutex_);
  // Moving both clocks plays real time passing, which TamperResistantClock accepts. AdvanceWall
  // alone plays a changed device clock: with no monotonic time elapsed, even one second of drift
  // exceeds the allowance of zero.
  wall_ += SecondsToDuration(amount);
  monotonic_seconds_ += amount;
}

// ---- TamperResistantClock ----

namespace {
std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

TamperResistantClock& TamperResistantClock::Instance() {
  static TamperResistantClock clock(SystemClock::Instance());
  return clock;
}

void TamperResistantClock::InjectSourceForTests(Clock* source) {
  std::lock_guard instance_lock(InstanceMutex());
  TamperResistantClock& clock = Instance();
  // Taken after the instance lock; holding it while the source and both anchors change keeps a
  // concurrent Now() from mixing old and new.
  std::lock_guard lock(clock.mutex_);
  clock.AnchorTo(source ? *source : SystemClock::Instance());
}

TamperResistantClock::TamperResistantClock(Clock& source) { AnchorTo(source); }

// The caller must hold mutex_, except in the constructor, where no one else can see the object
// yet.
void TamperResistantClock::AnchorTo(Clock& source) {
  source_ = &source;
  anchor_monotonic_ = source.MonotonicSeconds();
  anchor_wall_ = source.Now();
}

system_clock::time_point TamperResistantClock::Now() {
  std::lock_guard lock(mutex_);
  const double monotonic = source_->MonotonicSeconds();
  const system_clock::time_point device = source_->Now();
  // A source whose monotonic time went back counts as no time elapsed, so the result does not fall
  // below the anchor.
  const double elapsed = std::max(0.0, monotonic - anchor_monotonic_);
  const system_clock::time_point corrected = anchor_wall_ + SecondsToDuration(elapsed);
  const double drift = std::chrono::duration<double>(device - corrected).count();
  // With 1000 s elapsed the allowance is 10 s: a device clock 8 s ahead is returned and becomes
  // the new anchor, while one 3600 s ahead is passed over for anchor + 1000 s. The anchor then
  // stays, so a device clock set right again is accepted later.
  if (std::fabs(drift) <= kAllowedDriftPerSecond * elapsed) {
    anchor_wall_ = device;
    anchor_monotonic_ = monotonic;
    return device;
  }
  return corrected;
}

double TamperResistantClock::MonotonicSeconds() {
  std::lock_guard lock(mutex_);
  return source_->MonotonicSeconds();
}

// ---- local time ----

seconds UtcOffsetAt(system_clock::time_point utc) {
  tzset();  // pick up a TZ change made while running
  const time_t whole_seconds = FloorSeconds(utc);
  tm local{};
  // An instant the C library cannot convert is treated as UTC.
  if (localtime_r(&whole_seconds, &local) == nullptr) return seconds(0);
  return seconds(local.tm_gmtoff);
}

seconds UtcOffsetOfLocal(LocalTimePoint local) {
  const system_clock::time_point as_if_utc(local.time_since_epoch());
  // Reading local time as UTC is wrong by the offset, at most 14 hours in real zones, so 26 hours
  // either way lands clearly before and after a nearby change.
  const seconds before = UtcOffsetAt(as_if_utc - std::chrono::hours(26));
  const seconds after = UtcOffsetAt(as_if_utc + std::chrono::hours(26));
  const seconds smaller = std::min(before, after);
  const seconds larger = std::max(before, after);
  for (seconds candidate : {smaller, larger}) {
    // An offset is right if the instant it yields has that same offset. Trying the smaller first
    // settles repeated times: where +2h falls back to +1h at 03:00, local 02:30 matches +1h and
    // +2h is not tried.
    if (UtcOffsetAt(as_if_utc - candidate) == candidate) return candidate;
  }
  const seconds here = UtcOffsetAt(as_if_utc);  // more than one change within two days
  if (UtcOffsetAt(as_if_utc - here) == here) return here;
  // Where +1h jumps to +2h at 02:00, local 02:30 fits neither offset; +1h makes it 01:30 UTC,
  // which ToLocal shows as 03:30.
  return smaller;  // inside a gap
}

LocalTimePoint ToLocal(system_clock::time_point utc) {
  return LocalTimePoint((utc + UtcOffsetAt(utc)).time_since_epoch());
}

system_clock::time_point ToUtc(LocalTimePoint local) {
  // Undoes ToLocal except in a repeated hour, where an instant from the first pass comes back as
  // the matching one in the second.
  return system_clock::time_point(local.time_since_epoch()) - UtcOffsetOfLocal(local);
}

}  // namespace gridlot
