#pragma once
// Local notifications that invite the player back.
// Implemented: a schedule file (notifications.json in the data folder) that holds what is
// scheduled, rewritten on every change; "shown" notifications do not exist on the desktop, and
// the game is never opened from one. A recorder for tests.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gridlot {

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void CancelAll() = 0;
  // The notification that opened the application, if any.
  virtual std::optional<LocalNotification> LastOpenedNotification() = 0;
};

class ScheduleFileNotifications final : public LocalNotificationService {
 public:
  explicit ScheduleFileNotifications(std::filesystem::path data_folder) : folder_(std::move(data_folder)) {}
  void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) override;
  void Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
  std::optional<LocalNotification> LastOpenedNotification() override { return std::nullopt; }

 private:
  void Write() const;
  std::filesystem::path folder_;
  std::vector<LocalNotification> scheduled_;
};

class RecordingNotifications final : public LocalNotificationService {
 public:
  void RegisterChannel(const std::string& id, const std::string&, const std::string&) override { channels.push_back(id); }
  void Schedule(const LocalNotification& notification) override { scheduled.push_back(notification); }
  void CancelAll() override {
    scheduled.clear();
    ++cancelCount;
  }
  std::optional<LocalNotification> LastOpenedNotification() override { return openedBy; }

  std::vector<std::string> channels;
  std::vector<LocalNotification> scheduled;
  int cancelCount = 0;
  std::optional<LocalNotification> openedBy;
};

}  // namespace gridlot
