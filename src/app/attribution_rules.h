#pragma once
// Rules that turn analytics events into attribution events (a remote-configured list).
#include <string>
#include <vector>

#include "platform/services/analytics.h"
#include "platform/services/result.h"

namespace gridlot {

struct AppsflyerEventConfig {
  std::string eventName;
  std::string paramName;
  std::string paramValue;
  std::string comparisonMethod;  // "=", ">" or "<"
  std::string adjustEventToken;
  std::string appsflyerEventName;  // carried, never used
};

// Parses the remote JSON array; "{}" or an absent value yields an empty list.
Result<std::vector<AppsflyerEventConfig>> ParseAppsflyerEventConfigs(const std::string& json);

// True when the rule fires for this event (the token is not looked at).
bool AttributionRuleMatches(const AppsflyerEventConfig& rule, const std::string& event_name,
                            const AnalyticsParameters* parameters);

}  // namespace gridlot
