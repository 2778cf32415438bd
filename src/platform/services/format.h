#pragma once
// Composite formatting as the game's texts were written for: "{0}", "{1,5}", "{0:00}", "{0:N0}",
// "{0:hh\:mm\:ss}", with "{{" and "}}" for braces. Numbers use the invariant culture and round
// half away from zero on 15 significant digits. A bad format (index out of range, unclosed or
// stray brace, unknown specifier) is logged and the format text returned unchanged: never throws.
//
// Implemented numeric formats: standard D, E, F, G, N, X (with precision) and custom patterns of
// 0 # . , % with quoted or escaped literals and ';' sections. Time spans: standard c, g, G and
// custom d h m s f F patterns.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace gridlot {

// A signed duration in 100-nanosecond ticks.
struct TimeSpan {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  int64_t ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t tick_count) : ticks(tick_count) {}
  template <typename Rep, typename Period>
  constexpr TimeSpan(std::chrono::duration<Rep, Period> amount)
      : ticks(std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(amount).count()) {}
  // Rounded to the nearest millisecond, half away from zero.
  static TimeSpan FromSeconds(double seconds);
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
};

class FormatArg {
 public:
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value) : value_(static_cast<int64_t>(value)) {}
  FormatArg(bool value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(float value) : value_(static_cast<double>(value)) {}
  FormatArg(std::string_view text) : value_(std::string(text)) {}
  FormatArg(const std::string& text) : value_(text) {}
  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArg(TimeSpan span) : value_(span) {}

  // Writes the argument with a format string (the part after ':'); false when it is invalid.
  bool AppendFormatted(std::string_view format_string, std::string& out) const;

 private:
  std::variant<int64_t, double, std::string, bool, TimeSpan> value_;
};

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);
inline std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
}
template <typename... Args>
  requires(std::constructible_from<FormatArg, const Args&> && ...)
std::string FormatComposite(std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // the extra entry avoids a zero-size array
  return FormatComposite(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// A double in the general format: at most `precision` significant digits, exponent as "E-05"
// or "E+20" outside 1e-5 <= |value| < 10^precision; "NaN", "Infinity", "-Infinity".
std::string FormatGeneral(double value, int precision = 15);

// A time span with a pattern such as hh\:mm\:ss or mm\:ss (hours are those of the day; days
// need "d"). A bad pattern is logged and returned unchanged.
std::string FormatTimeSpan(std::string_view pattern, TimeSpan span);

}  // namespace gridlot
