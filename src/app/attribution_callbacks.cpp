/*
 * Turns the tracker's reports into log text in two steps: builder functions collect a headline
 * plus one line for each field that holds a value, and a separate writer sends the finished list
 * to the log.
 */
#include "app/attribution_callbacks.h"

#include "platform/services/log.h"

namespace gridlot {

namespace {

// Presence is what counts: an empty string still prints its bare label, while nullopt drops the
// line.
void AddIfPresent(std::vector<std::string>& lines, const char* label, const std::optional<std::string>& value) {
  if (value) lines.push_back(label + *value);
}

std::vector<std::string> SessionLines(const char* headline, const AttributionSessionInfo& session) {
  std::vector<std::string> lines{headline};
  AddIfPresent(lines, " Message: ", session.message);
  AddIfPresent(lines, " Timestamp: ", session.timestamp);
  AddIfPresent(lines, " Adid: ", session.adid);
  AddIfPresent(lines, " JsonResponse: ", session.jsonResponse);
  return lines;
}

}  // namespace

std::vector<std::string> AttributionChangedLines(const AttributionInfo& attribution) {
  std::vector<std::string> lines{"Attribution changed!"};
  AddIfPresent(lines, "Tracker name: ", attribution.trackerName);
  AddIfPresent(lines, "Tracker token: ", attribution.trackerToken);
  AddIfPresent(lines, "Network: ", attribution.network);
  AddIfPresent(lines, "Campaign: ", attribution.campaign);
  AddIfPresent(lines, "Adgroup: ", attribution.adgroup);
  AddIfPresent(lines, "Creative: ", attribution.creative);
  AddIfPresent(lines, "Click label: ", attribution.clickLabel);
  AddIfPresent(lines, "ADID: ", attribution.adid);
  return lines;
}

std::vector<std::string> SessionSuccessLines(const AttributionSessionInfo& session) {
  return SessionLines(" Session tracked successfully!", session);
}

std::vector<std::string> SessionFailureLines(const AttributionSessionInfo& session) {
  // Reuses the common session lines, then appends the retry line last; willRetry is a plain bool,
  // so that line appears even when all the optional fields are missing.
  std::vector<std::string> lines = SessionLines(" Session tracking failed!", session);
  lines.push_back(std::string(" WillRetry: ") + (session.willRetry ? "True" : "False"));
  return lines;
}

void LogAttributionLines(const std::vector<std::string>& lines) {
  // The tag is added here and not in the builders, so the lists they return hold untagged text.
  for (const std::string& line : lines) Log::Info("{}{}", kAttributionTag, line);
}

}  // namespace gridlot
