/*
 * Turns remote JSON text into checked settings: the notification schedule, the daily ad-impression
 * rule and plain integer lists. Text that does not parse, or has the wrong outer type, fails the
 * whole call. Below that level a bad value costs only itself: a schedule member keeps its default,
 * and an ad unit or list entry without a usable number is skipped. CompareImpressions later
 * applies the operator and number that the ad-unit parser split apart.
 */
#include "app/notification_config.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace gridlot {

namespace {

// A whole number within [low, high], or none (logged) when the member holds anything else.
std::optional<int> BoundedInt(const nlohmann::json& value, const char* member, int64_t low, int64_t high) {
  // The check is on the JSON type, so 2.0 is refused although its value is whole.
  if (value.is_number_integer()) {
    // An unsigned number too big for int64 would turn negative when converted, so it is pinned to
    // INT64_MAX and fails the upper bound instead.
    const int64_t number = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)
                               ? INT64_MAX
                               : value.get<int64_t>();
    if (number >= low && number <= high) return int(number);
  }
  Log::Warning("NotificationConfig: {}: {} is not a whole number from {} to {}; keeping the default", member,
               value.dump(), low, high);
  return std::nullopt;
}

}  // namespace

Result<NotificationConfig> ParseNotificationConfig(const std::string& json) {
  NotificationConfig config;
  // The `false` turns exceptions off: malformed text comes back as a discarded value, which the
  // next line tests.
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Failure{"NotificationConfig: not a JSON object"};
  if (auto it = parsed.find("max_noti_per_day"); it != parsed.end()) {
    if (auto value = BoundedInt(*it, "max_noti_per_day", 0, NotificationConfig::kMaxPerDay))
      config.max_noti_per_day = *value;
  }
  if (auto it = parsed.find("number_of_day_repeat_noti"); it != parsed.end()) {
    if (auto value = BoundedInt(*it, "number_of_day_repeat_noti", 0, NotificationConfig::kMaxDays))
      config.number_of_day_repeat_noti = *value;
  }
  if (auto it = parsed.find("time_send_noti"); it != parsed.end()) {
    // One hour outside the day spoils the list: a half-kept schedule would surprise more.
    std::vector<float> hours;
    // An empty array is usable and replaces the default with no hours at all.
    bool usable = it->is_array() && it->size() <= size_t(NotificationConfig::kMaxPerDay);
    for (size_t i = 0; usable && i < it->size(); ++i) {
      const nlohmann::json& hour = (*it)[i];
      // 0 is accepted and 24 is not, since midnight is already hour 0. The first bad entry ends
      // the loop.
      usable = hour.is_number() && hour.get<double>() >= 0.0 && hour.get<double>() < 24.0;
      if (usable) hours.push_back(hour.get<float>());
    }
    if (usable) {
      config.time_send_noti = std::move(hours);
    } else {
      Log::Warning("NotificationConfig: time_send_noti: {} is not a list of at most {} hours from 0 to 24; "
                   "keeping the default",
                   it->dump(), NotificationConfig::kMaxPerDay);
    }
  }
  return config;
}

Result<AdImpressionDailyConfig> ParseAdImpressionDailyConfig(const std::string& json) {
  AdImpressionDailyConfig config;
  // The ordered variant keeps the ad units in the order they are written; plain json would sort
  // them by name.
  auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Failure{"AdImpressionDailyConfig: not a JSON object"};
  // A member that is missing or not a string becomes an empty string, without a log line.
  auto text = [&](const char* member) {
    auto it = parsed.find(member);
    return it != parsed.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  config.appsflyerEventName = text("appsflyerEventName");
  config.adjustEventToken = text("adjustEventToken");
  config.Condition = text("Condition");
  if (auto units = parsed.find("AdUnitName"); units != parsed.end() && units->is_object()) {
    for (auto& [name, condition_json] : units->items()) {
      if (!condition_json.is_string()) continue;
      const std::string condition = condition_json.get<std::string>();
      // Splits the condition at the first digit or minus sign: ">=10" gives digits = 2, the
      // operator ">=" and the number "10". The minus belongs to the number, so "<-5" compares with
      // -5.
      size_t digits = 0;
      while (digits < condition.size() && !std::isdigit(static_cast<unsigned char>(condition[digits])) &&
             condition[digits] != '-')
        ++digits;
      const std::string op = condition.substr(0, digits);
      const std::string number = condition.substr(digits);
      int value = 0;
      try {
        size_t used = 0;
        value = std::stoi(number, &used);
        // std::stoi stops quietly at the first character it cannot use: "10x" yields 10 with used
        // = 2 of 3, so the length check rejects it. An empty or overflowing number makes stoi
        // throw by itself, and the same catch handles it.
        if (used != number.size()) throw std::invalid_argument("trailing text");
      } catch (const std::exception&) {
        Log::Error("AdImpressionDailyConfig: AdUnitName.{}: \"{}\" has no whole number; unit ignored", name, condition);
        continue;
      }
      // The operator must match exactly. Anything else, such as "==" or ">" followed by a space,
      // keeps the unit with None, which CompareImpressions answers with false.
      ComparisionMethod method = ComparisionMethod::None;
      if (op == "<") method = ComparisionMethod::LessThan;
      else if (op == "<=") method = ComparisionMethod::LessOrEqual;
      else if (op == "=") method = ComparisionMethod::Equal;
      else if (op == ">=") method = ComparisionMethod::GreaterOrEqual;
      else if (op == ">") method = ComparisionMethod::Greater;
      config.adUnitConfigs.push_back({name, method, value});
    }
  }
  return config;
}

// The count is the left operand: for ">=10", a count of 10 gives true and 9 gives false.
bool CompareImpressions(ComparisionMethod method, int count, int value) {
  switch (method) {
    case ComparisionMethod::LessThan: return count < value;
    case ComparisionMethod::LessOrEqual: return count <= value;
    case ComparisionMethod::Equal: return count == value;
    case ComparisionMethod::GreaterOrEqual: return count >= value;
    case ComparisionMethod::Greater: return count > value;
    case ComparisionMethod::None: return false;
  }
  return false;
}

// Bad entries are dropped one by one, so the result can be shorter than the input or empty: [15,
// "x", 20.5, 30] gives 15 and 30.
Result<std::vector<int>> ParseIntList(const std::string& json) {
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) return Failure{"not a JSON array of integers"};
  std::vector<int> values;
  for (const auto& entry : parsed) {
    // The unsigned test catches what the signed range lets through: 18446744073709551615 read as
    // int64 is -1, which would pass as an int32.
    if (entry.is_number_integer() && entry.get<int64_t>() >= INT32_MIN && entry.get<int64_t>() <= INT32_MAX &&
        !(entry.is_number_unsigned() && entry.get<uint64_t>() > uint64_t(INT32_MAX))) {
      values.push_back(entry.get<int>());
    } else {
      Log::Warning("{} is not a whole number the game can count with; skipped", entry.dump());
    }
  }
  return values;
}

}  // namespace gridlot
