/*
 * Formats numbers, strings, flags and time spans from format strings, with the same text whatever
 * the process locale. FormatComposite parses the braces and hands each item's format to
 * FormatArg::AppendFormatted, which picks a path by the value's type. Numbers first become a
 * Decimal, a string of digits with a scale, so rounding and digit placement work on text and not
 * on binary fractions. A format that is not valid travels back as false, and the public functions
 * then log a warning and return the format string itself.
 */
#include "platform/services/format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/services/log.h"

// Index: decimal digits and rounding; standard numeric formats; custom numeric patterns;
// time spans; argument dispatch; the composite parser.
namespace gridlot {
namespace {

// value = 0.d1 d2 d3 ... × 10^scale; no leading or trailing zeros in `digits`; empty is zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Place of the decimal point counted from the first digit: 1200 is "12" with scale 4, 0.05 is
  // "5" with scale -1.
  int scale = 0;

  bool IsZero() const { return digits.empty(); }
  void Normalise() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Zero has one form, with no sign, so negative zero and negatives that round to nothing print
    // without a minus.
    if (digits.empty()) {
      scale = 0;
      negative = false;
    }
  }
};

Decimal FromInteger(int64_t value) {
  Decimal number;
  number.negative = value < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64_t, whose
  // positive counterpart does not fit the signed type.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  number.digits = magnitude == 0 ? "" : std::to_string(magnitude);
  number.scale = static_cast<int>(number.digits.size());
  number.Normalise();
  return number;
}

// Takes `precision` significant digits from printf's scientific form. NaN and infinity have no
// digits to read, so callers deal with them first.
Decimal FromDouble(double value, int precision) {
  Decimal number;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
  const char* cursor = buffer;
  if (*cursor == '-') {
    number.negative = true;
    ++cursor;
  }
  for (; *cursor && *cursor != 'e'; ++cursor) {
    // Only digits are collected, so the decimal separator, which depends on the C locale, never
    // gets in.
    if (*cursor >= '0' && *cursor <= '9') number.digits += *cursor;
  }
  const int exponent = *cursor == 'e' ? std::atoi(cursor + 1) : 0;
  size_t leading = number.digits.find_first_not_of('0');
  number.digits = leading == std::string::npos ? "" : number.digits.substr(leading);
  // printf puts the point after the first digit and Decimal puts it before, hence one more: 0.05
  // prints as 5.00...e-02 and gets scale -1.
  number.scale = exponent + 1;
  number.Normalise();
  return number;
}

// Keeps `position` digits from the first one, rounding half away from zero.
void RoundDigits(Decimal& number, int position) {
  // The cut lies left of even the first digit's neighbour, so nothing can round up: 0.07 to no
  // decimals has scale -1 and position -1, and becomes zero.
  if (position < 0) {
    number.digits.clear();
  } else if (position < static_cast<int>(number.digits.size())) {
    // Position 0 is still looked at: 0.7 to no decimals keeps no digit, but the 7 rounds up to 1.
    const bool round_up = number.digits[position] >= '5';
    number.digits.resize(position);
    if (round_up) {
      while (!number.digits.empty() && number.digits.back() == '9') number.digits.pop_back();
      // Every kept digit was a 9 (or none was kept), so the carry makes a new leading 1: 9.99 to
      // one decimal goes from "999", scale 1, to "1", scale 2, which is 10.
      if (number.digits.empty()) {
        number.digits = "1";
        ++number.scale;
      } else {
        ++number.digits.back();
      }
    }
  }
  number.Normalise();
}

// Empty for values below 1, so each caller decides whether a "0" stands before the point. Digits
// dropped as trailing zeros are put back: "12" with scale 4 gives "1200".
std::string IntegerDigits(const Decimal& number) {
  if (number.scale <= 0) return {};
  std::string result = number.digits.substr(0, std::min<size_t>(number.scale, number.digits.size()));
  result.append(number.scale - result.size(), '0');
  return result;
}

std::string FractionDigits(const Decimal& number, int count) {
  std::string result;
  for (int j = 0; j < count; ++j) {
    // Negative for the zeros between the point and the first digit: 0.05 has scale -1, so two
    // decimals read indexes -1 and 0 and give "05". Past the last digit it is zeros again.
    const int index = number.scale + j;
    result += index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[index] : '0';
  }
  return result;
}

