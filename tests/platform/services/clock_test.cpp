/*
 * Checks that the game clock follows real time while ignoring changes made to the device clock,
 * and that UTC and local time convert correctly. The clock tests script a ManualClock, whose wall
 * time can be moved apart from its steady time, and read a TamperResistantClock built on top of
 * it. The local time tests set the TZ variable through ScopedTimeZone, so their results do not
 * depend on the machine's zone. TZ and the injected clock source are process-wide, so a test that
 * changes one puts it back before it ends.
 */
#include "platform/services/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace gridlot {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const system_clock::time_point kStart = sys_days{2024y / June / 11} + 9h;

double SecondsBetween(system_clock::time_point from, system_clock::time_point to) {
  return duration<double>(to - from).count();
}

// What the game clock reports after each scripted change of the device's clocks.
TEST(TamperResistantClockTest, FollowsRealTimeAndIgnoresJumpsOfTheDeviceClock) {
  // The steps run in order against one clock, so expected_from_start is cumulative: 60 after the
  // first minute, still 60 after the jump, 70 ten real seconds later.
  struct Step {
    const char* what;
    double real_seconds;           // real time passing (both device clocks move)
    double wall_jump_seconds;      // the player moves the device clock
    double expected_from_start;    // what the game clock reports, seconds after start
  };
  // In the last step 60 real seconds and a 0.2 s wall jump give 101 + 60.2 = 161.2; the jump is
  // about 0.33% of the elapsed time, small enough to pass as drift.
  const Step steps[] = {
      {"a minute passes", 60, 0, 60},
      {"wound three hours forward", 0, 3 * 3600, 60},
      {"ten seconds later, still wound", 10, 0, 70},
      {"wound back to the right time", 0, -3 * 3600, 70},
      {"back in step: follows again", 30, 0, 100},
      {"wound a day back", 0, -86400, 100},
      {"a second later", 1, 0, 101},
      {"wound forward to the right time again", 0, 86400, 101},
      {"slight drift of 0.2 s over a minute is adopted", 60, 0.2, 161.2},
  };
  ManualClock device(kStart);
  TamperResistantClock clock(device);
  EXPECT_EQ(clock.Now(), kStart);
  for (const Step& step : steps) {
    device.Advance(step.real_seconds);
    // The cast is needed because a duration counted in doubles does not convert implicitly to the
    // integer ticks of system_clock.
    device.AdvanceWall(duration_cast<system_clock::duration>(duration<double>(step.wall_jump_seconds)));
    EXPECT_NEAR(SecondsBetween(kStart, clock.Now()), step.expected_from_start, 1e-6) << step.what;
  }
}

// A player nudging the clock forward by just under the drift allowance at every read gains at
// most that allowance, never more.
TEST(TamperResistantClockTest, RepeatedSmallNudgesGainAtMostTheDriftAllowance) {
  ManualClock device(kStart);
  TamperResistantClock clock(device);
  double real_elapsed = 0;
  for (int i = 0; i < 1000; ++i) {
    device.Advance(1.0);
    real_elapsed += 1.0;
    device.AdvanceWall(duration_cast<system_clock::duration>(duration<double>(0.5)));  // too much: refused
    clock.Now();
  }
  // A nudge of 0.5 s per second is refused outright, not cut down to the allowance, so 1000 reads
  // report just the 1000 real seconds.
  EXPECT_NEAR(SecondsBetween(kStart, clock.Now()), real_elapsed, 1e-6);

  // The refused nudges have left the device's wall clock 1000 * 0.5 = 500 s ahead of the game
  // clock.
  device.SetNow(clock.Now());  // the player puts the clock right, then nudges more gently
  for (int i = 0; i < 1000; ++i) {
    device.Advance(1.0);
    real_elapsed += 1.0;
    device.AdvanceWall(duration_cast<system_clock::duration>(duration<double>(0.009)));  // under 1%
    clock.Now();
  }
  const double reported = SecondsBetween(kStart, clock.Now());
  EXPECT_GT(reported, real_elapsed);  // the drift was adopted...
  EXPECT_LE(reported, real_elapsed + 1000 * TamperResistantClock::kAllowedDriftPerSecond + 1e-6);  // ...within bounds
}

