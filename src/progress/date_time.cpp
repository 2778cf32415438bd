/*
 * Converts date-times between tick counts, calendar fields, record text and a 64-bit binary form.
 * Calendar work goes through a day number counted from 0001-01-01, which one pair of helpers
 * computes from year, month and day and back again. Text is parsed by small readers that share one
 * cursor, validated, and only then handed to FromParts, whose own checks are asserts. The binary
 * form consults the time zone only for local values, through offset helpers that first clamp the
 * instant to the range a time point can hold.
 */
#include "progress/date_time.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace gridlot {
namespace {

constexpr int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kKindUtcBit = int64_t{1} << 62;
constexpr uint64_t kKindLocalBit = uint64_t{1} << 63;
// The low 62 bits hold the ticks, leaving bits 62 and 63 for the kind; kMaximumTicks is about
// 3.16e18, below 2^62 (about 4.61e18).
constexpr int64_t kTicksMask = kKindUtcBit - 1;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Days since 0001-01-01 of a proleptic Gregorian date (the civil-from-days inverse below).
constexpr int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // January and February count as the last months of the previous year, so a leap day ends its
  // shifted year. 2024-02-29 becomes year 2023 with day_of_year (153 * 11 + 2) / 5 + 28 = 365.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // A 400-year era has 146097 days. 719468 is the distance from 0000-03-01, where era 0 starts, to
  // 1970-01-01.
  return era * 146097 + static_cast<int64_t>(day_of_era) - 719468 + kEpochDays;
}

struct CivilDate {
  int year;
  int month;
  int day;
};

// Undoes DaysFromCivil by peeling off the era, then the March-based year, then the month.
CivilDate CivilFromDays(int64_t days_since_year_one) {
  const int64_t z = days_since_year_one - kEpochDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned day_of_era = static_cast<unsigned>(z - era * 146097);
  // Removes the leap days before dividing by 365. On the era's last day, 146096, this is (146096 -
  // 100 + 4 - 1) / 365 = 399; the last term keeps it from reaching 400.
  const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted_month = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  // Shifted months 10 and 11 are January and February, which belong to the next calendar year.
  const int64_t year = static_cast<int64_t>(year_of_era) + era * 400 + (month <= 2);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

int64_t ClampTicks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::kMaximumTicks); }

// The zone helpers work on nanosecond time points (years 1677–2262); instants outside take the
// offset at the nearest edge, which is how far-away dates were kept anyway (fixed offsets).
constexpr int64_t kZoneLowestTicks = DaysFromCivil(1678, 1, 1) * DateTime::kTicksPerDay;
constexpr int64_t kZoneHighestTicks = DaysFromCivil(2261, 12, 31) * DateTime::kTicksPerDay;

std::chrono::system_clock::duration TicksSinceEpoch(int64_t ticks) {
  // Clamping must come before the cast, since a finer clock unit multiplies the count and a
  // distant year would overflow 64 bits.
  const int64_t clamped = std::clamp(ticks, kZoneLowestTicks, kZoneHighestTicks);
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>(clamped - DateTime::kUnixEpochTicks));
}

// Takes a UTC instant, whereas OffsetTicksOfLocal takes wall-clock ticks; swapping them gives the
// wrong offset near a daylight-saving change.
int64_t OffsetTicksAtUtc(int64_t utc_ticks) {
  const auto offset = UtcOffsetAt(std::chrono::system_clock::time_point(TicksSinceEpoch(utc_ticks)));
  return offset.count() * DateTime::kTicksPerSecond;
}

int64_t OffsetTicksOfLocal(int64_t local_ticks) {
  const auto offset = UtcOffsetOfLocal(LocalTimePoint(TicksSinceEpoch(local_ticks)));
  return offset.count() * DateTime::kTicksPerSecond;
}

// Reads 1 to max_digits decimal digits at position; false when there is none.
bool ReadNumber(std::string_view text, size_t& position, int max_digits, int& value, int* digits_read = nullptr) {
  int digits = 0;
  value = 0;
  while (position < text.size() && digits < max_digits && std::isdigit(static_cast<unsigned char>(text[position]))) {
    value = value * 10 + (text[position] - '0');
    ++position;
    ++digits;
  }
  if (digits_read) *digits_read = digits;
  return digits > 0;
}