std::string Grouped(const std::string& integer_digits) {
  std::string result;
  for (size_t i = 0; i < integer_digits.size(); ++i) {
    result += integer_digits[i];
    // Counting from the right end puts the commas in place for any length: "1234567" gets one
    // after the 1 (6 digits remain) and one after the 4 (3 remain).
    const size_t remaining = integer_digits.size() - 1 - i;
    if (remaining > 0 && remaining % 3 == 0) result += ',';
  }
  return result;
}

std::string Fixed(Decimal number, int decimals, bool grouping) {
  // Rounding comes before the sign and the digits are read, since it can change both: -0.001 to
  // two decimals becomes zero and gives "0.00", and 9.99 to one decimal gains an integer digit.
  RoundDigits(number, number.scale + decimals);
  std::string integer = IntegerDigits(number);
  if (integer.empty()) integer = "0";
  std::string result = number.negative ? "-" : "";
  result += grouping ? Grouped(integer) : integer;
  if (decimals > 0) result += "." + FractionDigits(number, decimals);
  return result;
}

std::string ExponentText(int exponent, int minimum_digits) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minimum_digits) digits.insert(0, minimum_digits - digits.size(), '0');
  return (exponent < 0 ? "-" : "+") + digits;
}

std::string General(Decimal number, int precision, char exponent_letter) {
  // The exponent is taken after rounding, because a carry can raise it.
  RoundDigits(number, precision);
  if (number.IsZero()) return "0";
  const int exponent = number.scale - 1;
  std::string result = number.negative ? "-" : "";
  // Plain notation holds from 0.0001 up to `precision` integer digits. 0.0001234 has exponent -4
  // and stays plain; 0.00001234 has -5 and becomes 1.234E-05.
  if (exponent > -5 && exponent < precision) {
    if (number.scale <= 0) {
      result += "0." + std::string(-number.scale, '0') + number.digits;
    } else {
      result += IntegerDigits(number);
      if (static_cast<int>(number.digits.size()) > number.scale) result += "." + number.digits.substr(number.scale);
    }
    return result;
  }
  result += number.digits[0];
  if (number.digits.size() > 1) result += "." + number.digits.substr(1);
  return result + exponent_letter + ExponentText(exponent, 2);
}

std::string Scientific(Decimal number, int decimals, char exponent_letter) {
  RoundDigits(number, decimals + 1);
  // Zero has no digits and scale 0, which would give exponent -1, so it is set to 0 here.
  const int exponent = number.IsZero() ? 0 : number.scale - 1;
  std::string digits = number.digits;
  // Normalised digits carry no trailing zeros, so they are padded to the asked length; this also
  // gives zero a first digit. 1234.5 with two decimals gives 1.23E+003.
  digits.resize(decimals + 1, '0');
  std::string result = number.negative ? "-" : "";
  result += digits[0];
  if (decimals > 0) result += "." + digits.substr(1);
  return result + exponent_letter + ExponentText(exponent, 3);
}

// ---- standard numeric formats ----

