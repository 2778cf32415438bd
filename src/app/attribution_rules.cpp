/*
 * Decides which analytics events fire an attribution rule. The parser turns the remote JSON into
 * rules made of plain strings, and the matcher tests one rule against one event: name first, then
 * presence of the parameter, then its value. Rule values stay text until a comparison needs them,
 * so a rule with an odd value or method still loads.
 */
#include "app/attribution_rules.h"

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace gridlot {

namespace {

// Invariant-culture float reading: optional sign, digits, decimal point, exponent; the
// whole text must be the number (surrounding blanks allowed).
bool ReadNumber(const std::string& text, double& out) {
  // " 12 " is trimmed to "12"; blank text must be refused before substr, which throws when its
  // start is npos.
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return false;
  std::string trimmed = text.substr(begin, end - begin + 1);
  for (char c : trimmed) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;  // no hex, no "inf"/"nan", no thousands separators
  }
  char* parsed_end = nullptr;
  errno = 0;
  out = std::strtod(trimmed.c_str(), &parsed_end);
  // The character filter lets "1-2" pass, but strtod stops after the 1, so the end pointer check
  // rejects it; errno rejects overflow such as "1e999".
  return parsed_end == trimmed.c_str() + trimmed.size() && errno == 0;
}

}  // namespace

Result<std::vector<AppsflyerEventConfig>> ParseAppsflyerEventConfigs(const std::string& json) {
  std::vector<AppsflyerEventConfig> rules;
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return Failure{"AppsflyerAnalyticEvent: not JSON"};
  if (!parsed.is_array()) return rules;  // "{}" and anything else that is no list
  // A member that is missing or not a string reads as empty, which keeps the rest of the rule.
  auto text = [](const nlohmann::json& rule, const char* member) {
    auto it = rule.find(member);
    return it != rule.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  for (const auto& entry : parsed) {
    if (!entry.is_object()) continue;
    rules.push_back({text(entry, "eventName"), text(entry, "paramName"), text(entry, "paramValue"),
                     text(entry, "comparisonMethod"), text(entry, "adjustEventToken"),
                     text(entry, "appsflyerEventName")});
  }
  return rules;
}

bool AttributionRuleMatches(const AppsflyerEventConfig& rule, const std::string& event_name,
                            const AnalyticsParameters* parameters) {
  if (rule.eventName != event_name) return false;
  if (rule.paramName.empty()) return true;
  if (!parameters) return false;
  const AnalyticsParameter* found = nullptr;
  // With duplicate names the first parameter decides.
  for (const auto& parameter : *parameters) {
    if (parameter.name == rule.paramName) {
      found = &parameter;
      break;
    }
  }
  if (!found) return false;
  const std::string value_text = AnalyticsValueText(found->value);
  // Without an expected value, presence of the parameter is enough, whatever the comparison
  // method.
  if (rule.paramValue.empty()) return true;
  double expected = 0, actual = 0;
  const bool both_numbers = ReadNumber(rule.paramValue, expected) && ReadNumber(value_text, actual);
  // As numbers "5" equals "5.0"; if either side is not numeric, equality compares the exact text,
  // whereas ">" and "<" fail.
  if (rule.comparisonMethod == "=") return both_numbers ? actual == expected : value_text == rule.paramValue;
  if (rule.comparisonMethod == ">") return both_numbers && actual > expected;
  if (rule.comparisonMethod == "<") return both_numbers && actual < expected;
  return false;
}

}  // namespace gridlot
