#pragma once
// What the attribution tracker tells the game after its start: a session tracked or not, and
// the attribution it settled on. The game only writes them to the log, each line tagged
// "[Attribution]", naming the fields that are present.
#include <optional>
#include <string>
#include <vector>

namespace gridlot {

struct AttributionInfo {
  std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;
};

struct AttributionSessionInfo {
  std::optional<std::string> message, timestamp, adid, jsonResponse;
  bool willRetry = false;  // failures only
};

inline constexpr const char* kAttributionTag = "[Attribution]";

std::vector<std::string> AttributionChangedLines(const AttributionInfo& attribution);
std::vector<std::string> SessionSuccessLines(const AttributionSessionInfo& session);
std::vector<std::string> SessionFailureLines(const AttributionSessionInfo& session);
// Writes the lines to the log, each after the tag.
void LogAttributionLines(const std::vector<std::string>& lines);

}  // namespace gridlot