// nullopt: the format string is not a standard one (so it is a custom pattern).
std::optional<std::optional<std::string>> FormatStandard(const Decimal& number, std::optional<int64_t> integer,
                                                         std::string_view format) {
  // A standard format is one letter and at most two digits, so "F2" is one and "0.00" is a custom
  // pattern. The inner optional is empty when the letter is unknown or does not suit the value,
  // which is an error and not a custom pattern.
  if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0]))) return std::nullopt;
  for (size_t i = 1; i < format.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(format[i]))) return std::nullopt;
  }
  const bool has_precision = format.size() > 1;
  const int precision = has_precision ? std::atoi(std::string(format.substr(1)).c_str()) : -1;
  const char letter = format[0];
  switch (letter) {
    case 'D': case 'd': {
      // D and X need a whole-number argument; a double fails even when its value is whole.
      if (!integer) return std::optional<std::string>();
      std::string digits = number.IsZero() ? "0" : IntegerDigits(number);
      // Precision is the least number of digits, sign not counted: -42 with D5 gives -00042.
      if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
      return std::optional<std::string>((number.negative ? "-" : "") + digits);
    }
    case 'X': case 'x': {
      if (!integer) return std::optional<std::string>();
      char buffer[32];
      // Uses the raw integer and not the Decimal, so a negative value shows its 64-bit two's
      // complement: -1 gives sixteen F's.
      std::snprintf(buffer, sizeof buffer, letter == 'X' ? "%llX" : "%llx",
                    static_cast<unsigned long long>(*integer));
      std::string digits = buffer;
      if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
      return std::optional<std::string>(digits);
    }
    case 'F': case 'f':
      return std::optional<std::string>(Fixed(number, has_precision ? precision : 2, false));
    case 'N': case 'n':
      return std::optional<std::string>(Fixed(number, has_precision ? precision : 2, true));
    case 'E': case 'e':
      return std::optional<std::string>(Scientific(number, has_precision ? precision : 6, letter));
    case 'G': case 'g': {
      // An int64_t has at most 19 digits, so plain G neither rounds an integer nor gives it an
      // exponent. G0 counts as plain G.
      const int digits = precision > 0 ? precision : (integer ? 19 : 15);
      return std::optional<std::string>(General(number, digits, letter == 'G' ? 'E' : 'e'));
    }
    default:
      return std::optional<std::string>();  // a standard letter we do not know
  }
}

// ---- custom numeric patterns ----

// Splits on ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      // Steps over the escaped character, so an escaped ';' or quote has no effect.
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest is added even when empty, so there is at least one section and callers may read the
  // first unchecked.
  sections.push_back(pattern.substr(start));
  return sections;
}

// Works in two passes over one section: the first counts placeholders and finds how many digits
// are needed, the second writes digits and literals. The passes must agree on which characters are
// quoted, escaped or placeholders.
bool FormatCustom(Decimal number, std::string_view pattern, std::string& out) {
  std::vector<std::string_view> sections = Sections(pattern);
  std::string_view section = sections[0];
  bool write_sign = number.negative;
  // Sections are positive;negative;zero, chosen before rounding. An empty section falls back to
  // the first, where a negative number keeps its minus; a negative section of its own writes
  // whatever sign it wants, such as "(0)".
  if (number.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  } else if (number.negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    write_sign = false;
  }

  int integer_placeholders = 0, first_integer_zero = -1, decimal_placeholders = 0, last_decimal_zero = -1;
  int percent_count = 0;
  bool seen_point = false, grouping = false, pending_comma = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      const size_t close = section.find(c, i + 1);
      // Refusing an open quote here lets the second pass rely on finding each closing one.
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '0' || c == '#') {
      if (seen_point) {
        if (c == '0') last_decimal_zero = decimal_placeholders;
        ++decimal_placeholders;
      } else {
        // A comma groups only when integer placeholders stand on both sides of it, as in "#,##0".
        if (pending_comma) grouping = true;
        if (c == '0' && first_integer_zero < 0) first_integer_zero = integer_placeholders;
        ++integer_placeholders;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (c == ',' && !seen_point && integer_placeholders > 0) {
      pending_comma = true;
    } else if (c == '%') {
      ++percent_count;
    }
  }
  // Each percent sign moves the point two places: 0.125 with "0.0%" goes from scale 0 to 2 and
  // gives 12.5%. It must come before rounding, so that the decimals count in the shown value.
  number.scale += 2 * percent_count;
  RoundDigits(number, number.scale + decimal_placeholders);
  // Every placeholder from the first '0' to the point forces a digit: "#0##" asks for at least
  // three. After the point, the last '0' forces itself and all before it, so "0.0#0#" keeps at
  // least three decimals.
  const int minimum_integer_digits = first_integer_zero < 0 ? 0 : integer_placeholders - first_integer_zero;
  const int minimum_decimals = last_decimal_zero + 1;

  std::string integer = IntegerDigits(number);
  if (static_cast<int>(integer.size()) < minimum_integer_digits) {
    integer.insert(0, minimum_integer_digits - integer.size(), '0');
  }
  std::string fraction = FractionDigits(number, decimal_placeholders);
  while (static_cast<int>(fraction.size()) > minimum_decimals && fraction.back() == '0') fraction.pop_back();

  // The zero test follows rounding, so -0.001 with "0.00" gets no minus. The sign goes before any
  // literal prefix.
  std::string result = write_sign && !number.IsZero() ? "-" : "";
  // Lines up the digits with the placeholders from the right. Negative when there are more
  // placeholders than digits; the first ones then write nothing.
  const int offset = static_cast<int>(integer.size()) - integer_placeholders;
  int integer_index = 0, decimal_index = 0;
  bool in_fraction = false;
  auto emit_integer_digit = [&](int index) {
    result += integer[index];
    const int remaining = static_cast<int>(integer.size()) - 1 - index;
    if (grouping && remaining > 0 && remaining % 3 == 0) result += ',';
  };
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '\\') {
      if (i + 1 < section.size()) result += section[++i];
    } else if (c == '\'' || c == '"') {
      const size_t close = section.find(c, i + 1);
      result.append(section.substr(i + 1, close - i - 1));
      i = close;
    } else if ((c == '0' || c == '#') && !in_fraction) {
      const int index = integer_index + offset;
      if (integer_index == 0) {
        // The first placeholder also writes the digits that have no placeholder: 12345 in "0-00"
        // has offset 2, so it writes 123, and the rest gives 123-45.
        for (int k = 0; k <= index; ++k) emit_integer_digit(k);
      } else if (index >= 0) {
        emit_integer_digit(index);
      }
      ++integer_index;
    } else if (c == '0' || c == '#') {
      // Trimmed decimals leave later placeholders with nothing to write.
      if (decimal_index < static_cast<int>(fraction.size())) result += fraction[decimal_index];
      ++decimal_index;
    } else if (c == '.' && !in_fraction) {
      in_fraction = true;
      // The point goes when no decimals are left: 5 with "0.##" gives "5".
      if (!fraction.empty()) result += '.';
    } else if (c != ',') {
      result += c;
    }
  }
  out += result;
  return true;
}

