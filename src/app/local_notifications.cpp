#include "app/local_notifications.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace gridlot {

void ScheduleFileNotifications::RegisterChannel(const std::string&, const std::string&, const std::string&) {}

void ScheduleFileNotifications::Schedule(const LocalNotification& notification) {
  scheduled_.push_back(notification);
  Write();
}

void ScheduleFileNotifications::CancelAll() {
  scheduled_.clear();
  Write();
}

void ScheduleFileNotifications::Write() const {
  if (folder_.empty()) return;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& notification : scheduled_) {
    list.push_back({{"channel", notification.channelId},
                    {"title", notification.title},
                    {"text", notification.text},
                    {"fire_unix_seconds", std::chrono::duration_cast<std::chrono::seconds>(
                                              notification.fireTime.time_since_epoch())
                                              .count()}});
  }
  const auto path = folder_ / "notifications.json";
  const auto temporary = folder_ / "notifications.json.tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << list.dump(2) << "\n";
    if (!file) {
      Log::Warning("{}: could not write the notification schedule", temporary.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) Log::Warning("{}: {}", path.string(), error.message());
}

}  // namespace gridlot
