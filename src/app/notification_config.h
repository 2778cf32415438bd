#pragma once
// The local-notification schedule and the daily ad-impression rule, as remote JSON records.
#include <string>
#include <vector>

#include "platform/services/result.h"

namespace gridlot {

struct NotificationConfig {
  // Remote values beyond these fall back to the defaults: more would only flood the player.
  static constexpr int kMaxPerDay = 24;
  static constexpr int kMaxDays = 30;
  // The most notifications one batch schedules, whatever the configuration says.
  static constexpr int kMaxScheduled = 64;

  int max_noti_per_day = 2;
  std::vector<float> time_send_noti{12, 18};  // hours after local midnight
  int number_of_day_repeat_noti = 3;
};

// Members missing from the JSON keep their defaults; members of a wrong type or out of range
// too (logged).
Result<NotificationConfig> ParseNotificationConfig(const std::string& json);

enum class ComparisionMethod { LessThan = 0, LessOrEqual = 1, Equal = 2, GreaterOrEqual = 3, Greater = 4, None = 5 };

struct AdImpressionDailyAdUnitConfig {
  std::string adUnitName;
  ComparisionMethod comparisionMethod = ComparisionMethod::None;
  int value = 0;
};

struct AdImpressionDailyConfig {
  std::string appsflyerEventName;
  std::string adjustEventToken;
  std::string Condition;  // "OR" or "AND"
  std::vector<AdImpressionDailyAdUnitConfig> adUnitConfigs;
};

Result<AdImpressionDailyConfig> ParseAdImpressionDailyConfig(const std::string& json);
bool CompareImpressions(ComparisionMethod method, int count, int value);

// A JSON array of int32 ("[15, 20, 25, 30]").
Result<std::vector<int>> ParseIntList(const std::string& json);

}  // namespace gridlot
