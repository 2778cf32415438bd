#pragma once
// A calendar date-time as the player record keeps it: a count of 100-nanosecond ticks since
// 0001-01-01 00:00:00 and a kind (unspecified, UTC or local). Comparisons look at the ticks
// only, so a time read back from text (unspecified) compares with a local "now".
#include <cassert>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/clock.h"
#include "platform/services/result.h"

namespace gridlot {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kMaximumTicks = 3'155'378'975'999'999'999;
  // 1970-01-01 00:00:00
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // 0001-01-01 00:00:00, unspecified: the zero value.
  constexpr DateTime() = default;
  // Ticks outside 0 … kMaximumTicks are a programmer mistake (asserted).
  constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks), kind_(kind) {
    assert(ticks >= 0 && ticks <= kMaximumTicks && "DateTime: ticks outside the calendar");
  }
  // Calendar parts must be valid (asserted).
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);
  // Local kind. Local times outside the years 1678–2261 are out of the time point's range anyway.
  static DateTime FromLocalTimePoint(LocalTimePoint local);
  static bool IsValidDate(int year, int month, int day);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  // Same kind; the result is kept inside the calendar's range.
  DateTime AddSeconds(double seconds) const;
  DateTime AddTicks(int64_t ticks) const;
  // to − from in seconds.
  static double SecondsBetween(DateTime from, DateTime to);

  // "MM/dd/yyyy HH:mm:ss": the fraction of a second is dropped.
  std::string ToRecordText() const;
  // The invariant culture's date forms: "M/d/yyyy" or "yyyy-M-d", optionally followed (after a
  // space, or "T" for the second form) by "H:mm", "H:mm:ss" or "H:mm:ss.fffffff" and an optional
  // "AM"/"PM". The result is of unspecified kind.
  static Result<DateTime> ParseRecordText(std::string_view text);

  // The 64-bit binary form: a local time is stored as its UTC equivalent with bit 63 set, other
  // kinds as their ticks with the kind in bits 62–63. Offsets follow the local time zone (TZ).
  int64_t ToBinary() const;
  // The error names the value when it is outside the calendar's range.
  static Result<DateTime> FromBinary(int64_t binary);

  friend bool operator==(const DateTime& left, const DateTime& right) { return left.ticks_ == right.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& left, const DateTime& right) {
    return left.ticks_ <=> right.ticks_;
  }

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace gridlot
