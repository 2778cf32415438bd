/*
 * Keeps the scheduled notifications in memory and mirrors the whole list to a JSON file after each
 * Schedule or CancelAll. The vector is the source of truth: the file is written from it and not
 * read back here.
 */
#include "app/local_notifications.h"

#include <nlohmann/json.hpp>

#include "platform/services/log.h"
#include "platform/services/replace_file.h"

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

// An empty folder turns the file off and leaves the list in memory only. After CancelAll the file
// holds an empty array.
void ScheduleFileNotifications::Write() const {
  if (folder_.empty()) return;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& notification : scheduled_) {
    // The fire time is cut to whole seconds since the epoch; the icons are left out.
    list.push_back({{"channel", notification.channelId},
                    {"title", notification.title},
                    {"text", notification.text},
                    {"fire_unix_seconds", std::chrono::duration_cast<std::chrono::seconds>(
                                              notification.fireTime.time_since_epoch())
                                              .count()}});
  }
  const auto path = folder_ / "notifications.json";
  // The schedule is rebuilt on every pause, so it needs no sync; only never a half file.
  if (Status written = ReplaceFileContents(path, folder_ / "notifications.json.tmp", list.dump(2) + "\n",
                                           Durability::Unsynced);
      !written) {
    Log::Warning("could not write the notification schedule: {}", written.ErrorMessage());
  }
}

}  // namespace gridlot