bool FormatNumber(const Decimal& number, std::optional<int64_t> integer, std::string_view format, std::string& out) {
  if (format.empty()) {
    // Doubles show 15 significant digits, which hides binary noise such as that in 0.1 + 0.2.
    out += integer ? std::to_string(*integer) : General(number, 15, 'E');
    return true;
  }
  if (auto standard = FormatStandard(number, integer, format)) {
    if (!*standard) return false;
    out += **standard;
    return true;
  }
  return FormatCustom(number, format, out);
}

// Sets `ok` only on the numeric path, so the caller must start it as true. NaN and infinities
// ignore the format.
std::string FormatDouble(double value, std::string_view format, bool& ok) {
  std::string out;
  if (std::isnan(value)) {
    out = "NaN";
  } else if (std::isinf(value)) {
    out = value > 0 ? "Infinity" : "-Infinity";
  } else if (format == "R" || format == "r") {
    std::string text = FormatGeneral(value, 15);
    // Fifteen digits are kept if they read back as the same double; otherwise 17, which are enough
    // for any double. 0.1 + 0.2 reads back wrongly as 0.3, so it gives 0.30000000000000004.
    if (std::strtod(text.c_str(), nullptr) != value) text = FormatGeneral(value, 17);
    out = text;
  } else {
    ok = FormatNumber(FromDouble(value, 15), std::nullopt, format, out);
  }
  return out;
}

// ---- time spans ----

struct SpanParts {
  bool negative;
  int64_t days, hours, minutes, seconds, fraction;  // fraction in ticks, 0..9 999 999
};

// Breaks the magnitude into parts and keeps the sign apart, so no part is negative: -90 seconds is
// negative, 1 minute, 30 seconds. Unsigned negation covers the smallest tick count.
SpanParts Split(TimeSpan span) {
  const bool negative = span.ticks < 0;
  const uint64_t ticks = negative ? 0 - static_cast<uint64_t>(span.ticks) : static_cast<uint64_t>(span.ticks);
  const uint64_t total_seconds = ticks / TimeSpan::kTicksPerSecond;
  return {negative,
          static_cast<int64_t>(total_seconds / 86400),
          static_cast<int64_t>(total_seconds / 3600 % 24),
          static_cast<int64_t>(total_seconds / 60 % 60),
          static_cast<int64_t>(total_seconds % 60),
          static_cast<int64_t>(ticks % TimeSpan::kTicksPerSecond)};
}

