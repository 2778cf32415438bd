// The 64-bit binary date form: local times stored as their UTC equivalent with the local
// UTC offset of that moment, across daylight saving and time zones.
#include "progress/date_time.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "progress_test_support.h"

namespace gridlot {
namespace {

using testing_support::ScopedTimeZone;

constexpr int64_t kLocalBit = INT64_MIN;  // bit 63
constexpr int64_t kUtcBit = int64_t{1} << 62;
constexpr int64_t kHour = 3600 * DateTime::kTicksPerSecond;

DateTime Local(int year, int month, int day, int hour, int minute = 0) {
  return DateTime(DateTime::FromParts(year, month, day, hour, minute).Ticks(), DateTimeKind::Local);
}

DateTime Decode(int64_t binary) {
  Result<DateTime> decoded = DateTime::FromBinary(binary);
  EXPECT_TRUE(decoded) << decoded.ErrorMessage();
  return decoded ? decoded.Value() : DateTime();
}

TEST(DateTimeBinaryTest, UnspecifiedAndUtcValuesKeepTheirTicks) {
  EXPECT_EQ(DateTime().ToBinary(), 0);
  EXPECT_EQ(Decode(0), DateTime());
  EXPECT_EQ(Decode(0).Kind(), DateTimeKind::Unspecified);

  const DateTime noon = DateTime::FromParts(2024, 6, 1, 12);
  EXPECT_EQ(noon.ToBinary(), noon.Ticks());
  const DateTime utc(noon.Ticks(), DateTimeKind::Utc);
  EXPECT_EQ(utc.ToBinary(), noon.Ticks() | kUtcBit);
  EXPECT_EQ(Decode(utc.ToBinary()), noon);
  EXPECT_EQ(Decode(utc.ToBinary()).Kind(), DateTimeKind::Utc);

  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaximumTicks + 1));
}

TEST(DateTimeBinaryTest, LocalTimesInBerlinUseTheWinterAndTheSummerOffset) {
  ScopedTimeZone zone("Europe/Berlin");
  const DateTime winter = Local(2024, 1, 15, 12);  // CET, UTC+1
  const DateTime summer = Local(2024, 7, 15, 12);  // CEST, UTC+2

  EXPECT_EQ(winter.ToBinary(), (winter.Ticks() - 1 * kHour) | kLocalBit);
  EXPECT_EQ(summer.ToBinary(), (summer.Ticks() - 2 * kHour) | kLocalBit);
  EXPECT_LT(winter.ToBinary(), 0);  // the local bit makes the stored integer negative

  for (const DateTime& local : {winter, summer}) {
    const DateTime decoded = Decode(local.ToBinary());
    EXPECT_EQ(decoded, local);
    EXPECT_EQ(decoded.Kind(), DateTimeKind::Local);
  }
}

TEST(DateTimeBinaryTest, AValueReadInAnotherZoneShowsThatZonesLocalTime) {
  int64_t stored = 0;
  {
    ScopedTimeZone zone("Europe/Berlin");
    stored = Local(2024, 7, 15, 12).ToBinary();  // 10:00 UTC
  }
  ScopedTimeZone zone("America/New_York");  // EDT, UTC−4
  EXPECT_EQ(Decode(stored), Local(2024, 7, 15, 6));
}

// Around both changes of 2024 every half hour comes back unchanged, except the hour that does
// not exist in spring, which is read as standard time and comes back one hour later. The hour
// that occurs twice in autumn is taken as standard time too, so it comes back as itself.
TEST(DateTimeBinaryTest, RoundTripAcrossBothDaylightSavingChanges) {
  ScopedTimeZone zone("Europe/Berlin");
  for (const DateTime& day : {Local(2024, 3, 30, 0), Local(2024, 10, 26, 0)}) {
    for (int half_hours = 0; half_hours < 3 * 48; ++half_hours) {
      const DateTime local(day.Ticks() + half_hours * kHour / 2, DateTimeKind::Local);
      const bool spring_gap = local >= Local(2024, 3, 31, 2) && local < Local(2024, 3, 31, 3);
      const DateTime expected = spring_gap ? DateTime(local.Ticks() + kHour, DateTimeKind::Local) : local;
      EXPECT_EQ(Decode(local.ToBinary()), expected) << local.ToRecordText();
    }
  }
  const DateTime twice = Local(2024, 10, 27, 2, 30);
  EXPECT_EQ(twice.ToBinary(), (twice.Ticks() - 1 * kHour) | kLocalBit);
  // Stored instants one hour apart on either side of the autumn change.
  EXPECT_EQ(Local(2024, 10, 27, 3).ToBinary() - Local(2024, 10, 27, 1).ToBinary(), 3 * kHour);
}

// East of UTC, a local time in the first hours of year one has a negative UTC equivalent: it
// is stored with 2^62 added and brought back on reading.
TEST(DateTimeBinaryTest, NegativeUtcEquivalentsWrapAroundTwoToTheSixtySecond) {
  ScopedTimeZone zone("XYZ-3");  // a fixed UTC+3
  const DateTime early = Local(1, 1, 1, 1);
  const int64_t stored = early.ToBinary();
  EXPECT_EQ(stored, (kUtcBit + (1 - 3) * kHour) | kLocalBit);
  EXPECT_EQ(Decode(stored), early);

  // West of UTC a value near zero decodes below zero and is lifted by one day.
  ScopedTimeZone west("XYZ+3");  // a fixed UTC−3
  EXPECT_EQ(Decode(kLocalBit | (1 * kHour)), Local(1, 1, 1, 22));
}

}  // namespace
}  // namespace gridlot