TEST(TamperResistantClockTest, InstanceCanBeDrivenByAnInjectedClock) {
  ManualClock device(kStart);
  TamperResistantClock::InjectSourceForTests(&device);
  EXPECT_EQ(TamperResistantClock::Instance().Now(), kStart);
  device.Advance(5);
  device.AdvanceWall(hours(5));
  EXPECT_EQ(TamperResistantClock::Instance().Now(), kStart + 5s);
  // The singleton reads the injected clock through this pointer and device dies with the test, so
  // the source must be reset first. The checks above are EXPECT, not ASSERT, so a failed one
  // cannot skip this line.
  TamperResistantClock::InjectSourceForTests(nullptr);
  EXPECT_LT(std::abs(SecondsBetween(system_clock::now(), TamperResistantClock::Instance().Now())), 5.0);
}

TEST(SystemClockTest, MonotonicSecondsNeverGoBack) {
  double previous = SystemClock::Instance().MonotonicSeconds();
  for (int i = 0; i < 1000; ++i) {
    const double now = SystemClock::Instance().MonotonicSeconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

// Sets TZ for one test and restores it after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied into a string because setenv may invalidate the pointer from getenv. previous_ stays
    // empty if TZ was unset, which the destructor must tell apart from an empty value.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) setenv("TZ", previous_->c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

// Relabels a day and time of day as local time with no zone shift, so expected values can be
// written as a wall clock would show them.
LocalTimePoint Local(sys_days day, system_clock::duration time_of_day) {
  return LocalTimePoint((day + time_of_day).time_since_epoch());
}

TEST(LocalTimeTest, OffsetsFollowTheZoneAndDaylightSaving) {
  // Central European rules written out, so the test needs no zone database.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    const char* what;
    LocalTimePoint local;
    seconds expected_offset;
  } cases[] = {
      {"winter", Local(2024y / January / 15, 12h), 1h},
      {"summer", Local(2024y / July / 15, 14h), 2h},
      {"just before the spring change", Local(2024y / March / 31, 1h + 59min), 1h},
      {"inside the spring gap", Local(2024y / March / 31, 2h + 30min), 1h},
      {"just after the spring change", Local(2024y / March / 31, 3h), 2h},
      {"the autumn hour that occurs twice", Local(2024y / October / 27, 2h + 30min), 1h},
      {"after the autumn change", Local(2024y / October / 27, 3h + 1min), 1h},
      {"before the autumn change", Local(2024y / October / 27, 1h + 59min), 2h},
  };
  for (const Case& test_case : cases) {
    EXPECT_EQ(UtcOffsetOfLocal(test_case.local), test_case.expected_offset) << test_case.what;
  }
  // Both instants fall around 02:59 to 02:00 local time: 00:59 UTC is still summer time, and one
  // minute later the clocks have gone back.
  EXPECT_EQ(UtcOffsetAt(sys_days{2024y / October / 27} + 0h + 59min), 2h);
  EXPECT_EQ(UtcOffsetAt(sys_days{2024y / October / 27} + 1h), 1h);
}

TEST(LocalTimeTest, ToLocalAndBackIsExactOutsideTheRepeatedHour) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const system_clock::time_point begin = sys_days{2024y / January / 1} + 123ms;
  const system_clock::time_point autumn_repeat = sys_days{2024y / October / 27} + 0h;  // 02:00-03:00 local twice
  // A step of 37 minutes shares no factor with 60, so the samples reach every minute of the hour;
  // 366 days cover the leap year 2024.
  for (system_clock::time_point utc = begin; utc < begin + days(366); utc += 37min) {
    if (utc >= autumn_repeat && utc < autumn_repeat + 1h) continue;  // its local time means the later pass
    ASSERT_EQ(ToUtc(ToLocal(utc)), utc) << duration_cast<minutes>(utc - begin).count();
  }
}

TEST(LocalTimeTest, AZoneChangeWhileRunningIsHonoured) {
  const system_clock::time_point noon = sys_days{2024y / January / 15} + 12h;
  {
    // Each zone has its own block so that its destructor restores TZ before the next zone is set.
    ScopedTimeZone zone("UTC0");
    EXPECT_EQ(UtcOffsetAt(noon), 0s);
  }
  {
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(UtcOffsetAt(noon), -5h);
    EXPECT_EQ(ToLocal(noon), Local(2024y / January / 15, 7h));
  }
  {
    ScopedTimeZone zone("IST-5:30");
    EXPECT_EQ(UtcOffsetAt(noon), 5h + 30min);
  }
}

TEST(LocalTimeTest, ManualClockGivesLocalNowInTheCurrentZone) {
  ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  ManualClock device(sys_days{2024y / July / 4} + 16h);
  EXPECT_EQ(device.LocalNow(), Local(2024y / July / 4, 12h));
}

}  // namespace
}  // namespace gridlot