std::string Padded(int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string FractionText(int64_t fraction, int digits, bool trim) {
  // Pads to seven digits first, so leading zeros count: 500000 ticks with two digits give "05".
  // The rest is cut and not rounded, so a time never shows a second it has not reached.
  std::string text = Padded(fraction, 7).substr(0, digits);
  if (trim) {
    while (!text.empty() && text.back() == '0') text.pop_back();
  }
  return text;
}

std::optional<std::string> FormatSpanStandard(const SpanParts& parts, char letter) {
  std::string sign = parts.negative ? "-" : "";
  switch (letter) {
    case 'c': case 't': case 'T': {
      // Days and fraction appear only when not zero: 1.02:03:04.5000000, or just 02:03:04.
      std::string text = sign + (parts.days ? std::to_string(parts.days) + "." : "") + Padded(parts.hours, 2) + ":" +
                         Padded(parts.minutes, 2) + ":" + Padded(parts.seconds, 2);
      if (parts.fraction) text += "." + Padded(parts.fraction, 7);
      return text;
    }
    case 'g': {
      // The short form leaves the hours unpadded and trims the fraction: 1:2:03:04.5.
      std::string text = sign + (parts.days ? std::to_string(parts.days) + ":" : "") + std::to_string(parts.hours) + ":" +
                         Padded(parts.minutes, 2) + ":" + Padded(parts.seconds, 2);
      const std::string fraction = FractionText(parts.fraction, 7, true);
      if (!fraction.empty()) text += "." + fraction;
      return text;
    }
    case 'G':
      // The long form writes every part, even zero days and an all-zero fraction.
      return sign + std::to_string(parts.days) + ":" + Padded(parts.hours, 2) + ":" + Padded(parts.minutes, 2) + ":" +
             Padded(parts.seconds, 2) + "." + Padded(parts.fraction, 7);
    default:
      return std::nullopt;
  }
}

bool AppendTimeSpan(TimeSpan span, std::string_view pattern, std::string& out) {
  const SpanParts parts = Split(span);
  if (pattern.empty()) pattern = "c";
  if (pattern.size() == 1) {
    // A single character without a standard form, such as "h", goes on to the custom loop.
    if (auto standard = FormatSpanStandard(parts, pattern[0])) {
      out += *standard;
      return true;
    }
  }
  // Collected apart, so a pattern that fails halfway leaves `out` untouched. The loop writes no
  // sign: -90 seconds with mm\:ss gives 01:30.
  std::string result;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd':
        if (run > 8) return false;
        result += Padded(parts.days, static_cast<int>(run));
        break;
      case 'h': case 'm': case 's': {
        if (run > 2) return false;
        // These are parts and not totals: 90 minutes with "mm" gives 30, the hour being left to
        // 'h'.
        const int64_t value = c == 'h' ? parts.hours : c == 'm' ? parts.minutes : parts.seconds;
        result += Padded(value, static_cast<int>(run));
        break;
      }
      case 'f': case 'F':
        if (run > 7) return false;
        result += FractionText(parts.fraction, static_cast<int>(run), c == 'F');
        break;
      case '\\':
        if (i + 1 >= pattern.size()) return false;
        result += pattern[i + 1];
        // Replaces the counted run, since an escape takes exactly two characters even when several
        // backslashes follow each other.
        run = 2;
        break;
      case '\'': case '"': {
        const size_t close = pattern.find(c, i + 1);
        if (close == std::string_view::npos) return false;
        result.append(pattern.substr(i + 1, close - i - 1));
        run = close - i + 1;
        break;
      }
      case '%':
        run = 1;  // "%h": a one-letter custom pattern
        break;
      default:
        return false;  // literals must be escaped or quoted
    }
    i += run;
  }
  out += result;
  return true;
}

}  // namespace

