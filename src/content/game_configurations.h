#pragma once
// The tuning record. Cars drive with their own model's speed settings (CarModel); maxSpeed and
// acceleration here are kept for the editor and read by nothing at run time.
#include <string>
#include <vector>

#include "content/collision_data.h"

namespace gridlot {

class GameConfigurations {
 public:
  float maxSpeed = 18.0f;
  float acceleration = 40.0f;
  std::vector<gridlot::CollisionData> collisionData;  // the hit tilt of cars and obstacles
  // The event log (analytics.jsonl) is rotated at this size, one previous file kept.
  int analyticsLogMaxBytes = 1 << 20;
  // The game's page in a store, opened by the rate prompt (an http or https address); empty:
  // the prompt thanks the player instead.
  std::string storePageUrl;
  // The remote values the authoring tools serve for "NotificationConfig" and
  // "AdImpressionDailyConfig" (JSON texts).
  std::string testNotificationConfig = "{}";
  std::string testDailyImpressionDataConfig = "{}";

  float MaxSpeed() const { return maxSpeed; }
  float Acceleration() const { return acceleration; }
  const std::vector<gridlot::CollisionData>& CollisionData() const { return collisionData; }
};

}  // namespace gridlot