// Consumes the character only on a match, so a caller can try another separator from the same
// position.
bool Expect(std::string_view text, size_t& position, char character) {
  if (position < text.size() && text[position] == character) {
    ++position;
    return true;
  }
  return false;
}

void SkipSpaces(std::string_view text, size_t& position) {
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
}

}  // namespace

bool DateTime::IsValidDate(int year, int month, int day) {
  // The month is checked here because it indexes the table below.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= days;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  assert(IsValidDate(year, month, day) && "DateTime::FromParts: no such date");
  assert(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         "DateTime::FromParts: no such time of day");
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond,
                  kind);
}

DateTime DateTime::FromLocalTimePoint(LocalTimePoint local) {
  // Floor rounds toward the earlier tick before 1970 too, where a plain cast would round toward
  // zero.
  const auto ticks_since_epoch =
      std::chrono::floor<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(local.time_since_epoch());
  return DateTime(ClampTicks(ticks_since_epoch.count() + kUnixEpochTicks), DateTimeKind::Local);
}

int DateTime::Year() const { return CivilFromDays(ticks_ / kTicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / kTicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / kTicksPerDay).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ % kTicksPerDay / kTicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % kTicksPerHour / kTicksPerMinute); }
int DateTime::Second() const { return static_cast<int>(ticks_ % kTicksPerMinute / kTicksPerSecond); }

DateTime DateTime::AddSeconds(double seconds) const {
  const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
  // Anything beyond the calendar's span lands on its edge.
  if (!(ticks < 4e18)) return DateTime(kMaximumTicks, kind_);
  // Both range tests precede the cast, because converting a double that does not fit int64 is
  // undefined. They are negated so that NaN is caught as well: it fails the first and yields the
  // maximum.
  if (!(ticks > -4e18)) return DateTime(0, kind_);
  return AddTicks(static_cast<int64_t>(ticks));
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Both magnitudes stay below 2^62 here, so the sum cannot overflow.
  const int64_t bounded = std::clamp<int64_t>(ticks, -kMaximumTicks - 1, kMaximumTicks + 1);
  return DateTime(ClampTicks(ticks_ + bounded), kind_);
}

double DateTime::SecondsBetween(DateTime from, DateTime to) {
  // Subtracting as integers first keeps tick precision; present-day tick counts exceed the 2^53 a
  // double holds exactly.
  return static_cast<double>(to.ticks_ - from.ticks_) / static_cast<double>(kTicksPerSecond);
}

std::string DateTime::ToRecordText() const {
  const CivilDate date = CivilFromDays(ticks_ / kTicksPerDay);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", date.month, date.day, date.year, Hour(),
                Minute(), Second());
  return buffer;
}

