#include "app/notification_config.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace gridlot {

Result<NotificationConfig> ParseNotificationConfig(const std::string& json) {
  NotificationConfig config;
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Failure{"NotificationConfig: not a JSON object"};
  if (auto it = parsed.find("max_noti_per_day"); it != parsed.end() && it->is_number_integer())
    config.max_noti_per_day = it->get<int>();
  if (auto it = parsed.find("number_of_day_repeat_noti"); it != parsed.end() && it->is_number_integer())
    config.number_of_day_repeat_noti = it->get<int>();
  if (auto it = parsed.find("time_send_noti"); it != parsed.end() && it->is_array()) {
    config.time_send_noti.clear();
    for (const auto& hour : *it) {
      if (hour.is_number()) config.time_send_noti.push_back(hour.get<float>());
    }
  }
  return config;
}

Result<AdImpressionDailyConfig> ParseAdImpressionDailyConfig(const std::string& json) {
  AdImpressionDailyConfig config;
  auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Failure{"AdImpressionDailyConfig: not a JSON object"};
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
        if (used != number.size()) throw std::invalid_argument("trailing text");
      } catch (const std::exception&) {
        Log::Error("AdImpressionDailyConfig: AdUnitName.{}: \"{}\" has no whole number; unit ignored", name, condition);
        continue;
      }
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

Result<std::vector<int>> ParseIntList(const std::string& json) {
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) return Failure{"not a JSON array of integers"};
  std::vector<int> values;
  for (const auto& entry : parsed) {
    if (entry.is_number_integer()) values.push_back(entry.get<int>());
  }
  return values;
}

}  // namespace gridlot