// ---- public ----

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // The cast cuts toward zero, so half a millisecond is added away from zero first: 1.0006 s
  // becomes 1001.1, then 1001 ms, and -1.0006 s gives -1001 ms.
  const double milliseconds = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
  return TimeSpan(static_cast<int64_t>(milliseconds) * 10'000);
}

std::string FormatGeneral(double value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // At least 1 keeps the decimal count passed to printf from going negative, and 17 digits already
  // identify any double.
  precision = std::clamp(precision, 1, 17);
  return General(FromDouble(value, precision), precision, 'E');
}

std::string FormatTimeSpan(std::string_view pattern, TimeSpan span) {
  std::string out;
  if (!AppendTimeSpan(span, pattern, out)) {
    Log::Warning("time-span format \"{}\" is not valid; shown as it stands", pattern);
    return std::string(pattern);
  }
  return out;
}

bool FormatArg::AppendFormatted(std::string_view format_string, std::string& out) const {
  if (const auto* integer = std::get_if<int64_t>(&value_)) {
    // Passes both forms: the Decimal for rounding and patterns, the raw integer for hex and for
    // telling whole-number arguments from doubles.
    return FormatNumber(FromInteger(*integer), *integer, format_string, out);
  }
  if (const auto* real = std::get_if<double>(&value_)) {
    bool ok = true;
    out += FormatDouble(*real, format_string, ok);
    return ok;
  }
  if (const auto* text = std::get_if<std::string>(&value_)) {
    out += *text;  // strings ignore the format string
    return true;
  }
  if (const auto* flag = std::get_if<bool>(&value_)) {
    out += *flag ? "True" : "False";
    return true;
  }
  // std::get throws for any other alternative, so a type added to the variant needs its own branch
  // above.
  return AppendTimeSpan(std::get<TimeSpan>(value_), format_string, out);
}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
  // One bad item gives up the whole text: what was built so far is dropped and the caller gets the
  // format string, braces included.
  auto fail = [&](const char* reason) {
    Log::Warning("format \"{}\": {}; shown as it stands", format, reason);
    return std::string(format);
  };
  auto skip_spaces = [&](size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
  };
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      return fail("a '}' without its '{'");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    ++i;
    skip_spaces(i);
    if (i >= format.size() || !std::isdigit(static_cast<unsigned char>(format[i]))) return fail("a '{' without an index");
    size_t index = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
      index = index * 10 + (format[i++] - '0');
      // Stops long before the index could overflow, however many digits follow.
      if (index >= 1'000'000) return fail("index too large");
    }
    skip_spaces(i);
    int alignment = 0;
    if (i < format.size() && format[i] == ',') {
      ++i;
      skip_spaces(i);
      const bool left = i < format.size() && format[i] == '-';
      if (left) ++i;
      if (i >= format.size() || !std::isdigit(static_cast<unsigned char>(format[i]))) return fail("a bad alignment");
      while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        alignment = alignment * 10 + (format[i++] - '0');
        if (alignment >= 1'000'000) return fail("alignment too large");
      }
      if (left) alignment = -alignment;
      skip_spaces(i);
    }
    std::string_view item_format;
    if (i < format.size() && format[i] == ':') {
      // The item format runs to the next brace of either kind, quoted or not, so it cannot contain
      // one; a '{' then fails the closing check below.
      const size_t start = ++i;
      while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
      item_format = format.substr(start, i - start);
    }
    if (i >= format.size() || format[i] != '}') return fail("a '{' that is not closed");
    if (index >= args.size()) return fail("an index beyond the arguments");
    std::string item;
    if (!args[index].AppendFormatted(item_format, item)) return fail("an argument format that is not valid");
    // A least width in bytes, and longer items are not cut. Positive aligns right, negative left:
    // {0,8:F2} with 3.14159 gives four spaces and 3.14.
    const size_t width = static_cast<size_t>(std::abs(alignment));
    if (item.size() < width) {
      if (alignment > 0) item.insert(0, width - item.size(), ' ');
      else item.append(width - item.size(), ' ');
    }
    out += item;
  }
  return out;
}

}  // namespace gridlot