Result<DateTime> DateTime::ParseRecordText(std::string_view text) {
  const auto failure = [&] { return Failure{"not a date-time: \"" + std::string(text) + "\""}; };
  size_t position = 0;
  SkipSpaces(text, position);
  int first = 0;
  int first_digits = 0;
  int year = 0, month = 0, day = 0;
  bool iso_form = false;
  if (!ReadNumber(text, position, 4, first, &first_digits)) return failure();
  // Four digits and a dash select the year-first form. Otherwise the number must be a month of one
  // or two digits, so "2024/5/1" is refused.
  if (first_digits == 4 && Expect(text, position, '-')) {
    iso_form = true;
    year = first;
    if (!ReadNumber(text, position, 2, month) || !Expect(text, position, '-') || !ReadNumber(text, position, 2, day)) {
      return failure();
    }
  } else {
    month = first;
    int year_digits = 0;
    if (first_digits > 2 || !Expect(text, position, '/') || !ReadNumber(text, position, 2, day) ||
        !Expect(text, position, '/') || !ReadNumber(text, position, 4, year, &year_digits) || year_digits != 4) {
      return failure();
    }
  }
  if (!IsValidDate(year, month, day)) return failure();

  int hour = 0, minute = 0, second = 0;
  int64_t fraction_ticks = 0;
  const size_t after_date = position;
  const bool time_required = iso_form && Expect(text, position, 'T');
  if (!time_required) SkipSpaces(text, position);
  // A time needs a gap or a "T" before it. "5/1/202412:30" skips this block and fails the final
  // end-of-text check, while trailing spaces alone are accepted.
  if (time_required || (position < text.size() && position > after_date)) {
    if (!ReadNumber(text, position, 2, hour) || !Expect(text, position, ':') || !ReadNumber(text, position, 2, minute)) {
      return failure();
    }
    if (Expect(text, position, ':')) {
      if (!ReadNumber(text, position, 2, second)) return failure();
      if (Expect(text, position, '.')) {
        int digits = 0;
        int64_t scale = kTicksPerSecond;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
          // Digits past the seventh are consumed but dropped, being finer than a tick. ".25" adds
          // 2,000,000 + 500,000 ticks.
          if (digits < 7) {
            scale /= 10;
            fraction_ticks += (text[position] - '0') * scale;
          }
          ++digits;
          ++position;
        }
        if (digits == 0) return failure();
      }
    }
    SkipSpaces(text, position);
    if (position < text.size()) {
      const std::string_view rest = text.substr(position, 2);
      const bool morning = rest == "AM" || rest == "am";
      const bool afternoon = rest == "PM" || rest == "pm";
      if (morning || afternoon) {
        if (hour < 1 || hour > 12) return failure();
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hour = hour % 12 + (afternoon ? 12 : 0);
        position += 2;
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return failure();
  }
  SkipSpaces(text, position);
  if (position != text.size()) return failure();
  return DateTime(FromParts(year, month, day, hour, minute, second).Ticks() + fraction_ticks);
}

int64_t DateTime::ToBinary() const {
  if (kind_ == DateTimeKind::Local) {
    int64_t stored = ticks_ - OffsetTicksOfLocal(ticks_);
    // Near 0001-01-01 in a zone ahead of UTC the UTC equivalent is negative; adding 2^62 wraps it
    // into the low 62 bits. At +2 h, tick 0 is stored as 2^62 minus two hours.
    if (stored < 0) stored += kKindUtcBit;
    return static_cast<int64_t>(static_cast<uint64_t>(stored) | kKindLocalBit);
  }
  return kind_ == DateTimeKind::Utc ? ticks_ | kKindUtcBit : ticks_;
}

Result<DateTime> DateTime::FromBinary(int64_t binary) {
  const auto out_of_range = [&] {
    return Failure{"binary date-time " + std::to_string(binary) + " is outside 0001-01-01 … 9999-12-31"};
  };
  if ((static_cast<uint64_t>(binary) & kKindLocalBit) != 0) {
    int64_t ticks = binary & kTicksMask;
    // Undoes the wrap from ToBinary. Values within a day of 2^62 lie far above kMaximumTicks, so
    // they cannot be mistaken for late dates.
    if (ticks > kKindUtcBit - kTicksPerDay) ticks -= kKindUtcBit;
    int64_t offset = 0;
    if (ticks < 0) {
      // An instant outside the calendar has no offset of its own to look up, so the nearest edge's
      // local offset is used, as ToBinary did for that edge.
      offset = OffsetTicksOfLocal(0);
    } else if (ticks > kMaximumTicks) {
      offset = OffsetTicksOfLocal(kMaximumTicks);
    } else {
      offset = OffsetTicksAtUtc(ticks);
    }
    ticks += offset;
    // Happens when the reading zone is less far ahead than the writing one: stored at -10 h and
    // read at +2 h gives -8 h, which becomes 16:00 on the first day.
    if (ticks < 0) ticks += kTicksPerDay;
    if (ticks < 0 || ticks > kMaximumTicks) return out_of_range();
    return DateTime(ticks, DateTimeKind::Local);
  }
  const int64_t ticks = binary & kTicksMask;
  if (ticks > kMaximumTicks) return out_of_range();
  // Binary 0 therefore reads as 0001-01-01, unspecified.
  return DateTime(ticks, (binary & kKindUtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

}  // namespace gridlot
