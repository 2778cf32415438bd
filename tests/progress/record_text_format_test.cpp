// The number and date-time forms of the saved record's text, and the writer's own rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/services/log.h"
#include "progress/date_time.h"
#include "progress/record_double_text.h"
#include "progress/record_json_writer.h"

namespace gridlot {
namespace {

// Whole numbers get ".0" so that the reader types them as Double again; the exponent form needs no
// such suffix, since the E already does that.
TEST(RecordDoubleTextTest, GeneralFormatWithFifteenDigitsAndATrailingPointZero) {
  struct Case {
    double value;
    const char* text;
  };
  // The exponent form starts below 0.0001 and from 1e15 up, with a sign and at least two exponent
  // digits. Rounding happens at the fifteenth digit: 123456789012345678 keeps 1.23456789012345|678
  // and rounds up to 1.23456789012346E+17. Negative zero loses its sign.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "0.0"},
      {1.0, "1.0"},
      {100.0, "100.0"},
      {-7.0, "-7.0"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {0.0001, "0.0001"},  // the last power of ten written without an exponent
      {0.00001, "1E-05"},
      {0.000123, "0.000123"},
      {0.0000123, "1.23E-05"},
      {1.5e20, "1.5E+20"},
      {1e15, "1E+15"},  // 16 digits before the point need the exponent
      {999999999999999.0, "999999999999999.0"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {0.1 + 0.2, "0.3"},  // 15 digits hide the binary error
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {1234567.891, "1234567.891"},
      {2.5e-300, "2.5E-300"},
      {1.7976931348623157e308, "1.79769313486232E+308"},
      {5e-324, "4.94065645841247E-324"},
  };
  for (const Case& test_case : cases) {
    EXPECT_EQ(FormatRecordDouble(test_case.value), test_case.text) << test_case.value;
  }
}

TEST(RecordJsonWriterTest, CompactTextWithEscapedStrings) {
  RecordJsonWriter writer;
  // The names given to BeginObject and BeginArray do not reach the text; they serve the message of
  // a depth failure.
  writer.BeginObject("Sample");
  writer.Key("a");
  writer.BeginArray("List");
  writer.Int32(-1);
  writer.Int64(std::numeric_limits<int64_t>::min());
  writer.Bool(false);
  writer.Null();
  writer.BeginObject("Empty");
  writer.EndObject();
  writer.EndArray();
  writer.Key("text");
  writer.String("line\nbreak\ttab \\ \x01 é");
  writer.Key("when");
  // The 0.9 seconds are cut off, not rounded, so the text still ends in 09.
  writer.DateTime(DateTime::FromParts(2024, 3, 5, 7, 8, 9).AddSeconds(0.9));
  writer.Key("f");
  // 0.25 is exact in binary, so its text does not depend on whether it is formatted as a float or
  // a double.
  writer.Float(0.25f);
  writer.EndObject();
  Result<std::string> text = writer.Finish();
  ASSERT_TRUE(text) << text.ErrorMessage();
  EXPECT_EQ(text.Value(),
            "{\"a\":[-1,-9223372036854775808,false,null,{}],\"text\":\"line\\nbreak\\ttab \\\\ \\u0001 é\","
            "\"when\":\"03/05/2024 07:08:09\",\"f\":0.25}");
}

TEST(RecordJsonWriterTest, NestingBeyondOneHundredFailsWithTheTypeName) {
  // 100 lies on the limit and 101 is the first depth past it.
  for (int depth : {100, 101}) {
    RecordJsonWriter writer;
    for (int level = 0; level < depth; ++level) writer.BeginArray("DeepList");
    // The closing calls still match the opening ones after the limit was passed: a writer that has
    // failed goes on taking calls and reports the failure from Finish, so callers need no check
    // after each call.
    for (int level = 0; level < depth; ++level) writer.EndArray();
    Result<std::string> text = writer.Finish();
    if (depth <= RecordJsonWriter::kMaximumDepth) {
      EXPECT_TRUE(text) << depth;
    } else {
      ASSERT_FALSE(text);
      EXPECT_EQ(text.ErrorMessage(), "Max allowed object depth reached while trying to export from type DeepList");
    }
  }
}

TEST(RecordJsonWriterTest, NonFiniteDoublesBecomeZeroWithAWarning) {
  // The capture has to exist before the writer is used, because the warnings come while the values
  // are written.
  ScopedLogCapture log;
  RecordJsonWriter writer;
  writer.BeginArray("List");
  writer.Double(std::numeric_limits<double>::infinity());
  writer.Double(-std::numeric_limits<double>::infinity());
  writer.Double(std::nan(""));
  writer.EndArray();
  // JSON has no form for infinity or NaN, so a zero keeps the array readable and each element in
  // its place.
  EXPECT_EQ(writer.Finish().Value(), "[0.0,0.0,0.0]");
  EXPECT_EQ(log.Count(LogLevel::Warning, "non-finite"), 3u);
}

TEST(DateTimeTextTest, WrittenAsMonthDayYearAndTwentyFourHourTime) {
  // A default DateTime is tick 0, the first instant of year 1.
  EXPECT_EQ(DateTime().ToRecordText(), "01/01/0001 00:00:00");
  EXPECT_EQ(DateTime::FromParts(2024, 3, 5, 7, 8, 9).ToRecordText(), "03/05/2024 07:08:09");
  // Rounding 59.9999 seconds up would carry through every field and turn the text into 01/01/2000
  // 00:00:00.
  EXPECT_EQ(DateTime::FromParts(1999, 12, 31, 23, 59, 59).AddSeconds(0.9999).ToRecordText(), "12/31/1999 23:59:59");
  EXPECT_EQ(DateTime(DateTime::kMaximumTicks).ToRecordText(), "12/31/9999 23:59:59");
  EXPECT_EQ(DateTime(DateTime::kUnixEpochTicks).ToRecordText(), "01/01/1970 00:00:00");
}

TEST(DateTimeTextTest, ReadsTheInvariantForms) {
  struct Case {
    const char* text;
    int year, month, day, hour, minute, second;
    // Ticks are 100 nanoseconds, so a fraction is read as seven decimal places: .5 means 5000000
    // ticks and .1234567 means 1234567.
    int64_t fraction_ticks;
  };
  // Slashed dates are month first and dashed dates are year first. With a 12-hour mark, 12 AM
  // becomes hour 0, 12 PM stays 12 and 7 PM becomes 19. A missing time means midnight, missing
  // seconds mean zero, and outer spaces are ignored.
  const Case cases[] = {
      {"01/01/0001 00:00:00", 1, 1, 1, 0, 0, 0, 0},
      {"03/05/2024 07:08:09", 2024, 3, 5, 7, 8, 9, 0},
      {"3/5/2024 7:08:09", 2024, 3, 5, 7, 8, 9, 0},
      {"3/5/2024 7:08:09 PM", 2024, 3, 5, 19, 8, 9, 0},
      {"3/5/2024 12:00:00 AM", 2024, 3, 5, 0, 0, 0, 0},
      {"3/5/2024 12:30:00 PM", 2024, 3, 5, 12, 30, 0, 0},
      {"02/29/2024", 2024, 2, 29, 0, 0, 0, 0},
      {"  12/31/9999 23:59:59  ", 9999, 12, 31, 23, 59, 59, 0},
      {"2024-03-05T07:08:09.1234567", 2024, 3, 5, 7, 8, 9, 1234567},
      {"2024-03-05 07:08:09.5", 2024, 3, 5, 7, 8, 9, 5000000},
      {"2024-03-05T07:08", 2024, 3, 5, 7, 8, 0, 0},
      {"2024-3-5", 2024, 3, 5, 0, 0, 0, 0},
  };
  for (const Case& test_case : cases) {
    Result<DateTime> read = DateTime::ParseRecordText(test_case.text);
    ASSERT_TRUE(read) << test_case.text << ": " << read.ErrorMessage();
    const DateTime expected = DateTime::FromParts(test_case.year, test_case.month, test_case.day, test_case.hour,
                                                  test_case.minute, test_case.second)
                                  .AddTicks(test_case.fraction_ticks);
    EXPECT_EQ(read.Value(), expected) << test_case.text;
    // None of these forms carries a time zone, so the kind stays Unspecified.
    EXPECT_EQ(read.Value().Kind(), DateTimeKind::Unspecified);
  }
}

TEST(DateTimeTextTest, RejectsWhatIsNoDateTime) {
  // The list covers fields out of range, 29 February in the common year 2023, years of two or five
  // digits, 13 with a PM mark, a T after a slashed date, and separators with nothing behind them,
  // such as a closing T or point.
  for (const char* text : {"", "yesterday", "13/01/2024 00:00:00", "02/30/2024 00:00:00", "02/29/2023 00:00:00",
                           "01/01/24 00:00:00", "01/01/2024 24:00:00", "01/01/2024 10:60:00", "01/01/2024 10:00:61",
                           "01/01/2024 13:00:00 PM", "01/01/2024 10:00 XM", "01/01/2024T10:00:00", "2024-03-05T",
                           "01/01/10000 00:00:00", "00/01/2024 00:00:00", "01/01/2024 10:00:00.", "2024-03-05Z"}) {
    EXPECT_FALSE(DateTime::ParseRecordText(text)) << text;
  }
}

TEST(DateTimeTest, TicksFollowTheProlepticGregorianCalendar) {
  // Ticks count from 1 January of year 1: 719162 days of 864,000,000,000 ticks each reach 1970.
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  EXPECT_EQ(DateTime::FromParts(2024, 1, 1).Ticks(), 638'396'640'000'000'000);
  // The last whole second begins 9,999,999 ticks before the maximum, since one second is
  // 10,000,000 ticks and the maximum is itself a valid tick.
  EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59).Ticks(), DateTime::kMaximumTicks - 9'999'999);
  const DateTime leap_day = DateTime::FromParts(2000, 2, 29, 13, 14, 15);
  EXPECT_EQ(leap_day.Year(), 2000);
  EXPECT_EQ(leap_day.Month(), 2);
  EXPECT_EQ(leap_day.Day(), 29);
  EXPECT_EQ(leap_day.Hour(), 13);
  EXPECT_EQ(leap_day.Minute(), 14);
  EXPECT_EQ(leap_day.Second(), 15);
  // 2000 divides by 400 and has a 29 February, so these dates are two days apart; 1900 divides by
  // 100 but not by 400, so there the gap is one day.
  EXPECT_EQ(DateTime::FromParts(2000, 3, 1).Ticks() - DateTime::FromParts(2000, 2, 28).Ticks(),
            2 * DateTime::kTicksPerDay);
  EXPECT_EQ(DateTime::FromParts(1900, 3, 1).Ticks() - DateTime::FromParts(1900, 2, 28).Ticks(),
            1 * DateTime::kTicksPerDay);
  // The earlier moment comes first for a positive result.
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(DateTime::FromParts(2024, 1, 1), DateTime::FromParts(2024, 1, 2)), 86400.0);
  // Arithmetic stays inside the calendar.
  EXPECT_EQ(DateTime().AddSeconds(-5).Ticks(), 0);
  // 1e30 seconds are 1e37 ticks, far beyond 64 bits, so the bound has to apply before the value
  // becomes an integer.
  EXPECT_EQ(DateTime(DateTime::kMaximumTicks).AddSeconds(1e30).Ticks(), DateTime::kMaximumTicks);
}

}  // namespace
}  // namespace gridlot
