/*
 * Checks the text formatter that fills numbered items such as {0:N0} in game texts with numbers,
 * strings and time spans. The tests are tables of format, value and expected text, mostly run
 * through FormatComposite, which picks the number or time rules by the type of the argument. The
 * expected texts pin rounding, sign and padding to the character. The last test covers malformed
 * formats, which must come back unchanged with one warning each.
 */
#include "platform/services/format.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/services/log.h"

namespace gridlot {
namespace {

using namespace std::chrono_literals;

// Doubled braces stand for literal ones, so {{{1}}} reads as a literal brace, item 1 and a closing
// literal brace. The number after a comma is a minimum width, right-aligned if positive and
// left-aligned if negative.
TEST(FormatTest, CompositeItemsAndEscapes) {
  struct Case {
    std::string_view format;
    std::string expected;
  } cases[] = {
      {"{0} ({1}/{2})", "Free 3 cars (1/3)"},
      {"M_({0}, {1})", "M_(Free 3 cars, 1)"},
      {"{1}{1}{0}", "11Free 3 cars"},
      {"{{literal}} {{{1}}}", "{literal} {1}"},
      {"[{1,4}] [{1,-4}] [{2, 3}]", "[   1] [1   ] [  3]"},
      {"no items", "no items"},
      {"", ""},
  };
  for (const Case& test_case : cases) {
    EXPECT_EQ(FormatComposite(test_case.format, {"Free 3 cars", 1, 3}), test_case.expected) << test_case.format;
  }
  EXPECT_EQ(FormatComposite("{0},{1},{2},{3}", 7, int64_t{9999}, 99, false), "7,9999,99,False");
  EXPECT_EQ(FormatComposite("+ {0}", std::string("moves")), "+ moves");
}

// Semicolons separate sections for positive, negative and zero values, and the negative section
// brings its own sign: -3 with 0;(0) gives (3). The smallest int64_t is included because its
// magnitude does not fit in an int64_t, so plain negation would overflow.
TEST(FormatTest, IntegerFormats) {
  struct Case {
    int64_t value;
    std::string_view format;
    std::string expected;
  } cases[] = {
      {5, "00", "05"},          {125, "00", "125"},      {-5, "00", "-05"},     {0, "00", "00"},
      {7, "0", "7"},            {0, "0", "0"},           {0, "#", ""},          {1234567, "N0", "1,234,567"},
      {-1234, "N0", "-1,234"},  {999, "N0", "999"},      {1234, "N", "1,234.00"}, {1234567, "#,##0", "1,234,567"},
      {42, "D5", "00042"},      {-42, "D", "-42"},       {255, "X", "FF"},      {255, "x4", "00ff"},
      {5, "F1", "5.0"},         {123456, "G3", "1.23E+05"}, {12, "G", "12"},     {7, "#0.0#", "7.0"},
      {3, "'x'0' left'", "x3 left"}, {3, "\\#0", "#3"},  {-3, "0;(0)", "(3)"},   {0, "0;(0);zero", "zero"},
      {1, "0%", "100%"},        {std::numeric_limits<int64_t>::min(), "", "-9223372036854775808"},
  };
  for (const Case& test_case : cases) {
    EXPECT_EQ(FormatComposite(std::string("{0:") + std::string(test_case.format) + "}", {test_case.value}),
              test_case.expected)
        << test_case.value << " with " << test_case.format;
  }
}

TEST(FormatTest, DoubleFormatsRoundHalfAwayFromZeroOnFifteenDigits) {
  struct Case {
    double value;
    std::string_view format;
    std::string expected;
  } cases[] = {
      {0.5, "", "0.5"},           {0.00001, "", "1E-05"},     {0.0001, "", "0.0001"},   {1.5e20, "", "1.5E+20"},
      {0.1 + 0.2, "", "0.3"},     {1.0 / 3.0, "", "0.333333333333333"},            {0.0, "", "0"},
      {-0.0, "", "0"},            {-2.5, "", "-2.5"},         {123456789012345680.0, "", "1.23456789012346E+17"},
      {2.5, "0", "3"},            {-2.5, "0", "-3"},          {0.4, "0", "0"},          {-0.4, "0", "0"},
      {3.14159, "0.00", "3.14"},  {2.675, "F2", "2.68"},      {1234.5, "N1", "1,234.5"}, {0.125, "#.##", ".13"},
      {1.5, "00", "02"},          {99.99, "0.0", "100.0"},    {12345.678, "E2", "1.23E+004"},
      {0.1, "R", "0.1"},          {0.1 + 0.2, "R", "0.30000000000000004"},
      {std::numeric_limits<double>::quiet_NaN(), "", "NaN"}, {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
  };
  for (const Case& test_case : cases) {
    const std::string format = std::string("{0:") + std::string(test_case.format) + "}";
    EXPECT_EQ(FormatComposite(format, {test_case.value}), test_case.expected) << test_case.value << " with "
                                                                              << test_case.format;
  }
  // The general form turns to an exponent once the number needs more than 15 integer digits, so
  // these two values sit on either side of the switch.
  EXPECT_EQ(FormatGeneral(1e15), "1E+15");
  EXPECT_EQ(FormatGeneral(999999999999999.0), "999999999999999");
  // The float is widened to double before formatting, so its own error shows: 0.1f is about
  // 0.10000000149.
  EXPECT_EQ(FormatGeneral(0.1f), "0.100000001490116");
}

// Custom patterns show parts of the span, not totals: 25 h 1 min is one day plus 01:01, and
// without a d the day is dropped. They also drop the sign. 59.9996 s rounds up to a full minute
// and carries into mm.
TEST(FormatTest, TimeSpans) {
  struct Case {
    TimeSpan span;
    std::string_view pattern;
    std::string expected;
  } cases[] = {
      {TimeSpan(11h + 59min + 5s), "hh\\:mm\\:ss", "11:59:05"},
      {TimeSpan(25h + 1min), "hh\\:mm\\:ss", "01:01:00"},  // hours of the day, as the pattern means
      {TimeSpan(25h + 1min), "d\\.hh\\:mm", "1.01:01"},
      {TimeSpan(9min + 3s), "mm\\:ss", "09:03"},
      {TimeSpan::FromSeconds(59.9996), "mm\\:ss", "01:00"},
      {TimeSpan::FromSeconds(59.4), "mm\\:ss", "00:59"},
      {TimeSpan(-(2min + 5s)), "mm\\:ss", "02:05"},
      {TimeSpan(1s + 250ms), "ss\\.fff", "01.250"},
      {TimeSpan(1s + 250ms), "s\\.FFF", "1.25"},
      {TimeSpan(2h + 3min + 4s), "h' h 'm' min'", "2 h 3 min"},
      {TimeSpan(2h + 3min + 4s), "", "02:03:04"},
      {TimeSpan(26h + 3min + 4s + 500ms), "c", "1.02:03:04.5000000"},
      {TimeSpan(2h + 3min + 4s), "g", "2:03:04"},
  };
  for (const Case& test_case : cases) {
    EXPECT_EQ(FormatTimeSpan(test_case.pattern, test_case.span), test_case.expected) << test_case.pattern;
  }
  // Only the first colon of an item starts its format, and the later ones are escaped because they
  // belong to the time pattern.
  EXPECT_EQ(FormatComposite("{0:hh\\:mm\\:ss}", {TimeSpan(3h + 7min)}), "03:07:00");
}

// Texts come from content: a broken one must show as it stands, with a log line, and never throw.
TEST(FormatTest, BadFormatsReturnTheTextUnchangedAndLog) {
  const std::string_view bad_formats[] = {
      "{1}", "{0", "{0:00", "oops }", "{}", "{x}", "{-1}", "{0,}", "{9999999}", "{0:hh:mm}", "{0:D2}", "{0:P}",
  };
  for (std::string_view format : bad_formats) {
    ScopedLogCapture capture;
    // A bare colon is an error only in a time pattern, so that format needs a TimeSpan. The others
    // get one double, which makes {1} out of range and D2 a format for the wrong type.
    const FormatArg argument = format == "{0:hh:mm}" ? FormatArg(TimeSpan(1h)) : FormatArg(1.5);
    EXPECT_EQ(FormatComposite(format, std::span<const FormatArg>(&argument, 1)), format);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << format;
  }
  ScopedLogCapture capture;
  EXPECT_EQ(FormatTimeSpan("hh:mm", TimeSpan(1h)), "hh:mm");
  EXPECT_EQ(capture.Count(LogLevel::Warning, "hh:mm"), 1u);
}

}  // namespace
}  // namespace gridlot
